// The desktop test ad networks as a person and an adapter meet them: settings from
// device/adnetworks.json, loads that take game time, and test-ad screens that can be used.
#include "support/emulated_ad_networks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/button.h"
#include "engine/event_system.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/time.h"
#include "platform/ad_networks/admob_sdk.h"
#include "platform/ad_networks/emulated_ad_settings.h"
#include "platform/browser_page.h"
#include "platform/device_overlay.h"
#include "platform/link_opener.h"
#include "support/engine_fixture.h"

namespace platform {
namespace {

using namespace platform::emulated;
using engine::GameObject;

// Gives each test its own data folder, from which the networks read their settings and in which
// opened links are noted. The networks are reached through a static lookup and outlive a test, so
// they are reset on both sides of it.
class EmulatedAdNetworksTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetEmulatedAdNetworks();
        char tmpl[] = "/tmp/volley-ads-XXXXXX";
        dataDir = mkdtemp(tmpl);
        std::filesystem::create_directories(dataDir + "/device");
        // Has to come before a network is used, since the settings are looked for under this path.
        engine::files::SetDataPath(dataDir);
        ConfigureLinkOpener({dataDir + "/device", false});
        // Without an event system in the scene the queued taps would reach no button.
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Random::Seed(11);
    }
    void TearDown() override {
        // Done while the engine is still up, as open ads own objects in its scene.
        ResetEmulatedAdNetworks();
        EngineTest::TearDown();
        // Drops the test's configuration, including a callback that refers to the test's own
        // variables.
        ConfigureLinkOpener({});
        std::filesystem::remove_all(dataDir);
    }
    // Replaces the whole file, so a network left out of the text goes back to its defaults.
    void Settings(const std::string& json) {
        std::ofstream(dataDir + "/device/adnetworks.json") << json;
    }
    // Frames run at 60 to the second. Adding 0.5 rounds to the nearest frame where a plain cast
    // would cut off: 1.1 gives 66 frames and 4.9 gives 294.
    static void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    // Looks up a path that begins with the root of an ad page. For "TestAdVideo/BtnAdSkip" the
    // part after the slash is searched for under the open video page. The result is null when the
    // page is not open, the object is missing or it is inactive, so a hidden button counts as no
    // button.
    static GameObject* Find(const std::string& path) {
        for (const char* root : {"TestAdBanner", "TestAdInterstitial", "TestAdVideo"})
            if (GameObject* page = DeviceOverlay::FindPage(root)) {
                if (path == root) return page;
                // The slash is part of the comparison, so a root matches only as a whole name.
                if (path.rfind(std::string(root) + "/", 0) == 0)
                    if (GameObject* o = page->Find(path.substr(std::string(root).size() + 1)))
                        return o->ActiveInHierarchy() ? o : nullptr;
            }
        return nullptr;
    }
    static std::string TextOf(const std::string& path) {
        GameObject* o = Find(path);
        auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
        // A marker instead of a null pointer, so a missing object or label shows up as a readable
        // mismatch.
        return t ? t->text : "<none>";
    }
    // A finger's tap on the middle of an object, through the event system.
    static void Tap(const std::string& path) {
        GameObject* o = Find(path);
        // A fatal check leaves only this function; the calling test goes on and fails at its own
        // next checks.
        ASSERT_NE(o, nullptr) << path;
        const engine::Transform& t = o->GetTransform();
        engine::Rect r = t.LocalRect();
        // The rectangle's middle is taken in the object's own space, so the pivot does not matter.
        // It is then turned into canvas coordinates and from there into the screen coordinates
        // that the input queue takes.
        engine::Vec2 p =
            engine::Screen::CanvasToScreen(t.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2}));
        engine::Input::QueueDown(p);
        engine::Input::QueueUp(p);
        // Leaves frames for the press, the release and whatever the click sets off.
        Frames(3);
    }
    // Returns an empty string when no link has been opened and the file does not exist.
    std::string OpenedLinks() {
        std::ifstream in(dataDir + "/device/opened_links.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dataDir;
};

// Each row gives a file's text, the network asked for and the settings expected. A fill of true
// reads as 1 and false as 0, while a number is kept as a chance. A network that is not in the file
// gets its defaults silently, and so does an unknown member such as "extra".
TEST(EmulatedAdSettingsTest, ReadsEachNetworksEntryAndFallsBackToDefaults) {
    struct Case {
        const char* file;  // nullptr: no file
        const char* key;
        double fill, loadSeconds;
        const char* failMessage;
        VideoOutcome video;
        int warnings;
    };
    const Case cases[] = {
        {nullptr, "admob", 1, 1, "No fill", VideoOutcome::Complete, 0},
        {R"({"admob":{"fill":false,"load_seconds":2.5,"fail_message":"Quota","video":"skip"}})",
         "admob", 0, 2.5, "Quota", VideoOutcome::Skip, 0},
        {R"({"u3d":{"fill":0.25,"video":"fail"}})", "u3d", 0.25, 1, "No fill", VideoOutcome::Fail,
         0},
        {R"({"u3d":{"fill":0.25}})", "vungle", 1, 1, "No fill", VideoOutcome::Complete, 0},
        {R"({"fb":{"fill":true,"extra":1}})", "fb", 1, 1, "No fill", VideoOutcome::Complete, 0},
        // Malformed: one warning, then every default for that network.
        {R"({"fb":{"fill":2,"load_seconds":3}})", "fb", 1, 1, "No fill", VideoOutcome::Complete, 1},
        {R"({"fb":{"video":"maybe","load_seconds":3}})", "fb", 1, 1, "No fill",
         VideoOutcome::Complete, 1},
        {R"({"fb":{"load_seconds":-1}})", "fb", 1, 1, "No fill", VideoOutcome::Complete, 1},
        {R"({"fb":{"fail_message":7}})", "fb", 1, 1, "No fill", VideoOutcome::Complete, 1},
        {R"({"fb":"off"})", "fb", 1, 1, "No fill", VideoOutcome::Complete, 1},
        {R"(["fb"])", "fb", 1, 1, "No fill", VideoOutcome::Complete, 1},
        {R"({"fb":{"fill":fal)", "fb", 1, 1, "No fill", VideoOutcome::Complete, 1},
    };
    // In the malformed rows the valid load_seconds of 3 still comes back as 1: one bad value
    // discards the network's whole entry, not just that value.
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::optional<std::string> text;
        if (c.file) text = c.file;
        // A null pointer means there is no file, which is normal and silent, unlike a text that
        // cannot be parsed.
        EmulatedAdSettings s = ParseEmulatedAdSettings(text ? &*text : nullptr, c.key);
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        EXPECT_DOUBLE_EQ(s.fill, c.fill);
        EXPECT_DOUBLE_EQ(s.loadSeconds, c.loadSeconds);
        EXPECT_EQ(s.failMessage, c.failMessage);
        EXPECT_EQ(s.video, c.video);
        // Counts all lines logged, so a valid file must log nothing whatever.
        EXPECT_EQ(int(log.Lines().size()), c.warnings);
    }
}

