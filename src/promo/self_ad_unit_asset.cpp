/*
 * Turns assetUrl from a remote address into a local path, at once on a cache hit or later in the
 * download callback.
 */
#include "promo/self_ad_unit_asset.h"

#include "engine/bind.h"
#include "promo/asset_downloader.h"

void SelfAdUnitAsset::FetchPicture(engine::Object* guard) {
    // No file named: the bare base address is no picture.
    if (assetName.empty()) return;
    AssetDownloader* downloader = AssetDownloader::Instance();
    if (!downloader) return;
    // Held by the callback, so the asset stays alive while a download is pending.
    std::shared_ptr<SelfAdUnitAsset> self = shared_from_this();
    std::string cached = downloader->FetchCached(
        assetUrl, 0.5f, 1, engine::Bind(guard, [self](const std::string& path) {
            self->assetUrl = path;
            self->isLoaded = true;
        }));
    if (cached.empty()) return;
    assetUrl = cached;
    isLoaded = true;
}
