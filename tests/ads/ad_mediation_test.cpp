// The mediation on its own, with a configuration and providers handed in: what the draw takes
// part in, the interstitial pacing, the video cap and what a watched video pays.
#include "ads/ad_mediation.h"

#include "engine/event_bus.h"
#include "engine/random.h"
#include "support/engine_fixture.h"

namespace {

// Ready for everything by default, so in most tests the weights alone decide who is drawn. Its
// video finishes inside ShowVideo, which means a reward is paid before the mediation's call
// returns.
struct ReadyAd : AdBase {
    std::string name;
    bool banner = true, interstitial = true, video = true;
    int bannerShows = 0, videoShows = 0;
    std::string ToString() override { return name; }
    bool IsBannerLoaded() override { return banner; }
    bool IsInterstitalLoaded() override { return interstitial; }
    bool IsVideoLoaded() override { return video; }
    void ShowBanner() override { ++bannerShows; }
    void ShowVideo(Callback<> callback) override {
        ++videoShows;
        if (callback) callback();
    }
};

struct AdMediationTest : EngineTest {
    // Declared before the mediation because it is passed to its constructor. Tests change the
    // settings through this pointer after construction, and resetting it leaves the mediation
    // without a configuration.
    std::shared_ptr<AdConfig> conf = std::make_shared<AdConfig>();
    bool blocked = false;
    // The lambda reads the flag each time it is called, so a test can block and unblock banners
    // without building a new mediation.
    AdMediation mediation{conf, [this] { return blocked; }};