// The five networks share one file, and without a memory of the complaint each would repeat it.
// One warning for the whole process would not do either: the table above has two files that are
// wrong as a whole and expects a warning for each.
TEST(EmulatedAdSettingsTest, AFileThatIsWrongAsAWholeIsOneWarningForAllFiveNetworks) {
    engine::LogCapture log;
    const std::string text = "{ not json at all";
    for (const char* key : {"admob", "fb", "ironsrc", "u3d", "vungle"})
        ParseEmulatedAdSettings(&text, key);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(EmulatedAdSettingsTest, AChanceIsDrawnFromTheGivenStreamAndReplaysWithItsSeed) {
    EmulatedAdSettings s;
    s.fill = 0.3;
    auto draw = [&] {
        // A new generator with the same seed for each run of the lambda, so equal results show
        // that the draws depend on this stream alone.
        std::mt19937_64 stream(5);
        std::vector<bool> fills;
        for (int i = 0; i < 2000; ++i) fills.push_back(s.DrawFill(stream));
        return fills;
    };
    std::vector<bool> first = draw();
    EXPECT_EQ(first, draw());
    int filled = int(std::count(first.begin(), first.end(), true));
    // A chance of 0.3 over 2000 draws gives 600 on average with a standard deviation of about 20,
    // so the limits lie roughly four deviations out.
    EXPECT_GT(filled, 520);
    EXPECT_LT(filled, 680);
}

// A seeded run replays its fills whatever else happens between the loads and whenever they
// happen: each network draws from its own stream, and the game's own stream is not touched.
TEST_F(EmulatedAdNetworksTest,
       EachNetworkReplaysItsFillsFromTheRunSeedAndLeavesTheGameStreamAlone) {
    Settings(R"({"admob":{"fill":0.5},"vungle":{"fill":0.5,"load_seconds":0.5}})");
    // One play of 40 loads: its seed and whether other things happen in between, then what came
    // out.
    struct Run {
        uint64_t seed;
        bool busy;  // other loads and the game's own draws in between, at other moments
        std::vector<bool> admob;
        float gameDraw = 0;
    };
    auto play = [&](Run& run) {
        // The reset comes before the seeding, so each play starts from new networks and the same
        // game stream, whatever the play before left behind.
        ResetEmulatedAdNetworks();
        EmulatedAdNetwork::SeedFills(run.seed);
        engine::Random::Seed(99);
        for (int i = 0; i < 40; ++i) {
            EmulatedAdNetwork::Get("admob").Load(
                "any", [&](bool filled, const std::string&) { run.admob.push_back(filled); });
            if (run.busy) {
                // The second network also has a fill of 0.5 and so draws for itself; with a shared
                // stream it would shift the first network's results. The empty callback is
                // allowed.
                EmulatedAdNetwork::Get("vungle").Load("any", {});
                engine::Random::Value();
                // Moves the next load by 0 to 6 frames, so fills tied to the moment of loading
                // would differ from the quiet play.
                Frames(i % 7);
            }
            // One frame more than the default load of one second, so each load of the first
            // network ends before the next begins.
            Frames(61);
        }
        // Meaningful for the quiet play only: the busy one has drawn 40 values of its own from the
        // game stream by now.
        run.gameDraw = engine::Random::Value();
    };
    Run quiet{3, false}, busy{3, true}, other{4, false};
    play(quiet);
    play(busy);
    play(other);
    ASSERT_EQ(quiet.admob.size(), 40u);
    EXPECT_EQ(busy.admob, quiet.admob);
    EXPECT_NE(other.admob, quiet.admob) << "another seed, other fills";
    int filled = int(std::count(quiet.admob.begin(), quiet.admob.end(), true));
    // 20 of 40 are expected. The wide limits only rule out a run of nearly all fills or nearly
    // none, for which the comparisons above would prove little.
    EXPECT_GT(filled, 8);
    EXPECT_LT(filled, 32);
    // Seeding again with 99 gives the stream's first value, the one the quiet play must have got
    // after its 40 loads.
    engine::Random::Seed(99);
    EXPECT_EQ(quiet.gameDraw, engine::Random::Value()) << "40 fills drew nothing from the game";
    // 40 and not 120 after three plays, because the reset clears the count.
    EXPECT_EQ(EmulatedAdNetwork::Get("admob").LoadsEnded(), 40);
}

TEST_F(EmulatedAdNetworksTest, LoadsTakeLoadSecondsOfGameTimeAndReportTheFailMessage) {
    Settings(R"({"admob":{"load_seconds":2.5},"fb":{"fill":false,"fail_message":"Test says no"}})");
    std::vector<std::pair<double, std::string>> admob, fb;
    // Notes the game time of the answer. That is also the load's duration, as both loads start at
    // time zero.
    EmulatedAdNetwork::Get("admob").Load("any", [&](bool ok, const std::string& e) {
        admob.push_back({engine::Time::time, ok ? "filled" : e});
    });
    EmulatedAdNetwork::Get("fb").Load("any", [&](bool ok, const std::string& e) {
        fb.push_back({engine::Time::time, ok ? "filled" : e});
    });
    // Far enough for the default load of 1 second but not for the one of 2.5; the next 0.2 seconds
    // carry the clock to 2.6.
    Seconds(2.4);
    EXPECT_TRUE(admob.empty());
    ASSERT_EQ(fb.size(), 1u);
    // A load can end only on a frame, so it may be up to one frame late; the small extra covers
    // rounding.
    EXPECT_NEAR(fb[0].first, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(fb[0].second, "Test says no");
    Seconds(0.2);
    ASSERT_EQ(admob.size(), 1u);
    EXPECT_NEAR(admob[0].first, 2.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(admob[0].second, "filled");
}

TEST_F(EmulatedAdNetworksTest, AFillWrittenToTheDeviceFileKeepsTheRestAndIsReadBack) {
    // The settings before the write and what must be read back after it: the new fill and the load
    // time of the network written, and the message of another network, which shows whether the
    // rest of the file survived.
    struct Case {
        const char* what;
        std::optional<std::string> before;  // the file's text; none: no file
        bool fill;
        double loadSeconds;        // admob's, after the write
        std::string otherMessage;  // fb's fail message, after the write
    };
    for (const Case& c : std::vector<Case>{
             {"no file", std::nullopt, false, 1.0, "No fill"},
             {"other settings kept", R"({"admob":{"load_seconds":3},"fb":{"fail_message":"Q"}})",
              false, 3.0, "Q"},
             {"turned back on", R"({"admob":{"fill":false,"load_seconds":2}})", true, 2.0,
              "No fill"},
             {"a file that is not JSON is replaced", "{oops", false, 1.0, "No fill"},
         }) {
        // The cases share one folder, so the file of the previous round has to go or "no file"
        // would not be true.
        std::filesystem::remove(dataDir + "/device/adnetworks.json");
        if (c.before) Settings(*c.before);
        ASSERT_TRUE(WriteEmulatedFill("admob", c.fill)) << c.what;
        const EmulatedAdSettings admob = ReadEmulatedAdSettings("admob");
        EXPECT_EQ(admob.fill, c.fill ? 1.0 : 0.0) << c.what;
        EXPECT_EQ(admob.loadSeconds, c.loadSeconds) << c.what;
        // In the last case there is nothing to keep, so the default message is right.
        EXPECT_EQ(ReadEmulatedAdSettings("fb").failMessage, c.otherMessage) << c.what;
    }
}

TEST_F(EmulatedAdNetworksTest, InterstitialCoversTheScreenAndIsClosedByItsButtonOrTheBackKey) {
    // Both ways out are tried in turn on the same network, which also shows that it can show an ad
    // again after one was closed.
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back key" : "BtnAdClose");
        int opened = 0, clicked = 0;
        std::vector<bool> coveredWhenClosed;
        EmulatedAdShowHandlers h;
        h.opened = [&] { ++opened; };
        h.clicked = [&] { ++clicked; };
        h.closed = [&](EmulatedAdEnd end) {
            EXPECT_EQ(end, EmulatedAdEnd::Completed);
            // Notes whether the screen was covered at the moment of the call. A single false at
            // the end means the handler ran exactly once and after the page had closed.
            coveredWhenClosed.push_back(DeviceOverlay::IsFullScreenOpen());
        };
        EmulatedAdNetwork::Get("admob").Show(EmulatedAdFormat::Interstitial, h);
        // Opening is reported from within Show, before a frame has run.
        EXPECT_EQ(opened, 1);
        ASSERT_TRUE(DeviceOverlay::IsFullScreenOpen());
        EXPECT_EQ(TextOf("TestAdInterstitial/AdTitle"), "Test ad");
        EXPECT_EQ(TextOf("TestAdInterstitial/AdNetwork"), "admob");

        Tap("TestAdInterstitial/AdBody");
        EXPECT_EQ(clicked, 1);
        EXPECT_TRUE(DeviceOverlay::IsFullScreenOpen())
            << "a click visits the advertiser; the ad stays";
        if (byBack) {
            engine::Input::QueueKey(engine::Key::Back);
            Frames(1);
        } else {
            Tap("TestAdInterstitial/BtnAdClose");
        }
        EXPECT_EQ(coveredWhenClosed, std::vector<bool>{false}) << "told after the page has gone";
    }
    // One line for each round's click, as the file is added to and not replaced.
    EXPECT_EQ(OpenedLinks(),
              "https://example.com/test-ad/admob/interstitial\nhttps://example.com/test-ad/admob/"
              "interstitial\n");
}

TEST_F(EmulatedAdNetworksTest, RewardedVideoCountsDownFiveSecondsOfGameTimeThenOffersClose) {
    std::vector<EmulatedAdEnd> ends;
    auto show = [&] {
        EmulatedAdShowHandlers h;
        // The other handlers stay empty, so the ad has to cope with a listener that wants only the
        // end.
        h.closed = [&](EmulatedAdEnd end) { ends.push_back(end); };
        EmulatedAdNetwork::Get("vungle").Show(EmulatedAdFormat::Video, h);
    };
    show();
    EXPECT_EQ(TextOf("TestAdVideo/AdNetwork"), "vungle");
    EXPECT_EQ(TextOf("TestAdVideo/AdTitle"), "Test ad");
    // The remaining time is rounded up: with 0.1 seconds left, after 4.9, it still reads 1 and not
    // 0.
    EXPECT_EQ(TextOf("TestAdVideo/AdBody/AdCountdown"), "Reward in 5 s");
    EXPECT_NE(Find("TestAdVideo/BtnAdSkip"), nullptr);
    EXPECT_EQ(Find("TestAdVideo/BtnAdClose"), nullptr);
    // The page takes the key but does nothing with it. If it closed the ad, the list of ends would
    // no longer be empty below.
    engine::Input::QueueKey(engine::Key::Back);  // no way out but skip while it runs
    Seconds(4.9);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(TextOf("TestAdVideo/AdBody/AdCountdown"), "Reward in 1 s");
    // 294 and 12 frames make 5.1 seconds, just past the countdown, when the close button takes the
    // place of the skip button.
    Seconds(0.2);
    EXPECT_EQ(Find("TestAdVideo/BtnAdSkip"), nullptr);
    Tap("TestAdVideo/BtnAdClose");
    EXPECT_EQ(ends, std::vector<EmulatedAdEnd>{EmulatedAdEnd::Completed});
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());

    show();
    Seconds(2);
    // Leaving after 2 of the 5 seconds is reported as skipped, the difference on which a reward
    // would depend.
    Tap("TestAdVideo/BtnAdSkip");
    EXPECT_EQ(ends, (std::vector<EmulatedAdEnd>{EmulatedAdEnd::Completed, EmulatedAdEnd::Skipped}));
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
}

TEST_F(EmulatedAdNetworksTest, VideoSettingSkipOrFailEndsTheVideoWithoutAPerson) {
    Settings(R"({"u3d":{"video":"skip"},"ironsrc":{"video":"fail"}})");
    std::vector<std::string> told;
    // The name is captured by value, since the handlers are called after this lambda has returned;
    // the list is captured by reference and outlives them.
    auto handlers = [&](std::string who) {
        EmulatedAdShowHandlers h;
        h.opened = [&told, who] { told.push_back(who + " opened"); };
        h.failed = [&told, who](const std::string&) { told.push_back(who + " failed"); };
        h.closed = [&told, who](EmulatedAdEnd e) {
            told.push_back(who + (e == EmulatedAdEnd::Skipped ? " skipped" : " completed"));
        };
        return h;
    };
    EmulatedAdNetwork::Get("u3d").Show(EmulatedAdFormat::Video, handlers("u3d"));
    // Two frames are far less than the five-second countdown, so the skip must come from the
    // setting and not from time passing.
    Frames(2);
    EmulatedAdNetwork::Get("ironsrc").Show(EmulatedAdFormat::Video, handlers("ironsrc"));
    EXPECT_EQ(Find("TestAdVideo"), nullptr) << "a failing video opens nothing";
    Frames(2);
    // An interstitial on a network whose videos fail still shows.
    EmulatedAdNetwork::Get("ironsrc").Show(EmulatedAdFormat::Interstitial, handlers("ironsrc"));
    // The failing video reports no opening before its failure, and the interstitial reports its
    // own opening at once.
    EXPECT_EQ(told, (std::vector<std::string>{"u3d opened", "u3d skipped", "ironsrc failed",
                                              "ironsrc opened"}));
}

TEST_F(EmulatedAdNetworksTest, OneFullScreenAdAtATime) {
    EmulatedAdNetwork::Get("admob").Show(EmulatedAdFormat::Interstitial, {});
    bool failed = false;
    EmulatedAdShowHandlers h;
    h.failed = [&](const std::string&) { failed = true; };
    EmulatedAdNetwork::Get("fb").Show(EmulatedAdFormat::Interstitial, h);
    // The refusal is given a frame to arrive, and it comes through the failed handler.
    Frames(1);
    EXPECT_TRUE(failed);
    // The refused request must not disturb the ad that is on the screen.
    EXPECT_EQ(TextOf("TestAdInterstitial/AdNetwork"), "admob");
}

TEST_F(EmulatedAdNetworksTest, BannerStripSitsAtTheBottomAndRecordsAClick) {
    admob::BannerView view("unit-b", admob::AdSize::Banner, admob::AdPosition::Bottom);
    int loaded = 0;
    view.onAdLoaded = [&] { ++loaded; };
    view.LoadAd(admob::AdRequest::Builder().AddKeyword("a").Build());
    // Asked for before the load has ended, so the wish is remembered: the strip appears after 66
    // frames without a second call.
    view.Show();
    EXPECT_EQ(Find("TestAdBanner"), nullptr) << "nothing to show before the load ends";
    Seconds(1.1);
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(Find("TestAdBanner"), nullptr);
    EXPECT_EQ(TextOf("TestAdBanner/AdTitle"), "Test ad");
    EXPECT_EQ(TextOf("TestAdBanner/AdNetwork"), "admob");
    EXPECT_FALSE(DeviceOverlay::IsFullScreenOpen());
    // Searching backwards from position 0 tests for a prefix. The ray may hit a child of the
    // strip, so only the start of the path is compared.
    EXPECT_EQ(
        engine::EventSystem::Raycast({360, 40})->Path().rfind("DeviceOverlay/TestAdBanner", 0), 0u);
    Tap("TestAdBanner");
    EXPECT_EQ(OpenedLinks(), "https://example.com/test-ad/admob/banner\n");
    view.Hide();
    EXPECT_EQ(Find("TestAdBanner"), nullptr);
    // Hiding keeps the loaded ad, so showing it again needs neither a new load nor any waiting.
    view.Show();
    EXPECT_NE(Find("TestAdBanner"), nullptr);
}

// As on a phone, a click visits the advertiser in the device's browser, over the ad; nothing
// opens on the desktop, even where the desktop's browser would be allowed.
TEST_F(EmulatedAdNetworksTest, AClickShowsTheDevicesBrowserOverTheAdAndBackReturnsToIt) {
    std::vector<std::string> opened;
    ConfigureLinkOpener(
        {dataDir + "/device", true, true, [&](const std::string& url) { opened.push_back(url); }});
    int clicked = 0;
    EmulatedAdShowHandlers h;
    h.clicked = [&] { ++clicked; };
    EmulatedAdNetwork::Get("fb").Show(EmulatedAdFormat::Interstitial, h);
    Tap("TestAdInterstitial/AdBody");
    EXPECT_EQ(clicked, 1);
    // Fatal, because the next line uses the pointer.
    ASSERT_NE(BrowserPage::Current(), nullptr);
    EXPECT_EQ(BrowserPage::Current()->Url(), "https://example.com/test-ad/fb/interstitial");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/test-ad/fb/interstitial"});
    // The browser lies over the ad, so one key closes just the browser and the interstitial is
    // still open beneath it.
    engine::Input::QueueKey(engine::Key::Back);  // the browser's, not the ad's
    Frames(3);
    EXPECT_EQ(BrowserPage::Current(), nullptr);
    EXPECT_NE(Find("TestAdInterstitial"), nullptr) << "back from the advertiser, the ad is there";
}

TEST_F(EmulatedAdNetworksTest, ADestroyedAdObjectHearsNothingMore) {
    int told = 0;
    {
        // Leaves scope while its load is still running. Its callback must not be called when that
        // load would have ended.
        admob::InterstitialAd ad("unit-f");
        ad.onAdLoaded = [&] { ++told; };
        ad.LoadAd({});
    }
    // Held by pointer so that the test can end its life at a chosen moment, while its strip is on
    // the screen.
    auto view = std::make_unique<admob::BannerView>("unit-b", admob::AdSize::Banner,
                                                    admob::AdPosition::Bottom);
    view->onAdLoaded = [&] { ++told; };
    view->LoadAd({});
    view->Show();
    // Past the one-second load of both ads, so a late call for the destroyed one would have come
    // by now.
    Seconds(1.1);
    ASSERT_NE(Find("TestAdBanner"), nullptr);
    view.reset();
    EXPECT_EQ(Find("TestAdBanner"), nullptr) << "a released banner view leaves the screen";
    // The one call is the banner's; 2 would mean that the destroyed interstitial was told as well.
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace platform
