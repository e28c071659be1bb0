// The five network adapters on the desktop test networks: which events each raises, how the
// two that keep their own flags retry, and which views pay a reward.
#include <fstream>
#include <functional>
#include <memory>

#include "ads/ad_admob.h"
#include "ads/ad_controller.h"
#include "ads/ad_facebook.h"
#include "ads/ad_iron_src.h"
#include "ads/ad_u3d.h"
#include "ads/ad_vungle.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "platform/device_overlay.h"
#include "support/emulated_ad_networks.h"
#include "support/main_scene_fixture.h"

namespace {

using engine::GameObject;

// Common ground of the adapter tests. Two JSON files under dataDir steer them: one holds the ad
// ids the adapters read, the other how the emulated networks answer. Adapters made by Start report
// into events, and callbacks made by Reward count into rewards, so a test compares those two with
// what it expects.
struct AdaptersTest : MainSceneTest {
    GameObject* canvas = nullptr;
    AdConfig conf;
    std::vector<std::string> events;
    int rewards = 0;

    // The parameter file is written before the controller connects to the online parameters, so
    // the ids are there when a test starts its adapter. All the show switches begin as true; a
    // test turns off the formats whose events would get in its way.
    void SetUp() override {
        MainSceneTest::SetUp();
        ResetEmulatedAdNetworks();
        std::ofstream(dataDir + "/device/online_params.json") << R"({
            "admob_ids": "admob_b=ban-1;admob_f=int-1;app_key=k-admob",
            "fb_ids": "fb_f=fb-int",
            "ironsrc_ids": "app_key=iron-key",
            "u3d2_ids": "u3d2_f=video;u3d2_v=rewardedVideo;app_key=1234",
            "vg5_ids": "vg5_f=INTER-1;vg5_v=REWARD-1;app_key=vg-app",
            "ad_build": "keyword=a,b;children=1"})";
        canvas = GameObject::Create("Canvas");
        canvas->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {360, 640}, {720, 1280});
        // Tap queues pointer input instead of calling a button's handler, so the scene needs an
        // event system to deliver it.
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        AdController::Get()->Init(canvas);  // connects to the online parameters
        conf.showBanner = conf.showInterstitial = conf.showVideo = conf.showRewardedVideo = true;
    }
    void TearDown() override {
        ResetEmulatedAdNetworks();
        MainSceneTest::TearDown();
    }
    // Replaces the whole file, so "{}" drops every override an earlier case wrote. Where the
    // networks have already been used, the tests call ResetEmulatedAdNetworks afterwards so that
    // the new answers apply.
    void Networks(const std::string& json) {
        std::ofstream(dataDir + "/device/adnetworks.json") << json;
    }

    // The caller owns the adapter. Its event callback holds a pointer to the fixture, so the
    // adapter must not outlive the test; as a local of the test body it does not.
    template <class T>
    std::unique_ptr<T> Start() {
        auto ad = std::make_unique<T>();
        ad->Init(canvas, &conf,
                 [this](AdBase*, AdBase::AdEvent e) { events.push_back(AdEventName(e)); });
        return ad;
    }
    Callback<> Reward() {
        return [this] { ++rewards; };
    }
    // Without a child name the page itself is the answer. With one, the child must also be active
    // in the hierarchy, so a hidden button counts as absent and a Tap on it fails.
    static GameObject* OnOverlay(const std::string& page, const std::string& child = "") {
        GameObject* root = platform::DeviceOverlay::FindPage(page);
        if (!root || child.empty()) return root;
        GameObject* o = root->Find(child);
        return o && o->ActiveInHierarchy() ? o : nullptr;
    }
    // Presses the middle of the object through its real place on the screen. A local rect at (-50,
    // -20) of 100 by 40 gives (0, 0), which is then taken to canvas and to screen coordinates. The
    // frames at the end let the press and the release be handled. A failed assertion leaves this
    // helper alone; the calling test runs on.
    void Tap(const std::string& page, const std::string& child) {
        GameObject* o = OnOverlay(page, child);
        ASSERT_NE(o, nullptr) << page << "/" << child;
        const engine::Transform& t = o->GetTransform();
        engine::Rect r = t.LocalRect();
        engine::Vec2 p =
            engine::Screen::CanvasToScreen(t.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2}));
        engine::Input::QueueDown(p);
        engine::Input::QueueUp(p);
        Frames(3);
    }
};

