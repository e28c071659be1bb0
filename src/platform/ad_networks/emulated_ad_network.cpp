/*
 * Simulates ad networks by key: loads are answered after a set delay, fills are drawn from a
 * seeded random stream, and shows open a page on the screen. Get creates a network on first use;
 * its settings are read when first needed. Delays run as coroutines on one object shared by the
 * networks, and the counts record what each network was asked and what came of it. ResetAll ends
 * it all by advancing a generation number that a waiting delay checks before it acts.
 */
#include "platform/ad_networks/emulated_ad_network.h"

#include <map>
#include <memory>

#include "engine/bind.h"
#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "platform/device_overlay.h"

namespace platform::emulated {
namespace {

// Runs the networks' delays as sequences of one object that lives across scene loads.
class EmulatedAdTimers : public engine::Component {};

struct NetworksState {
    std::map<std::string, std::unique_ptr<EmulatedAdNetwork>> networks;
    engine::Ref<EmulatedAdTimers> timers;
    uint64_t generation = 0;  // bumped by ResetAll, so delays from before it do nothing
    uint64_t runSeed = 0;
};

NetworksState& S() {
    static NetworksState s;
    return s;
}

EmulatedAdTimers* Timers() {
    NetworksState& s = S();
    // A holder marked destroyed is replaced even if its reference still resolves, so new delays
    // start on a live object.
    if (EmulatedAdTimers* t = s.timers.Get(); t && !t->gameObject()->IsDestroyed()) return t;
    engine::GameObject* holder = engine::GameObject::Create("TestAdNetworks");
    engine::SceneManager::DontDestroyOnLoad(holder);
    s.timers = holder->AddComponent<EmulatedAdTimers>();
    return s.timers.Get();
}

// SplitMix64's finaliser: nearby seeds and keys give unrelated streams.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Hashes the key with FNV-1a and mixes it with the run's seed. The result depends on nothing else,
// so a network draws the same fills for the same seed whichever networks were created before it.
uint64_t StreamSeed(uint64_t runSeed, const std::string& key) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    return Mix(runSeed ^ Mix(h));
}

// The parameters are taken by value because the coroutine outlives the call that started it.
engine::Task Delay(double seconds, uint64_t generation, std::function<void()> fn) {
    co_await engine::WaitForSeconds(seconds);
    // The callbacks hold raw network pointers, which ResetAll leaves dangling. A delay started in
    // generation 3 finds 4 after a reset and returns without touching them.
    if (generation == S().generation && fn) fn();
}

}  // namespace

EmulatedAdNetwork::EmulatedAdNetwork(std::string key, uint64_t runSeed)
    : mKey(std::move(key)), mFills(StreamSeed(runSeed, mKey)) {}

EmulatedAdNetwork& EmulatedAdNetwork::Get(const std::string& key) {
    // The map holds pointers, so a returned reference stays good as other networks are added,
    // until ResetAll.
    auto& slot = S().networks[key];
    if (!slot) slot.reset(new EmulatedAdNetwork(key, S().runSeed));
    return *slot;
}

void EmulatedAdNetwork::SeedFills(uint64_t runSeed) {
    NetworksState& s = S();
    // Kept for networks created later, while the loop restarts the streams of those that exist;
    // both end up with the same stream for a given key.
    s.runSeed = runSeed;
    for (auto& [key, network] : s.networks) network->mFills.seed(StreamSeed(runSeed, key));
}

void EmulatedAdNetwork::ResetAll() {
    NetworksState& s = S();
    ++s.generation;
    s.networks.clear();
    if (EmulatedAdTimers* t = s.timers.Get()) engine::Destroy(t->gameObject());
    s.timers.Reset();
}

// Reads the settings anew at each call, whereas Settings calls it just once, when nobody has yet.
void EmulatedAdNetwork::Initialise() {
    mSettings = ReadEmulatedAdSettings(mKey);
    mInitialised = true;
}

const EmulatedAdSettings& EmulatedAdNetwork::Settings() {
    if (!mInitialised) Initialise();
    return mSettings;
}

