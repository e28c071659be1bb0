// The mediation controller: draws, banners, pacing, videos and the menu-switch video, with
// providers that answer the contract from plain flags, so each case shows what the controller
// itself decides.
#include "ads/ad_sdk.h"

#include <map>

#include "core/game_save_data.h"
#include "engine/event_bus.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "support/store_fixture.h"

namespace {

// Nothing is ready until a flag is set, and a show only counts itself. The tests can therefore
// tell what the controller asked for without any network behaviour in between.
struct FlagAd : AdBase {
    std::string name;
    bool banner = false, interstitial = false, video = false;
    bool completes = true;  // a shown video is watched to the end
    int bannerShows = 0, bannerHides = 0, interstitialShows = 0, videoShows = 0;
    std::vector<double> interstitialAt;  // game time of each interstitial show

    std::string ToString() override { return name; }
    bool IsBannerLoaded() override { return banner; }
    bool IsInterstitalLoaded() override { return interstitial; }
    bool IsVideoLoaded() override { return video; }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    void ShowInterstitial() override {
        ++interstitialShows;
        // The moment of each show, from which the delay test works out how long the controller
        // waited.
        interstitialAt.push_back(engine::Time::time);
    }
    void ShowVideo(Callback<> callback) override {
        ++videoShows;
        // A watched video reports back inside the call; a skipped one does not report at all,
        // which is how the controller learns that no reward is due.
        if (completes && callback) callback();
    }
};

struct AdSdkTest : StoreTest {
    AdSdk* ads = nullptr;
    int gifts = 0;  // coins published on "GET_GIFTS"
    int listener = 0;