using Strings = std::vector<std::string>;

// The network answers every load with "no fill". AdMob and Facebook reload at once three times,
// so four failures reach the controller, and then stay quiet; the others raise nothing.
TEST_F(AdaptersTest, LoadFailuresAreRetriedThreeTimesByTheAdaptersThatKeepTheirOwnFlags) {
    Networks(
        R"({"admob":{"fill":false,"fail_message":"Test says no"},"fb":{"fill":false,"fail_message":"Test says no"},
                 "ironsrc":{"fill":false},"u3d":{"fill":false},"vungle":{"fill":false}})");
    // An empty events list with a null logLine stands for an adapter that must stay silent about
    // its failures.
    struct Case {
        const char* name;
        bool banner, interstitial;  // the show switches
        std::function<std::unique_ptr<AdBase>(AdaptersTest&)> start;
        Strings events;
        const char* logLine;  // written once per failure
    };
    // Four is the first request plus three reloads.
    const Strings fourBanner(4, "banner_failed"), fourInterstitial(4, "interstitial_failed");
    const Case cases[] = {
        {"admob banner", true, false, [](AdaptersTest& t) { return t.Start<AdAdmob>(); },
         fourBanner, "RequestBanner OnAdFailedToLoad error: Test says no"},
        {"admob interstitial", false, true, [](AdaptersTest& t) { return t.Start<AdAdmob>(); },
         fourInterstitial, "Admob interstitial OnAdFailedToLoad error: Test says no"},
        {"fb interstitial", true, true, [](AdaptersTest& t) { return t.Start<AdFacebook>(); },
         fourInterstitial,
         "AdSdk Facebook Interstitial ad failed to load with error: Test says no"},
        {"ironsrc", true, true, [](AdaptersTest& t) { return t.Start<AdIronSrc>(); }, {}, nullptr},
        {"u3d", true, true, [](AdaptersTest& t) { return t.Start<AdU3d>(); }, {}, nullptr},
        {"vungle", true, true, [](AdaptersTest& t) { return t.Start<AdVungle>(); }, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with fresh networks, an empty event list and its own log capture, so
        // the counts below belong to that case alone.
        ResetEmulatedAdNetworks();
        events.clear();
        conf.showBanner = c.banner;
        conf.showInterstitial = c.interstitial;
        engine::LogCapture log;
        std::unique_ptr<AdBase> ad = c.start(*this);
        // Failures arrive after about 1, 2, 3 and 4 seconds, so 3.5 seconds catches three of them.
        // The silent adapters expect min(3, 0), which is 0.
        Seconds(3.5);
        EXPECT_EQ(int(events.size()), std::min<int>(3, int(c.events.size())))
            << "one attempt a second";
        // Long enough for the fourth failure and for several more, should the adapter wrongly go
        // on retrying.
        Seconds(10);
        EXPECT_EQ(events, c.events) << "and nothing after the fourth failure";
        if (c.logLine) {
            EXPECT_EQ(log.Count(c.logLine), 4);
        }
        // Adding both counters lets one line serve every case, since at most one format fails in
        // each: 4 + 0, 0 + 4 or 0 + 0.
        EXPECT_EQ(ad->BannerFailedTimes() + ad->InterstitialFailedTimes(), int(c.events.size()));
        EXPECT_FALSE(ad->IsBannerLoaded());
        EXPECT_FALSE(ad->IsInterstitalLoaded());
        EXPECT_FALSE(ad->IsVideoLoaded());
    }
}

