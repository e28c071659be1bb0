#pragma once
// AdMob: banners and interstitials, each kind with its own loaded flag and load-retry count.
#include <memory>

#include "ads/ad_base.h"
#include "platform/ad_networks/admob_sdk.h"

class AdAdmob : public AdBase {
  public:
    std::unique_ptr<platform::admob::BannerView> bannerView;
    std::unique_ptr<platform::admob::InterstitialAd> interstitial;

    std::string ToString() override { return "admob"; }
    void RequestBanner() override;
    void RequestInterstitial() override;
    void AddTestDevice(const std::string&) override {}
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    bool IsInterstitalLoaded() override { return interstitialLoaded; }

    /// A request with every "keyword" of "ad_build" (comma-separated) as a targeting keyword.
    platform::admob::AdRequest CreateAdRequest();

  private:
    void HandleBannerLoaded();
    void HandleBannerFailed(const std::string& message);
    void HandleInterstitialLoaded();
    void HandleInterstitialFailed(const std::string& message);
    void HandleInterstitialOpening();
    void HandleInterstitialClosed();
};
