#pragma once
// ironSource, as the game uses it: one process-wide agent that is started with an app key,
// loads interstitials on request and rewarded videos by itself, and reports rewards through an
// event the app subscribes to. On the desktop the "ironsrc" test network answers; events are
// raised on the main thread.
#include <string>

#include "platform/ad_networks/sdk_event.h"

namespace platform::ironsrc {

/// What a rewarded view earned.
struct Placement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

class Agent {
  public:
    /// The app has started (the agent counts sessions from here).
    static void ReportAppStart();
    /// Rewards are reported to the app itself rather than to a server of the app's.
    static void SetClientSideCallbacks(bool on);
    /// The device's advertising id.
    static std::string GetAdvertiserId();
    /// Starts the agent; the first rewarded video starts loading.
    static void Init(const std::string& appKey);
    static bool IsInitialised();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();
    /// The app went to the background (true) or came back (false).
    static void OnApplicationPause(bool paused);
    static bool IsPaused();

    /// Raised after a rewarded video was watched to the end and closed.
    static emulated::SdkEvent<const Placement&>& RewardedVideoAdRewarded();

    /// Forgets the start, the loaded ads and the subscriptions (app end, tests).
    static void Shutdown();
};

}  // namespace platform::ironsrc