TEST_F(AdaptersTest, AdmobReloadsBeforeTellingOfAFailureAndAFillStartsTheCountAfresh) {
    Networks(R"({"admob":{"fill":false}})");
    auto ad = std::make_unique<AdAdmob>();
    // Holds the address of the interstitial object at the moment of each event. Comparing
    // neighbouring entries tells whether a new request was made before the event went out.
    std::vector<const void*> objectAtEvent;
    // Without the banner every recorded event comes from the interstitial.
    conf.showBanner = false;
    ad->Init(canvas, &conf,
             [&](AdBase*, AdBase::AdEvent) { objectAtEvent.push_back(ad->interstitial.get()); });
    const void* first = ad->interstitial.get();
    // Just past the first failure and well before the second, so exactly one event is expected.
    Seconds(1.1);
    ASSERT_EQ(objectAtEvent.size(), 1u);
    EXPECT_NE(objectAtEvent[0], first) << "the new request was made before the event went out";
    // The remaining three failures fall within these five seconds.
    Seconds(5);
    ASSERT_EQ(objectAtEvent.size(), 4u);
    EXPECT_EQ(objectAtEvent[3], objectAtEvent[2]) << "no reload after the fourth failure";

    Networks("{}");
    ResetEmulatedAdNetworks();  // the network now fills: the next request succeeds
    // The adapter has stopped retrying by now, so the request has to be made by hand. Its success
    // must also bring the failure count from 4 back to 0.
    ad->RequestInterstitial();
    Seconds(1.1);
    EXPECT_TRUE(ad->IsInterstitalLoaded());
    EXPECT_EQ(ad->InterstitialFailedTimes(), 0);
}

// Every network fills. Load, show the interstitial, click its body, close it, wait.
TEST_F(AdaptersTest, EachAdapterRaisesOnlyItsOwnEvents) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<AdBase>(AdaptersTest&)> start;
        const char* network;
        Strings events;
        bool loadedAfter;  // an interstitial ready again at the end
    };
    const Case cases[] = {
        {"admob",
         [](AdaptersTest& t) { return t.Start<AdAdmob>(); },
         "admob",
         {"banner_loaded", "interstitial_loaded", "interstitial_opened", "interstitial_closed",
          "interstitial_loaded"},
         true},
        // Facebook: only load events; the click loads the same ad object again.
        {"fb",
         [](AdaptersTest& t) { return t.Start<AdFacebook>(); },
         "fb",
         {"interstitial_loaded", "interstitial_loaded"},
         true},
        // These three tell the controller nothing; the SDK answers readiness.
        {"ironsrc", [](AdaptersTest& t) { return t.Start<AdIronSrc>(); }, "ironsrc", {}, false},
        {"u3d", [](AdaptersTest& t) { return t.Start<AdU3d>(); }, "u3d", {}, true},
        {"vungle", [](AdaptersTest& t) { return t.Start<AdVungle>(); }, "vungle", {}, true},
    };
    // All five adapters go through the same steps, so a difference in the events comes from the
    // adapter and not from the way it was driven.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEmulatedAdNetworks();
        events.clear();
        std::unique_ptr<AdBase> ad = c.start(*this);
        // Leaves time for the first load, which takes about a second.
        Seconds(1.5);
        ASSERT_TRUE(ad->IsInterstitalLoaded());
        ad->ShowInterstitial();
        ASSERT_NE(OnOverlay("TestAdInterstitial"), nullptr);
        EXPECT_EQ(OnOverlay("TestAdInterstitial", "AdNetwork")->GetComponent<engine::Text>()->text,
                  c.network);
        if (std::string(c.name) == "fb") {
            EXPECT_FALSE(ad->IsInterstitalLoaded()) << "shown once, until a click";
        }
        // The body is clicked before the ad is closed because Facebook loads again on the click.
        // That reload is the second "interstitial_loaded" in its list.
        Tap("TestAdInterstitial", "AdBody");
        Tap("TestAdInterstitial", "BtnAdClose");
        EXPECT_EQ(OnOverlay("TestAdInterstitial"), nullptr);
        // Time for a reload to finish: AdMob's after the close, Facebook's after the click.
        // IronSource is the one expected to have nothing ready at the end.
        Seconds(1.5);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(ad->IsInterstitalLoaded(), c.loadedAfter);
    }
}

