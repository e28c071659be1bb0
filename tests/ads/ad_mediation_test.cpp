// The mediation on its own, with a configuration and providers handed in: what the draw takes
// part in, the interstitial pacing, the video cap and what a watched video pays.
#include "ads/ad_mediation.h"

#include "engine/event_bus.h"
#include "engine/random.h"
#include "support/engine_fixture.h"

namespace {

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
    std::shared_ptr<AdConfig> conf = std::make_shared<AdConfig>();
    bool blocked = false;
    AdMediation mediation{conf, [this] { return blocked; }};

    ReadyAd& Add(const std::string& name, int b, int i, int v) {
        auto ad = std::make_unique<ReadyAd>();
        ad->name = name;
        ad->priorityBanner = b, ad->priorityInterstitial = i, ad->priorityVideo = v;
        ReadyAd& ref = *ad;
        mediation.providers.push_back(std::move(ad));
        return ref;
    }
};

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
        const AdMediation::DrawRecord& record = mediation.lastDraw[static_cast<int>(c.kind)];
        EXPECT_TRUE(record.made) << c.what;
        EXPECT_EQ(record.total, c.total) << c.what;
        EXPECT_EQ(record.chosen, c.chosen) << c.what;
        EXPECT_EQ(drawn ? drawn->ToString() : "", c.chosen) << c.what;
    }
}

TEST_F(AdMediationTest, InterstitialsComeEveryIntervalGamesAndNeverWithoutOne) {
    struct Case {
        int interval, times;
        bool due;
    };
    for (const Case& c : std::vector<Case>{
             {3, 3, true},
             {3, 6, true},
             {3, 4, false},
             {3, 0, true},
             {1, 7, true},
             {0, 0, false},  // no interval configured
             {-2, 4, false},
         }) {
        conf->showInterval = c.interval;
        EXPECT_EQ(mediation.IsInterstitialDue(c.times), c.due)
            << "interval " << c.interval << ", games " << c.times;
    }
    conf.reset();
    EXPECT_FALSE(mediation.IsInterstitialDue(3)) << "no configuration";
}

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
        const int shows = ad.videoShows, paid = coins;
        mediation.ShowRewardedVideo(&AdMediation::GrantVideoReward);
        EXPECT_EQ(ad.videoShows - shows, c.plays ? 1 : 0) << "cap " << c.cap;
        EXPECT_EQ(mediation.videosShown, c.shownBefore + (c.plays ? 1 : 0));
        EXPECT_EQ(coins - paid, c.plays ? AdMediation::kVideoRewardCoins : 0);
    }
    EXPECT_EQ(AdMediation::kVideoRewardCoins, 5);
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
        mediation.HideBanner();
        conf->showBanner = c.wanted;
        blocked = c.blocked;
        const int shows = ad.bannerShows;
        mediation.ShowBanner();
        EXPECT_EQ(ad.bannerShows - shows, c.shows ? 1 : 0)
            << "wanted " << c.wanted << ", blocked " << c.blocked;
        EXPECT_EQ(mediation.currentBanner.Get() == &ad, c.shows);
    }
}

}  // namespace
