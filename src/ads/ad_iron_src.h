#pragma once
// ironSource: a process-wide agent that loads rewarded videos by itself and reports rewards
// through its event. Readiness is asked of the agent at every call.
#include "ads/ad_base.h"

class AdIronSrc : public AdBase {
  public:
    ~AdIronSrc() override;

    std::string ToString() override { return "ironsrc"; }
    void OnInit() override;
    void RequestInterstitial() override;
    void RequestVideo() override {}
    void ShowInterstitial() override;
    void ShowVideo(Callback<> callback) override;
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;
    void OnPause(bool isPaused) override;

  private:
    void HandleRewarded();
    int mRewardedListener = 0;
};