TEST_F(AdaptersTest, AdmobBannerShowsAndHidesAtTheBottomWithTheBuildKeywords) {
    // With the interstitial off, the event list can be compared with the single banner event.
    conf.showInterstitial = false;
    auto ad = Start<AdAdmob>();
    // The "ad_build" parameter is "keyword=a,b;children=1": the keyword part is split at the
    // comma, and the children part adds no keyword.
    EXPECT_EQ(ad->CreateAdRequest().Keywords(), (Strings{"a", "b"}));
    Seconds(1.1);
    ASSERT_EQ(events, Strings{"banner_loaded"});
    EXPECT_EQ(ad->bannerView->AdUnitId(), "ban-1");
    EXPECT_EQ(ad->bannerView->LastKeywords(), (Strings{"a", "b"}));
    EXPECT_EQ(OnOverlay("TestAdBanner"), nullptr)
        << "a banner appears when the controller shows it";
    ad->ShowBanner();
    EXPECT_NE(OnOverlay("TestAdBanner"), nullptr);
    ad->HideBanner();
    EXPECT_EQ(OnOverlay("TestAdBanner"), nullptr);
}

TEST_F(AdaptersTest, FacebookWithoutAPlacementRequestsNothing) {
    // Replaces the ids written by SetUp. The short wait after it lets the change be picked up
    // before the adapter starts.
    std::ofstream(dataDir + "/device/online_params.json") << "{}";
    Seconds(0.1);
    engine::LogCapture log;
    auto ad = Start<AdFacebook>();
    // The text is matched letter for letter, so it has to keep the spelling the adapter logs.
    EXPECT_EQ(log.Count("AdSdk Facebook RequestBanner interstitail id = null"), 1);
    EXPECT_EQ(ad->interstitialAd, nullptr);
    ad->AddTestDevice("device-1");
    EXPECT_EQ(platform::fban::AdSettings::TestDevices(), Strings{"device-1"});
}

TEST_F(AdaptersTest, ProcessWideSdksAreStartedOnceAndIronSourceHearsThePause) {
    engine::LogCapture log;
    auto first = Start<AdU3d>();
    // Both adapters are alive at the same time; the second finds the SDK already running and says
    // so in the log.
    auto second = Start<AdU3d>();
    EXPECT_TRUE(log.Contains("AdSdk u3d2 the video ad network is already initialised"));
    auto iron = Start<AdIronSrc>();
    iron->OnPause(true);
    // The pause state is asked of the SDK's static agent, not of the adapter, which shows that the
    // call was really passed on.
    EXPECT_TRUE(platform::ironsrc::Agent::IsPaused());
    iron->OnPause(false);
    EXPECT_FALSE(platform::ironsrc::Agent::IsPaused());
}

