/*
 * Turns a promoted app's loaded pictures into one ad: filter, weighted draw, then a store link
 * that names the picture drawn.
 */
#include "promo/self_ad_unit_data.h"

#include "platform/app_info.h"
#include "promo/uri_component.h"
#include "promo/weighted_pick.h"

bool SelfAdUnitData::IsLoaded() const {
    // GetAdAsset does not repeat this test, so a caller that must skip installed apps asks here
    // first.
    if (packageInstalled) return false;
    for (const auto& asset : assetsPortrait)
        if (asset->isLoaded) return true;
    return false;
}

std::optional<SelfAdUnit> SelfAdUnitData::GetAdAsset(const std::string& fromAd) const {
    std::vector<std::shared_ptr<SelfAdUnitAsset>> loaded;
    for (const auto& asset : assetsPortrait)
        if (asset->isLoaded) loaded.push_back(asset);
    std::shared_ptr<SelfAdUnitAsset> picked = promo::WeightedPick(loaded);
    if (!picked) return std::nullopt;
    return SelfAdUnit{picked->assetName, StoreLink(picked->assetName, fromAd), picked->assetUrl};
}

std::string SelfAdUnitData::StoreLink(const std::string& assetName,
                                      const std::string& fromAd) const {
    std::string referrer = "utm_source=" + platform::GetAppInfo().packageName +
                           "&utm_campaign=" + assetName + "," + fromAd;
    // Encoding turns the referrer's own = and & into %3D and %26, which keeps it a single
    // parameter of url.
    return url + "&referrer=" + promo::EncodeUriComponent(referrer);
}
