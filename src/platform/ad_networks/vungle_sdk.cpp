/*
 * Keeps one process-wide state of placements and events, and answers the SDK's calls through the
 * emulated "vungle" network. A placement goes from idle to loading to available; PlayAd takes it
 * back to idle, and the end of the view starts the next load. Init has to have answered before
 * LoadAd does anything. Callbacks handed to the network carry the session number they started in
 * and return early when Shutdown has changed it since.
 */
#include "platform/ad_networks/vungle_sdk.h"

#include <map>
#include <memory>

#include "engine/log.h"
#include "platform/ad_networks/emulated_ad_network.h"

namespace platform::vungle {
namespace {

emulated::EmulatedAdNetwork& Network() { return emulated::EmulatedAdNetwork::Get("vungle"); }

struct Placement {
    bool loading = false;
    bool available = false;
};

struct SdkState {
    bool logging = false;
    bool initialized = false;
    std::string appId;
    std::map<std::string, Placement> placements;
    int session = 0;  // bumped by Shutdown, so answers from before it are dropped
    emulated::SdkEvent<const std::string&, const AdFinished&> finished;
    emulated::SdkEvent<const std::string&, bool> playability;
    emulated::SdkEvent<> initializedEvent;
};

SdkState& S() {
    static SdkState s;
    return s;
}

// Silent until SetLogEnable(true); the flag is part of the state, so Shutdown turns the lines off
// again.
void Note(const std::string& text) {
    if (S().logging) engine::Log::Info("Vungle test SDK: " + text);
}

}  // namespace

void Sdk::SetLogEnable(bool on) { S().logging = on; }

void Sdk::Init(const std::string& appId, const std::vector<std::string>& placements) {
    SdkState& s = S();
    s.appId = appId;
    // Indexing adds an idle entry for a new name and leaves a known one as it is.
    for (const std::string& p : placements) s.placements[p];
    Network().Initialise();
    Note("starting for app " + appId);
    int session = s.session;
    // Answering through After rather than inside Init lets a listener added just after Init still
    // hear the event.
    Network().After(0, [session] {
        SdkState& s = S();
        if (s.session != session) return;
        s.initialized = true;
        Note("initialised");
        s.initializedEvent.Raise();
    });
}

bool Sdk::IsInitialized() { return S().initialized; }

void Sdk::LoadAd(const std::string& placement) {
    SdkState& s = S();
    if (!s.initialized) {
        Note("LoadAd " + placement + " before the SDK is initialised: ignored");
        return;
    }
    Placement& p = s.placements[placement];
    // One load at a time per placement, and none while an ad waits to be played, so repeated calls
    // are harmless.
    if (p.loading || p.available) return;
    p.loading = true;
    int session = s.session;
    // A placement is loaded without a format: the game decides one when it plays it.
    Network().Load("any", [session, placement](bool filled, const std::string& error) {
        SdkState& s = S();
        if (s.session != session) return;
        // Looked up again by name, because a reference taken before the load would not survive a
        // Shutdown in between.
        Placement& p = s.placements[placement];
        // Both flags are settled before the event, so a listener may play the ad, or ask for
        // another load after a failure, from inside it.
        p.loading = false;
        p.available = filled;
        if (!filled) Note("placement " + placement + " not loaded: " + error);
        s.playability.Raise(placement, filled);
    });
}

bool Sdk::IsAdvertAvailable(const std::string& placement) {
    auto it = S().placements.find(placement);
    return it != S().placements.end() && it->second.available;
}

void Sdk::PlayAd(const std::string& placement, bool incentivized) {
    SdkState& s = S();
    if (!IsAdvertAvailable(placement)) {
        Note("PlayAd " + placement + ": no ad available");
        return;
    }
    // The ad is taken before the event is raised: a listener that checks availability sees false,
    // and a second PlayAd stops at the check above.
    s.placements[placement].available = false;
    s.playability.Raise(placement, false);
    int session = s.session;
    // Shared by the click and the end handlers, which are separate closures; the click is
    // remembered until the view ends.
    auto clicked = std::make_shared<bool>(false);
    auto finish = [session, placement, clicked](bool completed) {
        SdkState& s = S();
        if (s.session != session) return;
        s.finished.Raise(placement, AdFinished{completed, *clicked});
        // If a listener has just shut the SDK down, this load is ignored, as the fresh state is
        // not initialised.
        LoadAd(placement);  // placements are cached again by the SDK itself
    };
    emulated::EmulatedAdShowHandlers h;
    h.clicked = [clicked] { *clicked = true; };
    h.failed = [finish](const std::string&) { finish(false); };
    h.closed = [finish](emulated::EmulatedAdEnd end) {
        finish(end == emulated::EmulatedAdEnd::Completed);
    };
    Network().Show(
        incentivized ? emulated::EmulatedAdFormat::Video : emulated::EmulatedAdFormat::Interstitial,
        std::move(h));
}

emulated::SdkEvent<const std::string&, const AdFinished&>& Sdk::OnAdFinished() {
    return S().finished;
}
emulated::SdkEvent<const std::string&, bool>& Sdk::OnPlayabilityChanged() {
    return S().playability;
}
emulated::SdkEvent<>& Sdk::OnInitialized() { return S().initializedEvent; }

void Sdk::Shutdown() {
    int session = S().session + 1;
    // Replacing the state also drops the listeners. The number must be carried over: with session
    // 0 it becomes 1, so a pending answer holding 0 no longer matches.
    S() = SdkState{};
    S().session = session;
}

}  // namespace platform::vungle
