/*
 * Ties one ad object to the shared state in AdBase: load results reach the private Handle methods,
 * and the loaded flag they lead to decides whether ShowInterstitial does anything.
 */
#pragma once
// Facebook Audience Network: interstitials only, with their own loaded flag and retry count.
#include <memory>

#include "ads/ad_base.h"
#include "platform/ad_networks/fb_audience_sdk.h"

class AdFacebook : public AdBase {
  public:
    // Null until the first request that has a unit id; each such request replaces it.
    std::unique_ptr<platform::fban::InterstitialAd> interstitialAd;

    std::string ToString() override { return "fb"; }
    void RequestBanner() override {}
    void RequestInterstitial() override;
    void AddTestDevice(const std::string& deviceId) override;
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitial() override;
    bool IsBannerLoaded() override { return false; }
    bool IsInterstitalLoaded() override { return interstitialLoaded; }

  private:
    void HandleLoaded();
    void HandleFailed(const std::string& error);
    void HandleClicked();
};