    void SetUp() override {
        // The base fixture has to be up before the controller is asked for.
        StoreTest::SetUp();
        ads = AdSdk::Instance();
        // The configuration is set by hand and marked as initialised, so the tests need no online
        // parameters and no polling.
        ads->adConfg = std::make_shared<AdConfig>();
        ads->adConfg->isInit = true;
        listener =
            engine::EventBus::Get().AddListener<int>("GET_GIFTS", [this](int n) { gifts += n; });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be removed while the fixture still
        // exists.
        engine::EventBus::Get().RemoveListener("GET_GIFTS", listener);
        StoreTest::TearDown();
    }
    // Looks the configuration up through ads at each call, so it follows the new controller after
    // a relaunch. It must not be called while adConfg is empty.
    AdConfig& Conf() { return *ads->adConfg; }
    // The weights are for banner, interstitial and video, in that order. The provider starts ready
    // for all three, and tests switch off what they don't want. The returned reference ends when
    // the controller's list is cleared.
    FlagAd& Add(const std::string& name, int b, int i, int v) {
        auto ad = std::make_unique<FlagAd>();
        ad->name = name;
        ad->priorityBanner = b, ad->priorityInterstitial = i, ad->priorityVideo = v;
        ad->banner = ad->interstitial = ad->video = true;
        FlagAd& ref = *ad;
        ads->adList.push_back(std::move(ad));
        return ref;
    }
};

// Share of 2000 draws won by each provider, over ten seeds.
std::map<std::string, int> Shares(AdSdk& ads, AdSdk::AdKind kind) {
    std::map<std::string, int> wins;
    for (int seed = 1; seed <= 10; ++seed) {
        // Fixed seeds make the counts repeatable: ten seeds of 200 draws each give 2000.
        engine::Random::Seed(seed);
        for (int i = 0; i < 200; ++i) {
            AdBase* ad = ads.SelectAd(kind);
            // A draw without a winner is counted under "none", so the counts still add up to 2000.
            ++wins[ad ? ad->ToString() : "none"];
        }
    }
    return wins;
}

TEST_F(AdSdkTest, WeightedDrawsFollowTheWeightsOfReadyProvidersOnly) {
    // Thousands of draws follow, and each writes a line per provider.
    engine::Log::SetStderr(false);
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> weightReady;    // per provider a, b, c
        std::map<std::string, std::pair<int, int>> wins;  // name -> [low, high] of 2000
    };
    // The ranges lie around the expected share: 60 / 40 means 1200 and 800 of 2000, with 70
    // allowed either way. Rows with a single possible winner, or none, must give exactly 2000. In
    // the last row the weights add up to 4000000000, above what a 32-bit int can hold, and the
    // split must still be near 1000 each.
    for (const Case& c : std::vector<Case>{
             {"60 / 40", {{60, true}, {40, true}}, {{"a", {1130, 1270}}, {"b", {730, 870}}}},
             {"weight 0 never wins", {{0, true}, {5, true}}, {{"b", {2000, 2000}}}},
             {"all zero: nothing", {{0, true}, {0, true}}, {{"none", {2000, 2000}}}},
             {"not ready never wins", {{90, false}, {10, true}}, {{"b", {2000, 2000}}}},
             {"nothing ready", {{50, false}}, {{"none", {2000, 2000}}}},
             {"negative counts as 0", {{-50, true}, {10, true}}, {{"b", {2000, 2000}}}},
             {"huge weights do not wrap",
              {{2000000000, true}, {2000000000, true}},
              {{"a", {900, 1100}}}},
         }) {
        ads->adList.clear();
        const char* names[] = {"a", "b", "c"};
        for (size_t i = 0; i < c.weightReady.size(); ++i) {
            FlagAd& ad = Add(names[i], c.weightReady[i].first, 0, 0);
            ad.banner = c.weightReady[i].second;
        }
        std::map<std::string, int> wins = Shares(*ads, AdSdk::AdKind::Banner);
        // A provider without a win is missing from the map; indexing it gives 0, which is then
        // held against the range.
        for (auto& [name, range] : c.wins) {
            EXPECT_GE(wins[name], range.first) << c.what << ": " << name;
            EXPECT_LE(wins[name], range.second) << c.what << ": " << name;
        }
    }
    // Each kind reads its own readiness and weight.
    ads->adList.clear();
    // Each provider has weight for just one kind. A draw that read another kind's weight would
    // name the wrong winner.
    FlagAd& a = Add("a", 1, 0, 0);
    FlagAd& b = Add("b", 0, 1, 0);
    Add("c", 0, 0, 1);
    a.video = false;
    b.banner = false;
    EXPECT_EQ(Shares(*ads, AdSdk::AdKind::Banner)["a"], 2000);
    EXPECT_EQ(Shares(*ads, AdSdk::AdKind::Interstitial)["b"], 2000);
    EXPECT_EQ(Shares(*ads, AdSdk::AdKind::Video)["c"], 2000);
    // Slot 2 is the video record, and its total of 1 is c's weight alone.
    EXPECT_EQ(ads->lastDraw[2].chosen, "c");
    EXPECT_EQ(ads->lastDraw[2].total, 1);
}

TEST_F(AdSdkTest, DrawLinesNameEveryProviderWithItsRunningTotal) {
    engine::LogCapture log;
    FlagAd& a = Add("admob", 60, 7, 0);
    Add("own", 40, 3, 0);
    // Only the banner is switched off. In the banner draw admob's 60 therefore adds nothing and
    // the total runs 0, then 40; in the interstitial draw it still adds its 7, so the total runs
    // 7, then 10.
    a.banner = false;
    ads->SelectAd(AdSdk::AdKind::Banner);
    ads->SelectAd(AdSdk::AdKind::Interstitial);
    EXPECT_TRUE(log.Contains("AdSdk ad = admob, IsBannerLoaded = False, priority = 60, total = 0"));
    EXPECT_TRUE(log.Contains("AdSdk ad = own, IsBannerLoaded = True, priority = 40, total = 40"));
    EXPECT_TRUE(log.Contains(
        "AdSdk ad = own, IsInterstitalLoaded = True, InterstitalPriority = 3, total = 10"));
}

