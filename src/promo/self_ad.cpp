/*
 * Loads the promotion catalogue and answers picks from it. Init settles the three addresses and
 * queues the text download; OnContent hands the text to ReadCatalogue, which parses it, requests
 * each picture and fills selfAdIconList and selfAdUnitList over several fixed steps. The picking
 * methods read those two lists and pass over whatever is not loaded yet, so their answers can
 * change as downloads finish. Init has to run before the reading, because the icon and picture
 * addresses it stores become the base of every picture URL.
 */
#include "promo/self_ad.h"

#include "core/download_limits.h"
#include "core/utils.h"
#include "engine/bind.h"
#include "engine/log.h"
#include "platform/app_info.h"
#include "promo/ad_reward_board.h"
#include "promo/asset_downloader.h"
#include "promo/self_ad_catalogue.h"
#include "promo/weighted_pick.h"

std::string SelfAd::conf_url() {
    return platform::GetAppInfo().promoServerBase + "/remote_config/conf/";
}
std::string SelfAd::icon_url() {
    return platform::GetAppInfo().promoServerBase + "/remote_config/icon/";
}
std::string SelfAd::pic_url() {
    return platform::GetAppInfo().promoServerBase + "/remote_config/pic/";
}

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl,
                  const std::string& picUrl) {
    // Each address falls back on its own, so one given URL can be mixed with two defaults.
    mConfUrl = confUrl.empty() ? conf_url() : confUrl;
    mIconUrl = iconUrl.empty() ? icon_url() : iconUrl;
    mPicUrl = picUrl.empty() ? pic_url() : picUrl;
    engine::Log::Info("SelfAd Init, this.mConfUrl: " + mConfUrl);
    engine::Log::Info("SelfAd Init, this.mIconUrl: " + mIconUrl);
    engine::Log::Info("SelfAd Init, this.mPicUrl: " + mPicUrl);
    // The first attempt has no delay and three more may follow network failures. Without a
    // downloader nothing is queued, and readingDone() stays false.
    if (AssetDownloader* downloader = AssetDownloader::Instance())
        downloader->DownloadContent(mConfUrl, 0, 3, engine::Bind(this, &SelfAd::OnContent),
                                    download_limits::kCatalogueBytes);
}

void SelfAd::OnContent(const std::string& text) {
    engine::Log::Info("AdSdk selfad DownloadContent content: " + engine::Log::Excerpt(text));
    StartCoroutine(ReadCatalogue(text));
}

// The text is taken by value because a coroutine can outlive the string its caller passed by
// reference.
engine::Task SelfAd::ReadCatalogue(std::string text) {
    SelfAdCatalogue cat = ReadSelfAdCatalogue(text, mIconUrl, mPicUrl);
    if (!cat.isJson) {
        engine::Log::Warning("SelfAd catalogue ignored: " + cat.stopReason);
        // A refused text also ends the reading, so code waiting on readingDone() is released; the
        // lists and mInited keep their earlier values.
        mReadingDone = true;
        co_return;
    }
    if (cat.negativePriorities > 0)
        engine::Log::Warning("SelfAd catalogue: " + std::to_string(cat.negativePriorities) +
                             " negative priorities read as 0");
    if (cat.nullsSkipped > 0)
        engine::Log::Warning("SelfAd catalogue: " + std::to_string(cat.nullsSkipped) +
                             " null values skipped");
    selfAdIconList.clear();
    for (auto& icon : cat.icons) {
        icon->FetchPicture(this);
        selfAdIconList.push_back(icon);
        // One element is handled per fixed step, which spreads the work: 3 icons and 2 apps take 5
        // steps. Meanwhile other code can see partly filled lists.
        co_await engine::NextFixedStep();
    }
    for (auto& app : cat.apps) {
        // Apps already on the device are not promoted.
        app->packageInstalled = Utils::IsPackageInstalled(app->id);
        for (auto& asset : app->assetsPortrait) asset->FetchPicture(this);
        selfAdUnitList.push_back(app);
        co_await engine::NextFixedStep();
    }
    // Set before the completeness check, so a catalogue that breaks off halfway counts as read
    // too. Its elements stay listed, but mInited is not updated and the board gets no hooks.
    mReadingDone = true;
    if (!cat.complete) {
        engine::Log::Warning("SelfAd catalogue reading stopped: " + cat.stopReason);
        co_return;
    }
    mInited = cat.show;
    if (AdRewardBoard* board = AdRewardBoard::Instance()) {
        engine::Ref<SelfAd> self(this);
        // Each hook tests self when called and answers false, an empty list or null once it no
        // longer refers to this object. All three are in place before InitAds runs, so it may call
        // them.
        board->catalogue.inited = [self] { return self && self->inited(); };
        board->catalogue.GetAvailableInstallAds = [self] {
            return self ? self->GetAvailableInstallAds()
                        : std::vector<std::shared_ptr<SelfAdUnitData>>{};
        };
        board->catalogue.GetRandomIcon = [self](const std::string& appId) {
            return self ? self->GetRandomIcon(appId, false) : nullptr;
        };
        board->InitAds();
    }
}

