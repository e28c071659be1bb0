/*
 * Interstitial ads that load and show through the "fb" test network and report to a delegate. Each
 * ad keeps its state in a shared block that pending callbacks hold only weakly, so destroying the
 * ad silences them. A load must fill before Show works, and a show uses that fill up.
 */
#include "platform/ad_networks/fb_audience_sdk.h"

#include "platform/ad_networks/emulated_ad_network.h"

namespace platform::fban {
namespace {

emulated::EmulatedAdNetwork& Network() { return emulated::EmulatedAdNetwork::Get("fb"); }

std::vector<std::string>& Devices() {
    static std::vector<std::string> devices;
    return devices;
}

}  // namespace

void AdSettings::AddTestDevice(const std::string& deviceId) {
    for (const std::string& d : Devices())
        if (d == deviceId) return;
    Devices().push_back(deviceId);
}

const std::vector<std::string>& AdSettings::TestDevices() { return Devices(); }
void AdSettings::ClearTestDevices() { Devices().clear(); }

struct InterstitialAd::State {
    bool alive = true;
    std::string placementId;
    engine::Ref<engine::GameObject> host;
    // Tells an ad that never had a host, which works without one, from an ad whose host has gone.
    bool registered = false;
    Delegate delegate;
    int load = 0;
    bool valid = false;

    bool HostGone() const { return registered && !host; }
};

InterstitialAd::InterstitialAd(std::string placementId) : mState(std::make_shared<State>()) {
    mState->placementId = std::move(placementId);
}

// Needed besides the weak pointers: a callback that is running holds a lock on the state, which
// can outlive the ad for that moment.
InterstitialAd::~InterstitialAd() { mState->alive = false; }

void InterstitialAd::Register(engine::GameObject* host) {
    mState->host = host;
    mState->registered = host != nullptr;
}

void InterstitialAd::SetDelegate(Delegate delegate) { mState->delegate = std::move(delegate); }

void InterstitialAd::LoadAd() {
    State& s = *mState;
    if (s.HostGone()) return;
    // A new load gives up the current fill at once, and its number makes results of earlier loads
    // stale. After two quick calls only the result numbered 2 is accepted.
    s.valid = false;
    int load = ++s.load;
    std::weak_ptr<State> weak = mState;
    Network().Load(emulated::FormatName(emulated::EmulatedAdFormat::Interstitial),
                   [weak, load](bool filled, const std::string& error) {
                       auto s = weak.lock();
                       if (!s || !s->alive || s->load != load || s->HostGone()) return;
                       s->valid = filled;
                       // Copies: a delegate may replace the ad object.
                       if (filled) {
                           if (auto fn = s->delegate.didLoad) fn();
                       } else if (auto fn = s->delegate.didFail) {
                           fn(error);
                       }
                   });
}

bool InterstitialAd::IsValid() const { return mState->valid; }

bool InterstitialAd::Show() {
    State& s = *mState;
    if (!s.valid || s.HostGone()) return false;
    // Cleared before the show, so a second call returns false until another load fills.
    s.valid = false;
    std::weak_ptr<State> weak = mState;
    emulated::EmulatedAdShowHandlers h;
    h.clicked = [weak] {
        auto s = weak.lock();
        if (!s || !s->alive) return;
        if (auto fn = s->delegate.didClick) fn();
    };
    Network().Show(emulated::EmulatedAdFormat::Interstitial, std::move(h));
    return true;
}

const std::string& InterstitialAd::PlacementId() const { return mState->placementId; }

}  // namespace platform::fban