// Follows one controller through a chain of requests and events, each step starting from the
// banner the last one left. The readiness flags and weights are changed along the way so that each
// draw has one possible winner, which makes the result independent of the random numbers.
TEST_F(AdSdkTest, BannersShowOnlyWhenWantedAndRefreshOnlyOnANewProvider) {
    engine::LogCapture log;
    FlagAd& a = Add("a", 10, 0, 0);
    ads->ShowBanner();
    EXPECT_EQ(a.bannerShows, 0) << "banner_on is off";
    Conf().showBanner = true;
    ads->ShowBanner();
    EXPECT_EQ(a.bannerShows, 1);
    EXPECT_EQ(ads->currentBanner.Get(), &a);
    ads->ShowBanner();
    EXPECT_EQ(a.bannerShows, 1) << "the same provider drawn again: nothing changes";
    // The line is written when the banner changes. One line after three requests means that
    // neither the refused request nor the repeated draw reached that point.
    EXPECT_EQ(log.Count("AdSdk Refresh banner hide current banner"), 1);

    // An opened interstitial hides the banner, its close draws one again; a new provider
    // replaces the old one.
    ads->OnAdEvent(&a, AdBase::AdEvent::interstitial_opened);
    EXPECT_EQ(a.bannerHides, 1);
    // Once hidden there is no current banner, so the draw on closing may put one up again, even
    // from the same provider.
    EXPECT_FALSE(ads->currentBanner);
    // With a not ready, b is the only one the next draw can choose.
    a.banner = false;
    FlagAd& b = Add("b", 10, 0, 0);
    ads->OnAdEvent(&a, AdBase::AdEvent::interstitial_closed);
    EXPECT_EQ(ads->currentBanner.Get(), &b);
    a.banner = true;
    // Turns the draw round: a is ready again and b weighs nothing. The old banner must be hidden
    // when the new one takes its place, or two would be on screen.
    b.priorityBanner = 0;
    ads->ShowBanner();
    EXPECT_EQ(b.bannerHides, 1);
    EXPECT_EQ(ads->currentBanner.Get(), &a);
    // A loaded banner shows only while none is on screen; failures change nothing.
    ads->OnAdEvent(&b, AdBase::AdEvent::banner_loaded);
    ads->OnAdEvent(&b, AdBase::AdEvent::banner_failed);
    EXPECT_EQ(ads->currentBanner.Get(), &a);
    ads->HideBanner();
    // The event comes from a provider whose load finished, but it starts an ordinary draw that
    // goes by the weights.
    ads->OnAdEvent(&a, AdBase::AdEvent::banner_loaded);
    EXPECT_EQ(ads->currentBanner.Get(), &a);
    // The more-games screen keeps banners away.
    ads->HideBanner();
    ads->SetUIMoreState(true);
    ads->ShowBanner();
    EXPECT_FALSE(ads->currentBanner);
}

TEST_F(AdSdkTest, InterstitialsFollowTheCountAndWaitTheRandomDelay) {
    FlagAd& a = Add("a", 0, 10, 0);
    struct Case {
        int times;
        int games;
        bool shows;
    };
    for (const Case& c : std::vector<Case>{{3, 3, true},
                                           {3, 6, true},
                                           {3, 4, false},
                                           {3, 0, true},
                                           {0, 3, false},
                                           {-2, 4, false},
                                           {1, 7, true}}) {
        Conf().showInterval = c.times;
        // The show count is never reset between rows, so each row looks at its own increase.
        int before = a.interstitialShows;
        ads->ShowSmartInterstitial(c.games);
        // Even a due interstitial shows a frame later; checked at once, every row would look like
        // a refusal.
        Frames(2);
        EXPECT_EQ(a.interstitialShows - before, c.shows ? 1 : 0)
            << "times " << c.times << ", games " << c.games;
    }

    // delay 0 and 1: one frame later, never in the same call.
    for (int delay : {0, 1}) {
        Conf().delay = delay;
        a.interstitialAt.clear();
        // Taken right before the request, so the difference to the recorded show time is the wait
        // alone.
        double asked = engine::Time::time;
        ads->ShowInterstitial();
        EXPECT_TRUE(a.interstitialAt.empty());
        Frames(1);
        ASSERT_EQ(a.interstitialAt.size(), 1u) << "delay " << delay;
        // One frame lasts a sixtieth of a second here.
        EXPECT_NEAR(a.interstitialAt[0] - asked, 1 / 60.0, 1e-6);
    }
    // delay 3: a whole number of seconds from 0 to 2, each of them drawn; two pending shows each
    // keep their own wait.
    Conf().delay = 3;
    std::map<int, int> waits;
    // Two shows in each of 30 rounds give 60 random waits, enough for 0, 1 and 2 all to turn up.
    for (int i = 0; i < 30; ++i) {
        a.interstitialAt.clear();
        double asked = engine::Time::time;
        ads->ShowInterstitial();
        ads->ShowInterstitial();
        // 182 frames are just over three seconds, longer than the longest wait of two, so both
        // shows have happened by the check.
        Frames(3 * 60 + 2);
        ASSERT_EQ(a.interstitialAt.size(), 2u);
        // The wait is cut down to whole seconds. The added 0.01 keeps a wait that rounding left
        // slightly under a whole second from falling into the one below.
        for (double at : a.interstitialAt) ++waits[static_cast<int>(at - asked + 0.01)];
    }
    // Must come before the lookups that follow, because indexing the map adds a missing key and
    // would change its size. With 0 and 2 present and 3 absent, the remaining key is 1.
    EXPECT_EQ(waits.size(), 3u);
    EXPECT_GT(waits[0], 0);
    EXPECT_GT(waits[2], 0);
    EXPECT_EQ(waits.count(3), 0u);
}

