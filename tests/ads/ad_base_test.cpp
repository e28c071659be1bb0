// The provider contract: what every adapter inherits from its common initialisation and from
// the load-retry rule.
#include "ads/ad_base.h"

#include <fstream>

#include "ads/ad_controller.h"
#include "support/main_scene_fixture.h"

namespace {

// A provider that keeps its own loaded flags, as the rule is meant for, and counts requests.
struct CountingAd : AdBase {
    // A running trace in call order. The retry test also appends event names here, so one
    // comparison shows how requests and events interleave.
    std::vector<std::string> requests;
    std::vector<AdEvent> events;

    // Init puts this name before its parameter keys, so "admob_b" belongs to this provider and
    // "fb_b" does not.
    std::string ToString() override { return "admob"; }
    void RequestBanner() override { requests.push_back("banner"); }
    void RequestInterstitial() override { requests.push_back("interstitial"); }
    void RequestVideo() override { requests.push_back("video"); }
    // Reads the inherited flag that the base's success and failure handlers set. The base's own
    // answer is false whatever happened.
    bool IsInterstitalLoaded() override { return interstitialLoaded; }

    using AdBase::BannerLoadFailed;
    using AdBase::InterstitialLoadFailed;
    using AdBase::InterstitialLoadSucceeded;
    const std::string& Banner() const { return idBanner; }
};

struct AdBaseTest : MainSceneTest {
    void Params(const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it. Each call replaces the whole parameter set.
        std::ofstream(dataDir + "/device/online_params.json") << json;
    }
    AdConfig conf;
    /// A configuration that reads the emulated device's parameters, as the controller's does.
    AdConfig& Conf() {
        // Init is called for its effect only: what is handed back is the fixture's own conf, not
        // the configuration held by the controller.
        AdController::Get()->Init(engine::GameObject::Create("Canvas"));
        return conf;
    }
};

TEST_F(AdBaseTest, InitReadsWeightsIdsAndKeyThenRequestsWhatTheSwitchesWant) {
    // Each text is split into entries and read in order: "admob_b=60" then "admob_b=70" leaves 70,
    // "abc" leaves the interstitial weight at 0, and " 9 " is read as 9 despite its spaces. Among
    // the ids, the empty "admob_b=" does not erase the earlier "x".
    Params(
        R"({"banner_opts":"admob_b=60;admob_b=70;fb_b=5","full_opts":"admob_f=abc","video_opts":"admob_v= 9 ",
               "admob_ids":"admob_b=x;admob_b=;admob_f=f1;admob_app_key=no;app_key=k;admob_v=v1"})");
    AdConfig& conf = Conf();
    // These two are the only switches the test turns on, which is why the trace below holds a
    // banner and a video request but no interstitial one.
    conf.showBanner = true;
    conf.showRewardedVideo = true;
    CountingAd ad;
    std::vector<std::pair<std::string, AdBase::AdEvent>> seen;
    ad.Init(nullptr, &conf,
            [&](AdBase* from, AdBase::AdEvent e) { seen.emplace_back(from->ToString(), e); });
    EXPECT_EQ(ad.priorityBanner, 70) << "the last entry wins";
    EXPECT_EQ(ad.priorityInterstitial, 0) << "not a number";
    EXPECT_EQ(ad.priorityVideo, 9);
    EXPECT_EQ(ad.Banner(), "x") << "an empty value changes nothing";
    EXPECT_EQ(ad.IdInterstitail(), "f1");
    EXPECT_EQ(ad.IdVideo(), "v1");
    EXPECT_EQ(ad.AppKey(), "k") << "app_key is read without the prefix";
    EXPECT_EQ(ad.requests, (std::vector<std::string>{"banner", "video"}));
    ad.SafeCallback(AdBase::AdEvent::interstitial_closed);
    // A single entry also shows that Init itself reported no event to the receiver.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "admob");
    ad.eventCallback = nullptr;
    ad.SafeCallback(AdBase::AdEvent::interstitial_closed);  // dropped, no receiver
    EXPECT_EQ(seen.size(), 1u);

    // The base class serves nothing: never ready, and its video never pays.
    AdBase base;
    bool paid = false;
    base.ShowVideo([&] { paid = true; });
    EXPECT_FALSE(paid || base.IsBannerLoaded() || base.IsInterstitalLoaded() ||
                 base.IsVideoLoaded());
    EXPECT_EQ(base.ToString(), "");
}

// The count goes up with each failure and a reload follows while it is at most three. Failures 1,
// 2 and 3 each leave a request and an event, and the fourth leaves just its event, which gives
// seven entries.
TEST_F(AdBaseTest, FourFailuresInARowGiveThreeImmediateReloads) {
    CountingAd ad;
    ad.eventCallback = [&](AdBase*, AdBase::AdEvent e) {
        ad.events.push_back(e);
        ad.requests.push_back(std::string("event ") + AdEventName(e));
    };
    for (int i = 0; i < 4; ++i) ad.InterstitialLoadFailed();
    EXPECT_EQ(ad.requests,
              (std::vector<std::string>{"interstitial", "event interstitial_failed", "interstitial",
                                        "event interstitial_failed", "interstitial",
                                        "event interstitial_failed", "event interstitial_failed"}))
        << "the reload is asked for before the event goes out";
    // The count goes on past the last reload instead of stopping at three.
    EXPECT_EQ(ad.InterstitialFailedTimes(), 4);
    EXPECT_FALSE(ad.IsInterstitalLoaded());
    // A success starts the count afresh.
    ad.InterstitialLoadSucceeded();
    EXPECT_TRUE(ad.IsInterstitalLoaded());
    EXPECT_EQ(ad.InterstitialFailedTimes(), 0);
    // The old trace has to go, or front() would still return the first request of the earlier run.
    ad.requests.clear();
    ad.InterstitialLoadFailed();
    EXPECT_EQ(ad.requests.front(), "interstitial");
    // Banners count on their own.
    ad.requests.clear();
    ad.BannerLoadFailed();
    EXPECT_EQ(ad.requests.front(), "banner");
    EXPECT_EQ(ad.BannerFailedTimes(), 1);
    // Still 1 from the failure after the success; the banner failure did not add to it.
    EXPECT_EQ(ad.InterstitialFailedTimes(), 1);
}

}  // namespace
