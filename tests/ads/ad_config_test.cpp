/*
 * Checks how parameter text becomes key and value pairs, and how those pairs become settings. The
 * grammar is tested directly on strings; the other tests write a JSON file for the emulated device
 * and let the real readers pick it up. The controller polls for that file as game time passes, so
 * a test must advance the clock before looking at the configuration it took. The remote switches
 * look the parameters up when asked, so rewriting the file changes their next answer without a
 * restart.
 */
#include "ads/ad_config.h"

#include <fstream>

#include "ads/ad_controller.h"
#include "ads/ad_snapshot.h"
#include "ads/ad_switches.h"
#include "services/rate_controller.h"
#include "support/main_scene_fixture.h"

namespace {

// Text is cut at ';' and each piece at '='. Empty pieces vanish, and so does "a=b=c" with its two
// '=' signs, while "d=1" after it survives. Spaces, empty keys, empty values and repeated keys are
// kept as written, so it is up to the reader to trim or to choose among duplicates.
TEST(AdConfigTest, ParameterGrammar) {
    struct Case {
        const char* text;
        OptionList pairs;
    };
    for (const Case& c : std::vector<Case>{
             {"", {}},
             {";;", {}},
             {"a=1;;b=2;", {{"a", "1"}, {"b", "2"}}},
             {"a=b=c;d=1", {{"d", "1"}}},
             {" admob=1", {{" admob", "1"}}},
             {"=1;x=", {{"", "1"}, {"x", ""}}},
             {"k=1;k=2", {{"k", "1"}, {"k", "2"}}},
         })
        EXPECT_EQ(AdConfig::ParserParams(c.text), c.pairs) << c.text;
}

// The emulated device's online parameters, and the controller reading them as it starts.
struct OnlineParamsTest : MainSceneTest {
    void Params(const std::string& json) {
        std::ofstream(dataDir + "/device/online_params.json") << json;
    }
    AdController& Start() {
        AdController* ads = AdController::Get();
        ads->Init(engine::GameObject::Create("Canvas"));
        return *ads;
    }
    /// The configuration the controller has taken so far; empty while it has none.
    static std::optional<AdConfig> Taken(AdController& ads) {
        // Works on a copy, so clearing it below leaves the controller's configuration alone.
        std::optional<AdConfig> conf = ads.Snapshot().conf;
        // A configuration can exist before it has been filled in; until isInit is set it counts as
        // none.
        if (conf && !conf->isInit) conf.reset();
        return conf;
    }
};

TEST_F(OnlineParamsTest, TheControllerWaitsForTheProvidersAndTakesTheSwitchesInThatPass) {
    AdController& ads = Start();
    Seconds(2.5);
    EXPECT_FALSE(Taken(ads)) << "no parameters yet: it keeps polling";
    Params(R"({"ad_provider":"admob=1;fb=0;admob=1","ad_opts":"banner_on=1;banner_on=0;video_on=1",
               "full_opts_extra":"times=abc;video_cap= 2 ;video_menu=5"})");
    // Just over a second is enough for the next poll to find the file.
    Seconds(1.1);
    std::optional<AdConfig> conf = Taken(ads);
    // The checks below dereference the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(conf);
    // A provider listed twice is kept twice and one set to 0 is left out.
    EXPECT_EQ(conf->providers, (std::vector<std::string>{"admob", "admob"}));
    // For a repeated switch the last entry decides: 1 then 0 is off.
    EXPECT_FALSE(conf->showBanner);
    EXPECT_TRUE(conf->showVideo);
    // "abc" is not a number, so the interval stays at 3.
    EXPECT_EQ(conf->showInterval, 3);
    EXPECT_EQ(conf->showVideoTimes, 2);
    EXPECT_EQ(conf->menuVideoInterval, 5);
    EXPECT_FALSE(conf->delay);
    EXPECT_TRUE(ads.canWatchVideo());
}

// The services ask the controller; the other switches are read by its part on the same service.
TEST_F(OnlineParamsTest, RemoteSwitchesAndTheirDefaults) {
    AdController& ads = Start();
    const auto conf = std::make_shared<AdConfig>();
    // Built on an untouched AdConfig: the answers come from the online parameters, not from
    // settings the controller has taken.
    AdSwitches switches(conf, AdConfig::onlineParams);
    EXPECT_TRUE(switches.IsFilterIp());
    EXPECT_EQ(switches.GetCheckUrl(), "");
    EXPECT_EQ(ads.GetFbShareUrl(), "https://volley.torvane.com/play");
    EXPECT_EQ(switches.GetNotificationContent(), (std::vector<int>{24, 72, 120}));
    Params(R"({"app_opts":"rate_pop=3;rate_pop=5;force_redirect= 1 ","fb_share":"url=a;url=",
               "ip_filter":"check=x;exe=0","notification":"exe=1;timespan=12,48"})");
    // Of the two entries 3 and 5 the answer is 3, unlike the share address below, where the last
    // entry counts even though it is empty.
    EXPECT_EQ(ads.GetRatePopTimes(), 3);
    EXPECT_TRUE(switches.IsForceRedirect());
    EXPECT_EQ(ads.GetFbShareUrl(), "");
    EXPECT_FALSE(switches.IsFilterIp());
    EXPECT_EQ(switches.GetCheckUrl(), "x");
    EXPECT_EQ(switches.GetNotificationContent(), (std::vector<int>{12, 48}));
    struct Case {
        const char* notification;
        std::vector<int> hours;
    };
    // Entries are read in order, so "exe=1" has to stand before "timespan" for the hours to count.
    // One bad number rejects the whole list: "6,x" gives the default hours, not {6}. With two
    // lists the later one replaces the earlier.
    for (const Case& c : std::vector<Case>{{"timespan=12,48;exe=1", {24, 72, 120}},
                                           {"exe=0;timespan=5", {24, 72, 120}},
                                           {"exe=1;timespan=6,x", {24, 72, 120}},
                                           {"exe=1;timespan=1;timespan=2", {2}}}) {
        Params(std::string(R"({"notification":")") + c.notification + "\"}");
        EXPECT_EQ(switches.GetNotificationContent(), c.hours) << c.notification;
    }
}

TEST_F(OnlineParamsTest, WithoutSelfAdsTheRatingPromptNeverComesAndCountsNothing) {
    Params(R"({"app_opts":"rate_pop=1"})");
    Start();
    // "rate_pop=1" is set, so the refusal does not come from a missing interval. Asking three
    // times shows that refused questions do not add up.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(RateController::Instance()->IsShowRate());
    EXPECT_EQ(RateController::Instance()->saveData.askedRateTime, 0);
    EXPECT_EQ(Stored("RateCtrlSaveDate"), "<missing>");
}

}  // namespace