// The icon and the app need not belong together: a loaded icon of one app and a loaded different
// app are enough.
bool SelfAd::IsShowAd() const {
    if (!mInited) return false;
    bool icon = false, app = false;
    for (const auto& i : selfAdIconList) icon = icon || i->isLoaded;
    for (const auto& a : selfAdUnitList) app = app || a->IsLoaded();
    return icon && app;
}

std::shared_ptr<SelfAdIconData> SelfAd::GetRandomIcon(const std::string& appId,
                                                      bool needAdUnit) const {
    std::vector<std::shared_ptr<SelfAdIconData>> candidates;
    for (const auto& icon : selfAdIconList) {
        if (!icon->isLoaded) continue;
        if (!appId.empty() && icon->id != appId) continue;
        // An icon without an id stands for no app and always passes.
        if (!icon->id.empty() && needAdUnit && !GetAdUnitByBundleId(icon->id, selfAdUnitList))
            continue;
        candidates.push_back(icon);
    }
    return promo::WeightedPick(candidates);
}

std::shared_ptr<SelfAdUnitData> SelfAd::GetAdUnitByBundleId(
    const std::string& bundleId, const std::vector<std::shared_ptr<SelfAdUnitData>>& list) {
    // With duplicate ids, an entry that is not loaded is passed over in favour of a later loaded
    // one.
    for (const auto& app : list)
        if (app->IsLoaded() && app->id == bundleId) return app;
    return nullptr;
}

std::shared_ptr<SelfAdUnitData> SelfAd::GetRandomAdUnit(
    const std::vector<std::shared_ptr<SelfAdUnitData>>& list) {
    std::vector<std::shared_ptr<SelfAdUnitData>> loaded;
    // The sum serves the log line only; WeightedPick makes the draw. Loaded priorities 3 and 0
    // beside an unloaded 5 log a total of 3.
    long long total = 0;
    for (const auto& app : list) {
        bool isLoaded = app->IsLoaded();
        if (isLoaded) {
            loaded.push_back(app);
            total += app->priority;
        }
        engine::Log::Info(std::string("SelfAd GetRandomAdUnit SelfAdUnitData.IsLoaded() = ") +
                          Utils::TrueFalse(isLoaded) + ", total = " + std::to_string(total));
    }
    return promo::WeightedPick(loaded);
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const std::string& adType,
                                                bool /*portrait*/) const {
    std::shared_ptr<SelfAdUnitData> app = GetRandomAdUnit(selfAdUnitList);
    if (!app) return std::nullopt;
    return app->GetAdAsset(adType);
}

std::optional<SelfAdUnit> SelfAd::GetAvaiableAd(const SelfAdIconData& iconData,
                                                bool /*portrait*/) const {
    // An icon that names an app never falls back to another one: if that app is not loaded, the
    // result is empty.
    std::shared_ptr<SelfAdUnitData> app = iconData.id.empty()
                                              ? GetRandomAdUnit(selfAdUnitList)
                                              : GetAdUnitByBundleId(iconData.id, selfAdUnitList);
    if (!app) return std::nullopt;
    return app->GetAdAsset(iconData.icon);
}
