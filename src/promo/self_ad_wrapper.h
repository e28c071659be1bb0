#pragma once
// The self-ad provider "own": starts the catalogue with the URLs of the online parameters and
// shows interstitials of the maker's other apps. It has no banner and no video.
#include <optional>
#include <string>

#include "ads/ad_base.h"
#include "promo/self_ad_unit.h"

class SelfAd;
class SelfAdInterstitial;

class SelfAdWrapper : public AdBase {
  public:
    SelfAd* selfAd = nullptr;  // the catalogue manager, alive for the whole run
    engine::Ref<engine::GameObject> canvasGo;
    engine::Ref<SelfAdInterstitial> uiInterstitial;

    std::string ToString() override { return "own"; }
    void ChangeParent(engine::GameObject* go) override;
    void Init(engine::GameObject* go, AdConfig* conf, EventCallback callback) override;
    void ShowBanner() override;
    void HideBanner() override {}
    void ShowInterstitial() override;
    bool IsBannerLoaded() override { return false; }
    bool IsInterstitalLoaded() override;

    /// Shows one given ad; nothing (and no event) for none.
    void ShowInterstitial(const std::optional<SelfAdUnit>& adUnit);

  private:
    void OnInterstitialClosed();
};
