#pragma once
// Vungle, as the game uses it: one process-wide SDK started with an app id and its placements,
// loading and playing ads by placement, and raising three events the app subscribes to. On the
// desktop the "vungle" test network answers: an incentivized play is a rewarded video, any other
// an interstitial, and every placement loads again by itself after it has played. Events are
// raised on the main thread.
#include <string>
#include <vector>

#include "platform/ad_networks/sdk_event.h"

namespace platform::vungle {

struct AdFinished {
    bool isCompletedView = false;
    bool wasCallToActionClicked = false;
};

class Sdk {
  public:
    /// The SDK's own diagnostic lines in the debug log.
    static void SetLogEnable(bool on);
    /// Starts the SDK; OnInitialized follows on a later frame. Loads asked for before then are
    /// ignored.
    static void Init(const std::string& appId, const std::vector<std::string>& placements);
    static bool IsInitialized();
    static void LoadAd(const std::string& placement);
    static bool IsAdvertAvailable(const std::string& placement);
    /// Plays a loaded placement; incentivized plays count down to a reward.
    static void PlayAd(const std::string& placement, bool incentivized = false);

    /// (placement, how the view ended): after every play, also a failed one.
    static emulated::SdkEvent<const std::string&, const AdFinished&>& OnAdFinished();
    /// (placement, playable now): when a load ends, and when a play takes the ad.
    static emulated::SdkEvent<const std::string&, bool>& OnPlayabilityChanged();
    static emulated::SdkEvent<>& OnInitialized();

    /// Forgets the start, the placements and the subscriptions (app end, tests).
    static void Shutdown();
};

}  // namespace platform::vungle