TEST_F(AdSdkTest, RewardedVideosAreCappedPerRunAndACompletedOnePaysFive) {
    struct Case {
        int cap;
        int allowed;
    };
    // The allowed number is one more than the cap, as the check compares the videos shown before
    // this one: cap 0 lets one through, cap 2 lets three through.
    for (const Case& c : std::vector<Case>{{0, 1}, {2, 3}}) {
        ads->adList.clear();
        // The count lasts for the whole run, so each row has to start it again.
        ads->PopVideoTimes = 0;
        gifts = 0;
        Conf().showRewardedVideo = true;
        Conf().showVideoTimes = c.cap;
        FlagAd& v = Add("v", 0, 0, 10);
        // Five attempts go beyond both limits, so the last ones are refused by the cap.
        for (int i = 0; i < 5; ++i) ads->ShowRewardedVideo();
        EXPECT_EQ(v.videoShows, c.allowed) << "cap " << c.cap;
        EXPECT_EQ(gifts, 5 * c.allowed);
        EXPECT_FALSE(ads->canWatchVideo());
        // The refused attempts leave the last drawn provider in place.
        EXPECT_EQ(ads->GetCurrentVideo(), &v);
    }
    // A skipped video counts against the cap but pays nothing; none ready counts nothing;
    // "rewardedvideo_on" off shows none.
    ads->adList.clear();
    ads->PopVideoTimes = 0;
    gifts = 0;
    Conf().showVideoTimes = 5;
    FlagAd& v = Add("v", 0, 0, 10);
    v.completes = false;
    ads->ShowRewardedVideo();
    // The video counts when it is shown, not when it is finished.
    EXPECT_EQ(ads->PopVideoTimes, 1);
    EXPECT_EQ(gifts, 0);
    // With no video ready the draw gives nothing, and the attempt must not use up a part of the
    // cap.
    v.video = false;
    ads->ShowRewardedVideo();
    EXPECT_EQ(ads->PopVideoTimes, 1);
    v.video = true;
    Conf().showRewardedVideo = false;
    ads->ShowRewardedVideo();
    EXPECT_EQ(v.videoShows, 1);
}

// A network may keep the reward callback and call it much later. This checks that the callback can
// outlive the controller: it has to notice that its owner is gone and do nothing.
TEST_F(AdSdkTest, RewardArrivingAfterTheControllerIsGoneIsDropped) {
    Conf().showRewardedVideo = true;
    Callback<> kept;
    struct KeepAd : FlagAd {
        Callback<>* out = nullptr;
        // Stores the callback outside the provider instead of calling it, because the provider
        // goes away with the controller.
        void ShowVideo(Callback<> callback) override { *out = callback; }
    };
    auto ad = std::make_unique<KeepAd>();
    ad->name = "late", ad->video = true, ad->priorityVideo = 1, ad->out = &kept;
    ads->adList.push_back(std::move(ad));
    ads->ShowRewardedVideo();
    // An empty callback would mean the video was never started, and the rest would prove nothing.
    ASSERT_TRUE(kept);
    engine::Destroy(ads->gameObject());
    // Runs a frame so that the destruction has taken place before the late answer. From here on
    // ads must not be used.
    Frames(1);
    kept();  // the network answers late: nothing runs, nothing is paid
    EXPECT_EQ(gifts, 0);
}

