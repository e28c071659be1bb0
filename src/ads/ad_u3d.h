#pragma once
// The engine vendor's video ad network: it loads its placements (idInterstitail, idVideo) by
// itself; a shown video reports its result to HandleShowResult.
#include "ads/ad_base.h"
#include "platform/ad_networks/u3d_ads_sdk.h"

class AdU3d : public AdBase {
  public:
    std::string ToString() override { return "u3d2"; }
    void OnInit() override;
    void ShowInterstitial() override;
    void ShowVideo(Callback<> callback) override;
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;

    void HandleShowResult(platform::u3d::ShowResult result);
};
