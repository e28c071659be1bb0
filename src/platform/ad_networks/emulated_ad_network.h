#pragma once
// What the five desktop test networks share: the settings read when a network initialises, loads
// that finish after "load_seconds" of game time, and full-screen test ads on the device overlay.
// Everything is reported on the main thread, from the frame loop. Each network's own SDK face
// (admob_sdk.h, fb_audience_sdk.h, iron_src_sdk.h, u3d_ads_sdk.h, vungle_sdk.h) is built on this.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "engine/object.h"
#include "platform/ad_networks/emulated_ad_page.h"
#include "platform/ad_networks/emulated_ad_settings.h"

namespace platform::emulated {

struct EmulatedAdShowHandlers {
    std::function<void()> opened;
    std::function<void()> clicked;
    /// The ad could not be shown; nothing was opened.
    std::function<void(const std::string& error)> failed;
    /// The page has gone; how it ended.
    std::function<void(EmulatedAdEnd)> closed;
};

/// What a network was asked and did, per format ("banner", "interstitial", "video", or "any"
/// for loads of a network that loads its placements without knowing their format).
struct EmulatedAdCounts {
    int requests = 0;
    int fills = 0;
    std::map<std::string, int> failures;  // reason -> times, failed shows included
    int shows = 0;
    int rewards = 0;  // videos watched to the end
};

const char* FormatName(EmulatedAdFormat format);

class EmulatedAdNetwork {
  public:
    /// The process-wide test network of a key ("admob", "fb", "ironsrc", "u3d", "vungle").
    static EmulatedAdNetwork& Get(const std::string& key);
    /// Forgets every network's settings and drops whatever is pending (app end, tests).
    static void ResetAll();
    /// The run's seed (the app's --seed), from which each network seeds a fill stream of its
    /// own when it is first used: the nth load of a network fills or not the same way in every
    /// run with that seed, whenever it happens, and the game's random stream is left alone.
    static void SeedFills(uint64_t runSeed);

    const std::string& Key() const { return mKey; }
    /// Reads adnetworks.json: what "initialising the network" means on the desktop.
    void Initialise();
    bool IsInitialised() const { return mInitialised; }
    /// The settings; initialises the network first if nobody has.
    const EmulatedAdSettings& Settings();

    /// Runs fn after seconds of game time, in the frame loop. Dropped by ResetAll and when the
    /// engine shuts down.
    void After(double seconds, std::function<void()> fn);
    /// One load: after load_seconds, done(true, "") when it fills, else done(false, fail_message).
    /// The fill is the next draw of this network's stream, taken when the load ends.
    /// format names what the caller loads ("any" when it does not know), for the counts.
    void Load(const std::string& format,
              std::function<void(bool filled, const std::string& error)> done);
    /// Ends one load now: the next draw of this network's stream, logged when it was a chance.
    /// For a network that works out its loads itself, at the game time each is due.
    bool EndLoad(const std::string& format = "any");
    /// Loads that have ended so far.
    int LoadsEnded() const { return mLoadsEnded; }
    /// What this network did this run, by format.
    const std::map<std::string, EmulatedAdCounts>& Counts() const { return mCounts; }
    /// Shows a full-screen ad. A video whose setting is "fail", or any show while another test ad
    /// covers the screen, opens nothing and reports failed on the next frame; a video whose
    /// setting is "skip" opens and is skipped by its viewer at once.
    void Show(EmulatedAdFormat format, EmulatedAdShowHandlers handlers);
    /// Opens a banner strip; clicked runs on a click on it. Dismiss the page to hide it.
    EmulatedAdPage* ShowBanner(std::function<void()> clicked);

  private:
    EmulatedAdNetwork(std::string key, uint64_t runSeed);
    std::string mKey;
    bool mInitialised = false;
    EmulatedAdSettings mSettings;
    std::mt19937_64 mFills;
    int mLoadsEnded = 0;
    std::map<std::string, EmulatedAdCounts> mCounts;
};

}  // namespace platform::emulated