    ReadyAd& Add(const std::string& name, int b, int i, int v) {
        auto ad = std::make_unique<ReadyAd>();
        ad->name = name;
        ad->priorityBanner = b, ad->priorityInterstitial = i, ad->priorityVideo = v;
        // Taken before the move. The provider itself stays where it is on the heap, so the
        // reference holds while the list grows, until the provider is removed from it.
        ReadyAd& ref = *ad;
        mediation.providers.push_back(std::move(ad));
        return ref;
    }
};

// A provider adds its weight to the total if it is ready and the weight is above zero. For
// interstitials a's -9 adds 0 and b's 3 gives 3; adding the raw numbers would give -6 and nothing
// to draw from.
TEST_F(AdMediationTest, TheDrawTotalCountsReadyProvidersAndNoNegativeWeight) {
    struct Case {
        const char* what;
        AdMediation::AdKind kind;
        long long total;
        const char* chosen;  // "" when nothing can win
    };
    ReadyAd& a = Add("a", 4, -9, 0);
    Add("b", 0, 3, 6);
    a.video = false;
    engine::Random::Seed(3);
    for (const Case& c : std::vector<Case>{
             {"banner: only a weighs", AdMediation::AdKind::Banner, 4, "a"},
             {"interstitial: a's -9 takes no share", AdMediation::AdKind::Interstitial, 3, "b"},
             {"video: a is not ready", AdMediation::AdKind::Video, 6, "b"},
         }) {
        AdBase* drawn = mediation.SelectAd(c.kind);
        // The record slots are indexed by the numeric value of the kind, so each kind keeps its
        // own last draw.
        const AdMediation::DrawRecord& record = mediation.lastDraw[static_cast<int>(c.kind)];
        EXPECT_TRUE(record.made) << c.what;
        EXPECT_EQ(record.total, c.total) << c.what;
        EXPECT_EQ(record.chosen, c.chosen) << c.what;
        EXPECT_EQ(drawn ? drawn->ToString() : "", c.chosen) << c.what;
    }
}

// An interstitial is due when the games since countFrom are a multiple of the interval. With
// interval 3 counted from game 5, game 6 is 1 game in and not due, while game 8 is 3 games in and
// due. Zero games is a multiple too. Intervals of zero or less have to be turned away first, as
// there is nothing to divide by.
TEST_F(AdMediationTest, InterstitialsComeEveryIntervalGamesAndNeverWithoutOne) {
    struct Case {
        int interval, times;
        bool due;
        int countFrom = 0;  // the debugger's reset: the interval counts from this game
    };
    for (const Case& c : std::vector<Case>{
             {3, 3, true},
             {3, 6, true},
             {3, 4, false},
             {3, 0, true},
             {1, 7, true},
             {0, 0, false},  // no interval configured
             {-2, 4, false},
             {3, 6, false, 5},
             {3, 8, true, 5},
             {2, 5, true, 5},
         }) {
        conf->showInterval = c.interval;
        mediation.interstitialCountFrom = c.countFrom;
        EXPECT_EQ(mediation.IsInterstitialDue(c.times), c.due)
            << "interval " << c.interval << ", games " << c.times << " from " << c.countFrom;
    }
    conf.reset();
    EXPECT_FALSE(mediation.IsInterstitialDue(3)) << "no configuration";
}

// A video plays while the number already shown is not above the cap. With cap 2, a video still
// plays at 2 shown and takes the count to 3, after which the next is refused. canWatchVideo looks
// at the cap alone, so it stays true in the last row although the rewarded switch stops the video.
TEST_F(AdMediationTest, VideosStopPastTheCapAndEachWatchedOnePaysFiveCoins) {
    struct Case {
        bool rewardedOn;
        int cap, shownBefore;
        bool plays, mayWatchBefore;
    };
    ReadyAd& ad = Add("v", 0, 0, 1);
    int coins = 0;
    const int listener =
        engine::EventBus::Get().AddListener<int>("GET_GIFTS", [&](int n) { coins += n; });
    for (const Case& c : std::vector<Case>{
             {true, 2, 0, true, true},
             {true, 2, 2, true, true},  // the cap counts videos before this one: one more plays
             {true, 2, 3, false, false},
             {true, 0, 0, true, true},
             {false, 2, 0, false, true},  // rewarded videos switched off
         }) {
        conf->showRewardedVideo = c.rewardedOn;
        conf->showVideoTimes = c.cap;
        mediation.videosShown = c.shownBefore;
        EXPECT_EQ(mediation.canWatchVideo(), c.mayWatchBefore) << "cap " << c.cap;
        // Both totals keep growing over the rows, so each row compares the difference.
        const int shows = ad.videoShows, paid = coins;
        mediation.ShowRewardedVideo(&AdMediation::GrantVideoReward);
        EXPECT_EQ(ad.videoShows - shows, c.plays ? 1 : 0) << "cap " << c.cap;
        EXPECT_EQ(mediation.videosShown, c.shownBefore + (c.plays ? 1 : 0));
        EXPECT_EQ(coins - paid, c.plays ? AdMediation::kVideoRewardCoins : 0);
    }
    EXPECT_EQ(AdMediation::kVideoRewardCoins, 5);
    // The listener writes to a local variable, so it must be gone before the test returns.
    engine::EventBus::Get().RemoveListener("GET_GIFTS", listener);
}

TEST_F(AdMediationTest, ABannerShowsOnlyWhenWantedAndNothingLiesOverIt) {
    struct Case {
        bool wanted, blocked;
        bool shows;
    };
    ReadyAd& ad = Add("a", 1, 0, 0);
    for (const Case& c :
         std::vector<Case>{{true, false, true}, {false, false, false}, {true, true, false}}) {
        // Starts each row with no banner on screen; otherwise the one from the first row could
        // still be current in the rows that expect none.
        mediation.HideBanner();
        conf->showBanner = c.wanted;
        blocked = c.blocked;
        const int shows = ad.bannerShows;
        mediation.ShowBanner();
        EXPECT_EQ(ad.bannerShows - shows, c.shows ? 1 : 0)
            << "wanted " << c.wanted << ", blocked " << c.blocked;
        // The current banner must agree with the show count: it is set when a banner went up and
        // empty when the request was refused.
        EXPECT_EQ(mediation.currentBanner.Get() == &ad, c.shows);
    }
}

TEST_F(AdMediationTest, AForcedDrawPicksItsProviderOnceAndDrawsNoRandomNumber) {
    struct Case {
        const char* what;
        AdMediation::AdKind forceKind;
        const char* forceProvider;
        const char* chosen;  // by the interstitial draw after the force was set; "" for nothing
        bool forceLeft;      // still pending after that draw
    };
    Add("a", 0, 1000003, 0);  // wide, so two draws in a row all but never match
    Add("b", 0, 0, 0);        // weighs nothing: only a force can pick it
    // Not ready, so a force naming it gives nothing, yet the force is used up.
    Add("c", 0, 0, 0).interstitial = false;
    for (const Case& c : std::vector<Case>{
             {"a weightless provider", AdMediation::AdKind::Interstitial, "b", "b", false},
             {"a provider with nothing ready", AdMediation::AdKind::Interstitial, "c", "", false},
             {"an unknown name", AdMediation::AdKind::Interstitial, "zz", "", false},
             {"a force of another kind waits", AdMediation::AdKind::Video, "b", "a", true},
         }) {
        // Three weighted draws from a seed, then the same seed with a force set before the
        // second draw.
        engine::Random::Seed(11);
        // The numbers the generator gives when no force is involved, as the reference for the
        // replay below.
        std::vector<long long> unforced;
        for (int i = 0; i < 3; ++i) {
            mediation.SelectAd(AdMediation::AdKind::Interstitial);
            // Slot 1 is the interstitial record.
            unforced.push_back(mediation.lastDraw[1].r);
        }
        // The same seed replays the same numbers, so any difference from the reference comes from
        // the force.
        engine::Random::Seed(11);
        mediation.SelectAd(AdMediation::AdKind::Interstitial);
        EXPECT_EQ(mediation.lastDraw[1].r, unforced[0]) << c.what;
        mediation.force = AdMediation::Force{c.forceKind, c.forceProvider};
        AdBase* drawn = mediation.SelectAd(AdMediation::AdKind::Interstitial);
        EXPECT_EQ(drawn ? drawn->ToString() : "", c.chosen) << c.what;
        // A force is spent by the first draw of its own kind, even when its provider is unknown or
        // not ready. A draw of another kind leaves it pending.
        EXPECT_EQ(mediation.force.has_value(), c.forceLeft) << c.what;
        // Whatever the force did, the next weighted draw takes the number the second would have
        // taken unforced.
        mediation.SelectAd(AdMediation::AdKind::Interstitial);
        const long long next = mediation.lastDraw[1].r;
        // Call the reference numbers n0, n1 and n2. A forced draw takes none, so the draw after it
        // gets n1. Where the force waits for a video, the middle draw is an ordinary one that uses
        // up n1, and this one gets n2.
        EXPECT_EQ(next, c.forceLeft ? unforced[2] : unforced[1]) << c.what;
        EXPECT_FALSE(mediation.lastDraw[1].forced) << c.what;
        // The waiting force in the last row is still set here; clearing it keeps the rows
        // independent of their order.
        mediation.force.reset();
    }
}

// Once fifty events are held, each new one pushes out the oldest. After 137 additions, numbered 0
// to 136, the log holds 136 down to 87.
TEST(AdEventLogTest, KeepsTheLastFiftyNewestFirst) {
    struct Case {
        int added;
        size_t held;
        std::string newest, oldest;  // provider names: the event's number
    };
    for (const Case& c : std::vector<Case>{
             {0, 0, "", ""},
             {1, 1, "0", "0"},
             {50, 50, "49", "0"},
             {51, 50, "50", "1"},
             {137, 50, "136", "87"},
         }) {
        AdEventLog log;
        for (int i = 0; i < c.added; ++i)
            log.Add(std::to_string(i), AdFormat::Video, AdLogEvent::What::Fail, "No fill");
        const std::vector<AdLogEvent> events = log.NewestFirst();
        ASSERT_EQ(events.size(), c.held) << c.added << " added";
        // front() and back() may not be called on an empty list.
        if (events.empty()) continue;
        EXPECT_EQ(events.front().provider, c.newest) << c.added << " added";
        EXPECT_EQ(events.back().provider, c.oldest) << c.added << " added";
        // Neighbours must differ by exactly one, which rules out gaps, repeats and a wrong order
        // in the middle that the two ends would not show.
        for (size_t i = 1; i < events.size(); ++i)
            EXPECT_EQ(std::stoi(events[i - 1].provider), std::stoi(events[i].provider) + 1);
    }
    AdEventLog log;
    log.Add("admob", AdFormat::Interstitial, AdLogEvent::What::Fail, "Quota");
    // Looks for the text within the description, so whatever else the line carries does not matter
    // here.
    EXPECT_NE(Describe(log.NewestFirst()[0]).find("admob interstitial fail: Quota"),
              std::string::npos);
}

}  // namespace