// How a rewarded video ends on each video network, and what it pays.
TEST_F(AdaptersTest, OnlyAVideoWatchedToTheEndPays) {
    // The three endings differ in what the viewer does or the network answers; the way the video
    // is started is the same in all of them.
    enum class How { WatchAndClose, Skip, NetworkFails };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<AdBase>(AdaptersTest&)> start;
        How how;
        int rewards;
    };
    // These wrappers turn each concrete adapter into an AdBase pointer, so that one starter serves
    // three rows of the table.
    auto iron = [](AdaptersTest& t) { return std::unique_ptr<AdBase>(t.Start<AdIronSrc>()); };
    auto u3d = [](AdaptersTest& t) { return std::unique_ptr<AdBase>(t.Start<AdU3d>()); };
    auto vungle = [](AdaptersTest& t) { return std::unique_ptr<AdBase>(t.Start<AdVungle>()); };
    const Case cases[] = {
        {"ironsrc watched", iron, How::WatchAndClose, 1},
        {"ironsrc skipped", iron, How::Skip, 0},
        {"ironsrc failed", iron, How::NetworkFails, 0},
        {"u3d watched", u3d, How::WatchAndClose, 1},
        {"u3d skipped", u3d, How::Skip, 0},
        {"u3d failed", u3d, How::NetworkFails, 0},
        {"vungle watched", vungle, How::WatchAndClose, 1},
        {"vungle skipped", vungle, How::Skip, 0},
        {"vungle failed", vungle, How::NetworkFails, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Networks(
            c.how == How::NetworkFails
                ? R"({"ironsrc":{"video":"fail"},"u3d":{"video":"fail"},"vungle":{"video":"fail"}})"
                : "{}");
        ResetEmulatedAdNetworks();
        rewards = 0;
        engine::LogCapture log;
        std::unique_ptr<AdBase> ad = c.start(*this);
        Seconds(1.5);
        // Holds for the failing networks too: their video loads and then fails when it is to be
        // played.
        ASSERT_TRUE(ad->IsVideoLoaded());
        ad->ShowVideo(Reward());
        // A failed video never opens its page, so there is nothing to tap and a short wait is
        // enough.
        if (c.how == How::NetworkFails) {
            EXPECT_EQ(OnOverlay("TestAdVideo"), nullptr);
            Seconds(0.5);
        } else if (c.how == How::Skip) {
            // Two seconds is partway through; the watched branch waits 5.1 seconds before it
            // closes the page.
            Seconds(2);
            Tap("TestAdVideo", "BtnAdSkip");
        } else {
            Seconds(5.1);
            Tap("TestAdVideo", "BtnAdClose");
        }
        EXPECT_EQ(OnOverlay("TestAdVideo"), nullptr);
        // A reward may be paid a little after the page has gone. Waiting first catches a late one,
        // in the cases that expect 0 as well.
        Seconds(0.5);
        EXPECT_EQ(rewards, c.rewards);
        if (std::string(c.name) == "u3d skipped") {
            EXPECT_TRUE(log.Contains("AdSdk u3d2 video skipped: no reward"));
        }
    }
}

// A Vungle completed view used to call the last stored reward callback whatever was played.
TEST_F(AdaptersTest, VungleRewardsOnceAndOnlyForTheVideoItsShowVideoStarted) {
    engine::LogCapture log;
    // The same adapter serves all the views below, so a callback left over from one of them would
    // show up as an extra reward in a later one.
    auto ad = Start<AdVungle>();
    Seconds(1.5);
    EXPECT_TRUE(log.Contains("AdSdk vungle onInitializeEvent"));
    EXPECT_TRUE(log.Contains("AdSdk vungle ad state changed! placementID REWARD-1. Now: True"));
    // Assertions inside the lambda end the lambda and not the test.
    auto watchVideo = [&] {
        ASSERT_TRUE(ad->IsVideoLoaded());
        ad->ShowVideo(Reward());
        Seconds(5.1);
        Tap("TestAdVideo", "BtnAdClose");
        Seconds(1.5);  // the placement loads again by itself
    };
    // Started without a reward callback. The log below shows that the SDK still reports such a
    // view as finished, so that report alone must not pay.
    auto watchInterstitial = [&] {
        ASSERT_TRUE(ad->IsInterstitalLoaded());
        ad->ShowInterstitial();
        Tap("TestAdInterstitial", "BtnAdClose");
        Seconds(1.5);
    };
    watchVideo();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("AdSdk vungle videoFinish = true, placementID: REWARD-1"));
    watchInterstitial();
    EXPECT_TRUE(log.Contains("AdSdk vungle videoFinish = true, placementID: INTER-1"));
    EXPECT_EQ(rewards, 1) << "a completed interstitial view pays nothing";

    // A skipped video clears the callback too: a later completed view of anything pays nothing.
    ad->ShowVideo(Reward());
    Seconds(1);
    Tap("TestAdVideo", "BtnAdSkip");
    Seconds(1.5);
    // This view finishes after the skip. Had the skipped video's callback been kept, rewards would
    // become 2 here.
    watchInterstitial();
    EXPECT_EQ(rewards, 1);

    // A skip must not block later rewards: the next full view pays once more, which makes two in
    // all.
    watchVideo();
    EXPECT_EQ(rewards, 2);
}

}  // namespace