// The menu-switch video on a clock the test drives, whole minutes from 10:00.
struct MenuVideoTest : AdSdkTest {
    AdSdk::LocalTime base = std::chrono::system_clock::from_time_t(1798099200);  // a whole minute
    AdSdk::LocalTime now = base;
    FlagAd* video = nullptr;

    void SetUp() override {
        AdSdkTest::SetUp();
        // The controller asks this function for the time, so moving now is enough to let minutes
        // pass. No frames have to run.
        ads->localClock = [this] { return now; };
        // The menu video needs both switches: one opens the menu path, the other lets the video
        // itself start.
        Conf().showVideo = Conf().showRewardedVideo = true;
        // High enough that the cap does not decide a case unless a test lowers it.
        Conf().showVideoTimes = 100;
        video = &Add("v", 0, 0, 10);
    }
    void At(int minute) { now = base + std::chrono::minutes(minute); }
    void StampLastVideoAt(int minute) {
        // Writes the stamp in the controller's own format and under its own key, as if a video had
        // played at that minute.
        SaveStore().Save("lastDT", AdSdk::FormatLocalTime(base + std::chrono::minutes(minute)));
    }
};

// Two waits must both be over, and they are compared differently: the time in the background has
// to be at least the interval, the time since the last video has to be more than it.
TEST_F(MenuVideoTest, ResumeLooksForAVideoAfterTheIntervalInTheBackground) {
    struct Case {
        int menu;
        int pausedAt, resumedAt;
        int lastVideoAt;
        bool plays;
    };
    for (const Case& c : std::vector<Case>{
             {5, 0, 5, -10, true},   // 5 >= 5 in the background, 15 > 5 since the last video
             {5, 0, 4, -10, false},  // back too soon
             {5, 0, 5, 1, false},    // the last video only 4 minutes ago
             {5, 0, 5, 0, false},    // exactly 5 since the last video: not more
             {0, 0, 0, 0, false},    // interval 0: the same minute is not "more than 0"
             {0, 0, 1, 0, true},
         }) {
        int before = video->videoShows;
        // A row that plays a video writes a new stamp, so each row puts its own in place first.
        StampLastVideoAt(c.lastVideoAt);
        Conf().menuVideoInterval = c.menu;
        // The clock must be moved before the call, since the time of pausing is what the resume is
        // measured against.
        At(c.pausedAt);
        ads->OnPause();
        At(c.resumedAt);
        ads->OnResume();
        EXPECT_EQ(video->videoShows - before, c.plays ? 1 : 0)
            << "menu " << c.menu << ", paused " << c.pausedAt << ", resumed " << c.resumedAt
            << ", last " << c.lastVideoAt;
    }
}

// With an interval of 10 the video at minute 0 blocks minute 9 and lets minute 11 through. Minute
// 11 becomes the new stamp, so after the restart minute 16 is 5 minutes later and refused, while
// minute 22 is 11 minutes later and plays.
TEST_F(MenuVideoTest, DialogShowsPlayAVideoOncePerIntervalAcrossRestarts) {
    Conf().menuVideoInterval = 10;
    At(0);
    ads->ShowSwitchMenuVideo();
    EXPECT_EQ(video->videoShows, 1) << "no video yet in any run";
    std::string stamp = Stored("lastDT");
    At(9);
    ads->ShowSwitchMenuVideo();
    EXPECT_EQ(video->videoShows, 1);
    At(11);
    ads->ShowSwitchMenuVideo();
    EXPECT_EQ(video->videoShows, 2);
    // A played video must move the stamp, or the next wait would be counted from the first one.
    EXPECT_NE(Stored("lastDT"), stamp);

    // A new run reads the stamp back: 5 minutes later is too soon.
    stamp = Stored("lastDT");
    Relaunch();
    // The old controller and its provider belong to the previous run. What SetUp gave them, the
    // configuration, the clock and the provider, has to be given again; only the saved stamp
    // carries over.
    ads = AdSdk::Instance();
    ads->adConfg = std::make_shared<AdConfig>();
    ads->adConfg->isInit = true;
    Conf().showVideo = Conf().showRewardedVideo = true;
    Conf().menuVideoInterval = 10;
    ads->localClock = [this] { return now; };
    video = &Add("v", 0, 0, 10);
    At(16);
    ads->ShowSwitchMenuVideo();
    // This counter belongs to the new provider, so it starts from zero again.
    EXPECT_EQ(video->videoShows, 0);
    At(22);
    ads->ShowSwitchMenuVideo();
    EXPECT_EQ(video->videoShows, 1);
}

