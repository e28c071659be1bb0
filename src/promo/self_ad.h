#pragma once
// The catalogue of the maker's other apps that the game promotes. Read once per process from
// the promotion server; icons and pictures go into the file cache, and every pick is a weighted
// draw over what is cached at that moment.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "promo/self_ad_icon_data.h"
#include "promo/self_ad_unit.h"
#include "promo/self_ad_unit_data.h"

class SelfAd : public Singleton<SelfAd> {
  public:
    /// Defaults when the online parameters give no URL: the promotion server's folders.
    static std::string conf_url();
    static std::string icon_url();
    static std::string pic_url();

    std::vector<std::shared_ptr<SelfAdIconData>> selfAdIconList;  // in catalogue order
    std::vector<std::shared_ptr<SelfAdUnitData>> selfAdUnitList;  // in catalogue order

    bool inited() const { return mInited; }
    /// The catalogue text has arrived and its reading has ended, complete or not.
    bool readingDone() const { return mReadingDone; }
    const std::string& ConfUrl() const { return mConfUrl; }
    const std::string& IconUrl() const { return mIconUrl; }
    const std::string& PicUrl() const { return mPicUrl; }

    /// Starts loading the catalogue; empty arguments take the defaults.
    void Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl);
    /// Catalogue read with "show" on, and at least one icon and one app cached.
    bool IsShowAd() const;
    /// A weighted pick of a cached icon. With appId, only that app's icons; with needAdUnit,
    /// an icon of an app only when that app can be shown.
    std::shared_ptr<SelfAdIconData> GetRandomIcon(const std::string& appId, bool needAdUnit) const;
    /// The first loaded app of list whose id is bundleId.
    static std::shared_ptr<SelfAdUnitData> GetAdUnitByBundleId(
        const std::string& bundleId, const std::vector<std::shared_ptr<SelfAdUnitData>>& list);
    /// A weighted pick among the loaded apps of list.
    static std::shared_ptr<SelfAdUnitData> GetRandomAdUnit(
        const std::vector<std::shared_ptr<SelfAdUnitData>>& list);
    /// A picked app and picture for a place ("interstitial", "quit"); portrait is not used.
    std::optional<SelfAdUnit> GetAvaiableAd(const std::string& adType, bool portrait) const;
    /// The app an icon stands for (any app for an icon without id), with a picture.
    std::optional<SelfAdUnit> GetAvaiableAd(const SelfAdIconData& iconData, bool portrait) const;
    /// Every app, loaded or not, in catalogue order.
    std::vector<std::shared_ptr<SelfAdUnitData>> GetAvailableInstallAds() const {
        return selfAdUnitList;
    }

    /// The catalogue reading, one element per fixed step; public for tests that feed a text.
    engine::Task ReadCatalogue(std::string text);

  private:
    void OnContent(const std::string& text);

    bool mInited = false;
    bool mReadingDone = false;
    std::string mConfUrl, mIconUrl, mPicUrl;
};
