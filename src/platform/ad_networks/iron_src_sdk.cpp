/*
 * Keeps one process-wide agent on top of the "ironsrc" test network: interstitials load on
 * request, while a rewarded video is kept ready without being asked for. Init starts the first
 * video load, and a failed load, a failed show or a closed video starts the next. Showing an ad
 * uses it up. Callbacks carry the session number they were made in and do nothing once Shutdown
 * has changed it.
 */
#include "platform/ad_networks/iron_src_sdk.h"

#include "engine/log.h"
#include "platform/ad_networks/emulated_ad_network.h"

namespace platform::ironsrc {
namespace {

emulated::EmulatedAdNetwork& Network() { return emulated::EmulatedAdNetwork::Get("ironsrc"); }

struct AgentState {
    bool started = false;
    bool initialised = false;
    bool clientSide = false;
    bool paused = false;
    std::string appKey;
    bool interstitialLoading = false, interstitialReady = false;
    bool videoLoading = false, videoAvailable = false;
    int videoFailures = 0;  // in a row; only the first is logged, as the agent keeps trying
    int session = 0;        // bumped by Shutdown, so loads from before it are dropped
    emulated::SdkEvent<const Placement&> rewarded;
};

AgentState& S() {
    static AgentState s;
    return s;
}

// The agent keeps one rewarded video ready by itself, trying again until one fills.
void LoadVideo() {
    AgentState& s = S();
    // One load at a time, and none while a video is ready, so calling Init again does not start a
    // second one.
    if (s.videoLoading || s.videoAvailable) return;
    s.videoLoading = true;
    int session = s.session;
    Network().Load(
        emulated::FormatName(emulated::EmulatedAdFormat::Video),
        [session](bool filled, const std::string& error) {
            AgentState& s = S();
            if (s.session != session) return;
            // Must be cleared before the retry below, or LoadVideo would return at its guard and
            // the retries would stop.
            s.videoLoading = false;
            s.videoAvailable = filled;
            // Two failures and then a fill give 1, 2, 0, so a run of failures logs one line and
            // the next run logs again.
            s.videoFailures = filled ? 0 : s.videoFailures + 1;
            if (filled) return;
            if (s.videoFailures == 1)
                engine::Log::Info("ironSource test agent: rewarded video not loaded: " + error);
            // There is no limit on attempts; each retry is a new load that takes the network's
            // load time again.
            LoadVideo();
        });
}

}  // namespace

void Agent::ReportAppStart() { S().started = true; }
void Agent::SetClientSideCallbacks(bool on) { S().clientSide = on; }
std::string Agent::GetAdvertiserId() { return "00000000-0000-4000-8000-00000000ad01"; }

void Agent::Init(const std::string& appKey) {
    AgentState& s = S();
    s.appKey = appKey;
    s.initialised = true;
    Network().Initialise();
    LoadVideo();
}

bool Agent::IsInitialised() { return S().initialised; }

void Agent::LoadInterstitial() {
    AgentState& s = S();
    if (!s.initialised) {
        engine::Log::Warning("ironSource test agent: LoadInterstitial before Init");
        return;
    }
    // A request while a load is pending or an ad is ready is dropped, not queued.
    if (s.interstitialLoading || s.interstitialReady) return;
    s.interstitialLoading = true;
    int session = s.session;
    Network().Load(
        emulated::FormatName(emulated::EmulatedAdFormat::Interstitial),
        [session](bool filled, const std::string& error) {
            AgentState& s = S();
            if (s.session != session) return;
            s.interstitialLoading = false;
            s.interstitialReady = filled;
            if (!filled)
                engine::Log::Info("ironSource test agent: interstitial not loaded: " + error);
        });
}

bool Agent::IsInterstitialReady() { return S().interstitialReady; }

void Agent::ShowInterstitial() {
    AgentState& s = S();
    if (!s.interstitialReady) return;
    // One load gives one show. Nothing reloads an interstitial, so the caller has to ask for the
    // next one.
    s.interstitialReady = false;
    Network().Show(emulated::EmulatedAdFormat::Interstitial, {});
}

bool Agent::IsRewardedVideoAvailable() { return S().videoAvailable; }

void Agent::ShowRewardedVideo() {
    AgentState& s = S();
    if (!s.videoAvailable) return;
    s.videoAvailable = false;
    int session = s.session;
    emulated::EmulatedAdShowHandlers h;
    // The video was already marked as used before the show, so a failed show needs a new load as
    // well.
    h.failed = [session](const std::string&) {
        if (S().session == session) LoadVideo();
    };
    h.closed = [session](emulated::EmulatedAdEnd end) {
        AgentState& s = S();
        if (s.session != session) return;
        // Runs before the checks below, so a skipped video is replaced too, and so is one whose
        // reward is not raised here.
        LoadVideo();
        if (end != emulated::EmulatedAdEnd::Completed) return;
        // Read when the video closes, not when it is shown, so a change made during the ad still
        // counts.
        if (!s.clientSide) {
            engine::Log::Info(
                "ironSource test agent: reward goes to the app's server (client-side callbacks "
                "off)");
            return;
        }
        s.rewarded.Raise(Placement{"DefaultRewardedVideo", "Coins", 5});
    };
    Network().Show(emulated::EmulatedAdFormat::Video, std::move(h));
}

void Agent::OnApplicationPause(bool paused) { S().paused = paused; }
bool Agent::IsPaused() { return S().paused; }

emulated::SdkEvent<const Placement&>& Agent::RewardedVideoAdRewarded() { return S().rewarded; }

void Agent::Shutdown() {
    // The number is carried over the reset and raised by one. If it fell back to 0, a load begun
    // in session 0 would pass its check after the restart and mark an ad ready that the new
    // session did not load. The app key and the client-side setting return to their defaults.
    int session = S().session + 1;
    S() = AgentState{};
    S().session = session;
}

}  // namespace platform::ironsrc