TEST_F(MenuVideoTest, SwitchesAndReadinessGateTheMenuVideo) {
    Conf().menuVideoInterval = 0;
    // "video_menu" absent: every show with a ready video plays one, until the cap.
    Conf().showVideoTimes = 2;
    // Each step moves on a minute because with interval 0 a second show in the same minute is
    // still refused. With cap 2, three of the five attempts play.
    for (int minute = 1; minute <= 5; ++minute) {
        At(minute);
        ads->ShowSwitchMenuVideo();
    }
    EXPECT_EQ(video->videoShows, 3);
    // "rewardedvideo_on" off: the stamp is still taken, no video starts.
    ads->PopVideoTimes = 0;
    // The video count was just put back to zero, so the cap cannot be what stops the video here.
    Conf().showRewardedVideo = false;
    At(30);
    ads->ShowSwitchMenuVideo();
    EXPECT_EQ(video->videoShows, 3);
    // The saved text carries the quotes of a JSON string, which have to be added for the
    // comparison.
    EXPECT_EQ(Stored("lastDT"), "\"" + AdSdk::FormatLocalTime(now) + "\"");
    // "video_on" off, or no video ready: nothing, not even a stamp.
    Conf().showRewardedVideo = true;
    // Each pass closes one gate and leaves the other open: first the switch is off with a video
    // ready, then the switch is on with none ready.
    for (bool videoOn : {false, true}) {
        Conf().showVideo = videoOn;
        video->video = !videoOn;
        At(40 + videoOn);
        ads->ShowSwitchMenuVideo();
        EXPECT_EQ(video->videoShows, 3);
        // Still minute 30, although the attempts came at 40 and 41.
        EXPECT_EQ(Stored("lastDT"),
                  "\"" + AdSdk::FormatLocalTime(base + std::chrono::minutes(30)) + "\"");
    }
    // A stamp that cannot be read back counts as none.
    engine::Prefs()->SetString("lastDT", "\"not a time\"");
    video->video = true;
    // The time held in memory is put back to its lowest value as well, so that only the unreadable
    // stamp is left to judge by.
    ads->lastDT = AdSdk::LocalTime::min();
    At(50);
    ads->ShowSwitchMenuVideo();
    EXPECT_EQ(video->videoShows, 4);
}

TEST_F(AdSdkTest, WithoutConfigurationEveryRequestReturnsAtOnce) {
    // The provider added next is ready and has weight for every kind, so the missing configuration
    // is the only reason for refusing.
    ads->adConfg.reset();
    FlagAd& a = Add("a", 10, 10, 10);
    ads->ShowBanner();
    ads->ShowInterstitial();
    ads->ShowSmartInterstitial(0);
    ads->ShowRewardedVideo();
    ads->ShowSwitchMenuVideo();
    ads->OnResume();
    // An interstitial would come a frame late, so the counts are read only after that frame has
    // passed.
    Frames(2);
    EXPECT_EQ(a.bannerShows + a.interstitialShows + a.videoShows, 0);
    EXPECT_FALSE(ads->IsAdConfInited());
    EXPECT_FALSE(ads->IsShowProvider("a"));
}

TEST_F(AdSdkTest, DebugFunctionWritesEveryProvidersReadiness) {
    engine::LogCapture log;
    // All weights are zero, which would keep it from winning a draw, but the listing must still
    // show it.
    FlagAd& a = Add("admob", 0, 0, 0);
    a.video = false;
    ads->DebugFunction();
    EXPECT_TRUE(
        log.Contains("AdSdk ad = admob, IsInterstitalLoaded = True, IsVideoLoaded = False, "
                     "IsBannerLoaded = True"));
}

}  // namespace
