#include "promo/self_ad_icon_data.h"

#include "engine/bind.h"
#include "engine/event_bus.h"
#include "engine/log.h"
#include "promo/asset_downloader.h"

void SelfAdIconData::FetchPicture(engine::Object* guard) {
    // No file named: the bare base address is no picture, and no earlier run cached it for us.
    if (icon.empty()) return;
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader) return;
    std::shared_ptr<SelfAdIconData> self = shared_from_this();
    std::string cached = downloader->FetchCached(
        iconUrl, 0.2f, 1, engine::Bind(guard, [self](const std::string& path) {
            engine::Log::Info("FetchPicture _picture = " + self->iconUrl +
                              ", localSavePath = " + path);
            self->iconUrl = path;
            self->isLoaded = true;
            engine::EventBus::Get().Broadcast(AD_ICON_DOWNLOAD_COMPLETED, *self);
        }));
    if (cached.empty()) return;
    iconUrl = cached;
    isLoaded = true;
}
