#pragma once
// One promoted app of the self-ad catalogue, with its pictures.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "promo/self_ad_unit.h"
#include "promo/self_ad_unit_asset.h"

class SelfAdUnitData {
  public:
    std::vector<std::shared_ptr<SelfAdUnitAsset>> assetsPortrait;   // in catalogue order
    std::vector<std::shared_ptr<SelfAdUnitAsset>> assetsLandscape;  // always empty
    std::string url;  // the store link; already holds a query
    int priority = 0;
    std::string id;  // package name
    std::string title;
    std::string desc;
    int reward = 0;
    bool packageInstalled = false;  // already on the device: never promoted

    /// Not installed, and at least one picture is in the cache.
    bool IsLoaded() const;
    /// A weighted pick of a loaded picture and the store link for it; fromAd names the place
    /// ("interstitial", "quit") in the referrer. Null when no picture is loaded.
    std::optional<SelfAdUnit> GetAdAsset(const std::string& fromAd) const;
    /// The store link for a picture: url + "&referrer=" + the encoded referrer text.
    std::string StoreLink(const std::string& assetName, const std::string& fromAd) const;
};
