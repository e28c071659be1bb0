#pragma once
// Vungle: a process-wide SDK playing the placements idInterstitail and idVideo. A reward is paid
// once, for a completed view of the video that ShowVideo started, and never for any other view.
#include <string>

#include "ads/ad_base.h"
#include "platform/ad_networks/vungle_sdk.h"

class AdVungle : public AdBase {
  public:
    ~AdVungle() override;

    std::string ToString() override { return "vg5"; }
    void OnInit() override;
    void RequestInterstitial() override;
    void RequestVideo() override;
    void ShowInterstitial() override;
    void ShowVideo(Callback<> callback) override;
    bool IsInterstitalLoaded() override;
    bool IsVideoLoaded() override;

  private:
    void HandleInitialized();
    void HandlePlayabilityChanged(const std::string& placement, bool playable);
    void HandleAdFinished(const std::string& placement, const platform::vungle::AdFinished& args);

    bool mVideoShowing = false;   // ShowVideo started a view that has not finished yet
    std::string mVideoPlacement;  // the placement that view plays
    int mFinishedListener = 0, mPlayableListener = 0, mInitializedListener = 0;
};