void EmulatedAdNetwork::After(double seconds, std::function<void()> fn) {
    Timers()->StartCoroutine(Delay(seconds, S().generation, std::move(fn)));
}

const char* FormatName(EmulatedAdFormat format) {
    switch (format) {
        case EmulatedAdFormat::Banner:
            return "banner";
        case EmulatedAdFormat::Interstitial:
            return "interstitial";
        case EmulatedAdFormat::Video:
            return "video";
    }
    return "any";
}

void EmulatedAdNetwork::Load(const std::string& format,
                             std::function<void(bool, const std::string&)> done) {
    const EmulatedAdSettings& settings = Settings();
    // Copied now, so the text reported to the caller is the one in force when the load began.
    std::string error = settings.failMessage;
    // The fill is drawn when the load ends, as a network answers only then.
    After(settings.loadSeconds, [this, format, done = std::move(done), error] {
        bool filled = EndLoad(format);
        if (done) done(filled, filled ? std::string() : error);
    });
}

bool EmulatedAdNetwork::EndLoad(const std::string& format) {
    const EmulatedAdSettings& settings = Settings();
    // Draws follow the order in which loads end, not start: a slower load begun first takes the
    // later draw.
    bool filled = settings.DrawFill(mFills);
    ++mLoadsEnded;
    EmulatedAdCounts& counts = mCounts[format];
    ++counts.requests;
    filled ? ++counts.fills : ++counts.failures[settings.failMessage];
    // Only a drawn fill is news; a network told always or never to fill would say it every try.
    if (settings.fill > 0 && settings.fill < 1)
        engine::Log::Info("Test ad network " + mKey + ": load " + std::to_string(mLoadsEnded) +
                          (filled ? " filled" : " not filled"));
    return filled;
}

void EmulatedAdNetwork::Show(EmulatedAdFormat format, EmulatedAdShowHandlers handlers) {
    const EmulatedAdSettings& settings = Settings();
    std::string error;
    // An open full-screen ad is checked first, so its message wins over a video set to fail.
    // Either refusal adds to the failures but not to the shows or requests.
    if (DeviceOverlay::IsFullScreenOpen())
        error = "Another ad is on the screen";
    else if (format == EmulatedAdFormat::Video && settings.video == VideoOutcome::Fail)
        error = "The test video failed to play";
    EmulatedAdCounts& counts = mCounts[FormatName(format)];
    if (!error.empty()) {
        ++counts.failures[error];
        engine::Log::Warning("Test ad network " + mKey + ": " + error);
        // The refusal is sent through the timers like a load's answer, so a ResetAll before it is
        // due drops it.
        After(0, [failed = std::move(handlers.failed), error] {
            if (failed) failed(error);
        });
        return;
    }
    ++counts.shows;
    // A video watched to the end is a reward the network pays for.
    auto closed = [this, format, closed = std::move(handlers.closed)](EmulatedAdEnd end) {
        if (format == EmulatedAdFormat::Video && end == EmulatedAdEnd::Completed)
            ++mCounts["video"].rewards;
        if (closed) closed(end);
    };
    EmulatedAdPage* page =
        EmulatedAdPage::Open(format, mKey, {std::move(handlers.clicked), std::move(closed)});
    // The page is open by now, so a handler that asks whether an ad covers the screen is told
    // about this one. The clicked and closed handlers were moved out above; opened was left in
    // place for this call.
    if (handlers.opened) handlers.opened();
    if (format == EmulatedAdFormat::Video && settings.video == VideoOutcome::Skip)
        After(0, engine::Bind(page, &EmulatedAdPage::Skip));
}

// A banner skips the full-screen check and is not refused. The count rises per page opened: a
// banner shown, hidden and shown again counts as 2.
EmulatedAdPage* EmulatedAdNetwork::ShowBanner(std::function<void()> clicked) {
    ++mCounts["banner"].shows;
    return EmulatedAdPage::Open(EmulatedAdFormat::Banner, mKey, {std::move(clicked), {}});
}

}  // namespace platform::emulated
