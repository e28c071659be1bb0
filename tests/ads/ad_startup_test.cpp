// Start-up of the ad layer on the emulated device: the configuration wait, the reminders, the
// filter check against a real server on loopback, and the providers it unlocks, 0.1 s apart.
#include <fstream>

#include "ads/ad_sdk.h"
#include "engine/log.h"
#include "support/loopback_server.h"
#include "support/main_scene_fixture.h"

namespace {

// Writes an online parameter file, starts AdSdk on a new canvas object and steps game frames while
// a loopback HTTP server plays the filter check. The path under test runs from the parameter text
// through the parse and the reminders to the check request, whose answer decides whether the
// listed providers are created. The parameters and the server's reply must be in place before
// Start. The handler runs on the server's side while the test reads along, so reqMutex guards the
// requests, the answer and the status.
struct AdStartupTest : MainSceneTest {
    LoopbackServer server;
    std::vector<std::string> reqs;  // the "req" value of every check request
    std::mutex reqMutex;
    std::string answer = "0";
    int status = 200;

    void SetUp() override {
        MainSceneTest::SetUp();
        server.server.Get("/check", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(reqMutex);
            reqs.push_back(req.get_param_value("req"));
            res.status = status;
            res.set_content(answer, "text/plain");
        });
        server.server.set_keep_alive_max_count(1);  // no idle connection holds up the stop
        server.Start();
    }
    void Params(const std::string& json) {
        std::ofstream(dataDir + "/device/online_params.json") << json;
    }
    // The filter goes into the JSON text unescaped, so it must hold no quote and no backslash.
    std::string Provider(const std::string& ipFilter) {
        return R"({"ad_provider":"admob=1;zzz=1;vg=1","ad_opts":"banner_on=1","ip_filter":")" +
               ipFilter + "\"}";
    }
    AdSdk& Start() {
        AdSdk* ads = AdSdk::Instance();
        ads->Init(engine::GameObject::Create("Canvas"));
        return *ads;
    }
    int Requests() {
        std::lock_guard lock(reqMutex);
        return static_cast<int>(reqs.size());
    }
};

TEST_F(AdStartupTest, AZeroFromTheCheckServerCreatesTheProvidersOneEveryTenthOfASecond) {
    engine::LogCapture log;
    Params(Provider("exe=1;check=" + server.Url("/check")));
    AdSdk& ads = Start();
    EXPECT_EQ(ads.filterState, AdSdk::FilterState::NotAsked);
    // At 60 frames a second this stops one frame short of the parse.
    Frames(59);
    EXPECT_FALSE(ads.IsAdConfInited()) << "the first parse comes one second after Init";
    ASSERT_TRUE(FramesUntil([&] { return ads.filterState == AdSdk::FilterState::Answered; }));
    EXPECT_TRUE(ads.remindersSet) << "the reminders are set before the check";
    EXPECT_EQ(ads.remindersScheduled, (std::vector<int>{24, 72, 120}));
    {
        std::lock_guard lock(reqMutex);
        EXPECT_EQ(reqs, std::vector<std::string>{"com.torvane.volley"});
    }
    EXPECT_TRUE(log.Contains("DelayInitAdConf chekcUrl resp: 0"));

    // One key now, the next after 0.1 s of game time, an unknown key taking its turn too.
    std::vector<int> createdAt;  // frame of each "InitAds" line
    // The log is read before the frame is stepped, so a line already there when the answer was
    // seen counts as frame 0. The inner loop records two lines of one frame separately, which then
    // shows as a gap of 0 instead of about 6.
    for (int frame = 0; frame < 30; ++frame) {
        while (static_cast<int>(createdAt.size()) < log.Count("AdSdk InitAds ad = "))
            createdAt.push_back(frame);
        Frames(1);
    }
    ASSERT_EQ(createdAt.size(), 3u);
    EXPECT_EQ(createdAt[0], 0);
    EXPECT_NEAR(createdAt[1] - createdAt[0], 6, 1);
    EXPECT_NEAR(createdAt[2] - createdAt[1], 6, 1);
    ASSERT_EQ(ads.adList.size(), 2u);
    EXPECT_EQ(ads.adList[0]->ToString(), "admob");
    EXPECT_EQ(ads.adList[1]->ToString(), "vg5");
    EXPECT_FALSE(ads.showSelfAd);
    // The question is about the parameter's keys, not the created providers: zzz is switched on
    // there but has no entry in adList.
    EXPECT_TRUE(ads.IsShowProvider("zzz"));
}

TEST_F(AdStartupTest, SelfAdsAloneMakeOneProviderAndNoNetwork) {
    engine::Log::SetStderr(false);
    Params(R"({"ad_provider":"own=1","ip_filter":"check=)" + server.Url("/check") + "\"}");
    AdSdk& ads = Start();
    ASSERT_TRUE(FramesUntil([&] { return !ads.adList.empty(); }));
    // Another 0.2 s gives a second provider two turns to appear, so the count of one below means
    // something.
    Frames(12);
    ASSERT_EQ(ads.adList.size(), 1u);
    EXPECT_EQ(ads.adList[0]->ToString(), "own");
    EXPECT_TRUE(ads.showSelfAd);
    EXPECT_TRUE(ads.IsShowProvider("own"));
}

TEST_F(AdStartupTest, AnythingButZeroOrNoCheckLeavesTheAdsOff) {
    engine::Log::SetStderr(false);
    struct Case {
        std::string filter;
        std::string answer;
        int status;
        int requests;
        const char* state;
    };
    // Only the exact text 0 with a good status opens the ads; "zero" is answered but refused.
    // Switching the filter off does not open them either: exe=0 makes no request and creates no
    // provider.
    std::vector<Case> cases = {
        {"exe=1;check=" + server.Url("/check"), "1", 200, 1, "answered"},
        {"exe=1;check=" + server.Url("/check"), "zero", 200, 1, "answered"},
        {"exe=1;check=" + server.Url("/check"), "0", 404, 1,
         "waiting"},  // an error status: no callback
        {"check=" + server.Url("/check") + ";exe=0", "0", 200, 0, "not asked"},
        {"exe=1", "0", 200, 0, "not asked"},
        {"", "0", 200, 0, "not asked"},
    };
    for (const Case& c : cases) {
        Relaunch();
        {
            // The lock ends with this block because Requests() and the handler take the same
            // mutex, which is not recursive.
            std::lock_guard lock(reqMutex);
            reqs.clear();
            answer = c.answer;
            status = c.status;
        }
        Params(Provider(c.filter));
        AdSdk& ads = Start();
        ASSERT_TRUE(FramesUntil([&] { return ads.IsAdConfInited() && Requests() >= c.requests; }));
        // A request counted by the server has not yet been answered in the game, hence this second
        // wait. Its result is ignored, since the 404 row stays at waiting and runs out the full
        // second.
        FramesUntil([&] { return ads.filterState == AdSdk::FilterState::Answered; },
                    c.requests ? 1.0 : 0.05);
        // Half a second is room for five provider turns, so ads started by mistake would show up
        // in adList.
        Frames(30);
        EXPECT_EQ(Requests(), c.requests) << c.filter << " / " << c.answer;
        EXPECT_TRUE(ads.adList.empty()) << c.filter << " / " << c.answer;
        EXPECT_TRUE(ads.remindersSet);
        const char* state = ads.filterState == AdSdk::FilterState::Answered  ? "answered"
                            : ads.filterState == AdSdk::FilterState::Waiting ? "waiting"
                                                                             : "not asked";
        EXPECT_STREQ(state, c.state) << c.filter << " / " << c.answer;
    }
}

}  // namespace
