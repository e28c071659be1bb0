#include "platform/ad_networks/u3d_ads_sdk.h"

#include <map>

#include "engine/log.h"
#include "engine/time.h"
#include "platform/ad_networks/emulated_ad_network.h"
#include "platform/device.h"

namespace platform::u3d {
namespace {

emulated::EmulatedAdNetwork& Network() { return emulated::EmulatedAdNetwork::Get("u3d"); }

// A placement's load, worked out when someone asks: it ends at dueAt, and its fill is drawn
// for then. A load that does not fill is followed by the next at once, so when the loads end
// depends on the game's clock alone, not on when someone happened to ask.
struct Slot {
    double dueAt = 0;
    bool decided = false;
    bool filled = false;
};

struct AdsState {
    bool initialized = false;
    double startedAt = 0;
    std::map<std::string, Slot> slots;
    int session = 0;
};

AdsState& S() {
    static AdsState s;
    return s;
}

Slot& SlotOf(const std::string& placement) {
    AdsState& s = S();
    auto it = s.slots.find(placement);
    if (it == s.slots.end())
        it = s.slots.emplace(placement, Slot{s.startedAt + Network().Settings().loadSeconds}).first;
    Slot& slot = it->second;
    const double now = engine::Time::time;
    const double loadSeconds = Network().Settings().loadSeconds;
    while (!slot.decided && now + 1e-9 >= slot.dueAt) {
        slot.decided = true;
        slot.filled = Network().EndLoad();
        if (slot.filled) break;
        // Loads that take no time are tried once an ask, not without end.
        slot = Slot{(loadSeconds > 0 ? slot.dueAt : now) + loadSeconds};
        if (loadSeconds <= 0) break;
    }
    return slot;
}

void Reload(const std::string& placement) {
    S().slots[placement] = Slot{engine::Time::time + Network().Settings().loadSeconds};
}

}  // namespace

bool Ads::IsSupported() { return IsAndroid(); }
bool Ads::IsInitialized() { return S().initialized; }

void Ads::Initialize(const std::string& gameId, bool testMode) {
    AdsState& s = S();
    s.initialized = true;
    s.startedAt = engine::Time::time;
    s.slots.clear();
    Network().Initialise();
    engine::Log::Info("u3d test network: started for game " + gameId +
                      (testMode ? " in test mode" : ""));
}

bool Ads::IsReady(const std::string& placement) {
    if (!S().initialized) return false;
    const Slot& slot = SlotOf(placement);
    return slot.decided && slot.filled;
}

void Ads::Show(const std::string& placement, ShowOptions options) {
    auto result = std::move(options.resultCallback);
    auto tell = [result, session = S().session](ShowResult r) {
        if (result && S().session == session) result(r);
    };
    if (!IsReady(placement)) {
        engine::Log::Warning("u3d test network: placement " + placement + " is not ready");
        Network().After(0, [tell] { tell(ShowResult::Failed); });
        return;
    }
    Reload(placement);
    emulated::EmulatedAdShowHandlers h;
    h.failed = [tell](const std::string&) { tell(ShowResult::Failed); };
    h.closed = [tell](emulated::EmulatedAdEnd end) {
        tell(end == emulated::EmulatedAdEnd::Completed ? ShowResult::Finished
                                                       : ShowResult::Skipped);
    };
    Network().Show(
        result ? emulated::EmulatedAdFormat::Video : emulated::EmulatedAdFormat::Interstitial,
        std::move(h));
}

void Ads::Shutdown() {
    int session = S().session + 1;
    S() = AdsState{};
    S().session = session;
}

}  // namespace platform::u3d
