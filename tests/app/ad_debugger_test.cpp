// The mediation debugger: the key opens and closes it, its text follows the controller, and each
// of its buttons does what its name says to the mediation's own state.
#include "app/ad_debugger.h"

#include <algorithm>
#include <functional>

#include "ads/ad_sdk.h"
#include "app/ad_wiring.h"
#include "core/data_statistics.h"
#include "core/game_save_data.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "support/store_fixture.h"

namespace {

// Only the video is loaded here; banner and interstitial keep the AdBase defaults, which the page
// is expected to print as "b no / i no / v yes". ToString gives the name the page and the log use
// for the network.
struct ReadyAd : AdBase {
    std::string ToString() override { return "vg5"; }
    bool IsVideoLoaded() override { return true; }
};

struct AdDebuggerTest : StoreTest {
    void SetUp() override {
        StoreTest::SetUp();
        app::WireAds();  // the key reaches the debugger through the app, as at start-up
    }
    // Joins every text under the debugger's root, one per line, so a test can search the whole
    // page without knowing its layout. A missing root gives "<closed>", which lets the same call
    // check that the page is gone.
    std::string Shown() {
        engine::GameObject* root =
            engine::SceneManager::PersistentScene()->Find(AdDebugger::kRootName);
        if (!root) return "<closed>";
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren(texts);
        std::string all;
        for (engine::Text* text : texts) all += text->text + "\n";
        return all;
    }
    // Queued input is handled when a frame runs, so the key counts only after the frame that
    // follows.
    void Key() {
        engine::Input::QueueKey(engine::Key::F9);
        Frames(1);
    }
};

TEST_F(AdDebuggerTest, TheKeyTogglesAnOverlayThatFollowsTheController) {
    AdSdk* ads = AdSdk::Instance();
    Key();
    ASSERT_TRUE(AdDebugger::IsOpen());
    EXPECT_NE(Shown().find("configuration: none"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("filter check: not asked"), std::string::npos);

    // The page is already open at this point. Filling in the configuration now shows that the text
    // is refreshed from the controller and is not fixed at opening.
    ads->adConfg = std::make_shared<AdConfig>();
    ads->adConfg->isInit = true;
    ads->adConfg->providers = {"vg"};
    ads->adConfg->showVideoTimes = 2;
    ads->adConfg->showRewardedVideo = true;
    auto ad = std::make_unique<ReadyAd>();
    // As the only network, its weight is the whole total of 7, so the draw lands on vg5 whatever
    // random number comes up. That is why the expected line stops after "r ".
    ad->priorityVideo = 7;
    ads->adList.push_back(std::move(ad));
    ads->filterState = AdSdk::FilterState::Answered;
    // The answer keeps its line ending, and the page must show it escaped, as the visible
    // characters \r\n, and still read it as 0, which turns the ads on.
    ads->filterAnswer = "0\r\n";
    ads->ShowRewardedVideo();
    // Gives the open page time to refresh; reading it at once could return the text from before
    // the video.
    Frames(20);
    const std::string text = Shown();
    for (const char* line :
         {"provider keys: vg", "answered \"0\\r\\n\" -> ads on", "ready b no / i no / v yes",
          "weights b 0 / i 0 / v 7", "video: total 7, r ", "-> vg5",
          "videos this run: 1 against cap 2", "reminders this run: none scheduled"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    Key();
    EXPECT_FALSE(AdDebugger::IsOpen());
    // IsOpen turns false with the key, but the objects are looked for one frame later, when the
    // root must have left the scene.
    Frames(1);
    EXPECT_EQ(Shown(), "<closed>");
}

// Counts the calls that reach the network and does nothing else. ShowVideo drops its callback, so
// no reward or end of video is ever reported to the mediation.
struct CountingAd : AdBase {
    int videoRequests = 0, videoShows = 0;
    std::string ToString() override { return "vg5"; }
    bool IsInterstitalLoaded() override { return true; }
    bool IsVideoLoaded() override { return true; }
    void RequestVideo() override { ++videoRequests; }
    void ShowVideo(Callback<>) override { ++videoShows; }
};

TEST_F(AdDebuggerTest, EachButtonActsOnTheMediationAndSaysSoInOneLine) {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    AdSdk* ads = AdSdk::Instance();
    ads->adConfg = std::make_shared<AdConfig>();
    ads->adConfg->isInit = true;
    ads->adConfg->showInterval = 2;
    auto owned = std::make_unique<CountingAd>();
    // The reference is taken before the move. Moving the unique_ptr hands over ownership without
    // moving the object, so it stays valid while adList holds the ad.
    CountingAd& ad = *owned;
    ads->adList.push_back(std::move(owned));
    // Two games are started so that resetting the interstitial counter has a visible effect: it
    // must go from 0 to 2.
    DataStatistics::Instance()->StartBattle();
    DataStatistics::Instance()->StartBattle();
    AdMediation& mediation = ads->Mediation();

    // One button: "before" prepares the state once the page is open, "done" checks the effect
    // after the click, and "line" must be part of what the debugger logs.
    struct Case {
        const char* button;
        std::function<void()> before;
        std::function<bool()> done;
        const char* line;
    };
    // The cases share one mediation, so their order matters. ClearForce needs the force set by the
    // first case and names it in its line, and the last case expects the video count that
    // ResetVideos left at 0.
    for (const Case& c : std::vector<Case>{
             {"AdDebugger.Force.vg5.interstitial", [] {},
              [&] {
                  return mediation.force && mediation.force->provider == "vg5" &&
                         mediation.force->kind == AdFormat::Interstitial;
              },
              "force the next interstitial draw to vg5"},
             {"AdDebugger.ClearForce", [] {}, [&] { return !mediation.force; },
              "force cleared: vg5"},
             {"AdDebugger.ResetVideos", [&] { mediation.videosShown = 3; },
              [&] { return mediation.videosShown == 0; }, "videos against the cap: 3 -> 0"},
             {"AdDebugger.ResetInterstitials", [] {},
              [&] {
                  // Counting from game 2 with an interval of 2 makes game 4 due, since 4 - 2 = 2.
                  return mediation.interstitialCountFrom == 2 && mediation.IsInterstitialDue(4);
              },
              "interstitial counter: counted from game 0 -> 2"},
             {"AdDebugger.ResetMenuVideo",
              [] { SaveStore().Save("lastDT", std::string("2026-12-25 10:00:00")); },
              [&] { return ads->MenuVideoClock().LastShown() == MenuVideo::LocalTime::min(); },
              "menu video clock: forgotten"},
             {"AdDebugger.Load.vg5.video", [] {}, [&] { return ad.videoRequests == 1; },
              "load now: vg5 video"},
             {"AdDebugger.Show.vg5.video", [] {},
              [&] {
                  // A video shown from the debugger reaches the network but does not count against
                  // the cap, and the page closes to make room for it.
                  return ad.videoShows == 1 && mediation.videosShown == 0 && !AdDebugger::IsOpen();
              },
              "show now: vg5 video"},
         }) {
        if (!AdDebugger::IsOpen()) Key();
        Frames(1);  // the rows follow the providers at the next refresh
        c.before();
        // Looked up again for each case, after the refresh, so no pointer to a row is kept from
        // one case to the next.
        engine::GameObject* root =
            engine::SceneManager::PersistentScene()->Find(AdDebugger::kRootName);
        engine::GameObject* button = root ? root->Find(c.button) : nullptr;
        ASSERT_NE(button, nullptr) << c.button;
        const engine::Transform& t = button->GetTransform();
        const engine::Rect r = t.LocalRect();
        // The middle of the button, taken from its own space to the canvas and then to the screen,
        // because the pointer events below use screen positions. The click so passes through the
        // real hit test.
        const engine::Vec2 at =
            engine::Screen::CanvasToScreen(t.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2}));
        std::vector<std::string> lines;
        // The sink writes into a local vector by reference, so it is removed before that vector
        // goes out of scope.
        const int sink = engine::Log::AddSink(
            [&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        engine::Input::QueueDown(at);
        engine::Input::QueueUp(at);
        Frames(2);
        engine::Log::RemoveSink(sink);
        EXPECT_TRUE(c.done()) << c.button;
        // Other code may log during the click; the first line that starts with the debugger's
        // prefix is the one compared.
        const auto said = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("AdDebugger: ", 0) == 0;
        });
        ASSERT_NE(said, lines.end()) << c.button;
        EXPECT_NE(said->find(c.line), std::string::npos) << *said;
    }
}

}  // namespace
