// The remote switches on their own: each one's default, and what an entry turns it into.
#include "ads/ad_switches.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Feeds parameter texts from a map to AdSwitches and compares what its getters return with the
// expected settings. The same map also stands behind the global AdConfig::onlineParams, so both
// ways of reading a parameter see the same text. Tests change the map or the configuration pointer
// between calls, and the one switches object has to follow without being rebuilt.
struct AdSwitchesTest : ::testing::Test {
    std::map<std::string, std::string> params;
    std::shared_ptr<AdConfig> conf = std::make_shared<AdConfig>();
    // Members are built in the order they are declared, so conf has to stand above this line. A
    // parameter missing from the map reads as an empty text, because the index operator adds an
    // empty entry.
    AdSwitches switches{conf, [this](const std::string& key) { return params[key]; }};

    void SetUp() override {
        AdConfig::onlineParams = [this](const std::string& key) { return params[key]; };
    }
    // The function captures this fixture, which is gone after the test; left in place, the global
    // would call into a dead object.
    void TearDown() override { AdConfig::onlineParams = nullptr; }
};

TEST_F(AdSwitchesTest, EachSwitchHasItsDefaultAndReadsItsEntry) {
    // The initial values are the defaults under test, so a row names just what its parameters
    // change. Rows must name the fields in the order declared here, as designated initializers
    // require.
    struct Case {
        const char* what;
        bool withConf = true;
        std::map<std::string, std::string> params;
        std::vector<int> hours{24, 72, 120};
        int ratePop = 0;
        bool forceRedirect = false;
        std::string redirect;
        bool filterIp = true;
        std::string check;
        std::string share = "fallback";
    };
    for (const Case& c : std::vector<Case>{
             {.what = "no configuration", .withConf = false},
             {.what = "nothing set"},
             {.what = "every entry set",
             .params = {{"notification", "exe=1;timespan=1,2"},
                        {"app_opts", "rate_pop=4;force_redirect=1;redirect_url=http://r"},
                        {"ip_filter", "exe=0;check=http://c"},
                        {"fb_share", "url=http://a;url=http://b"}},
             .hours = {1, 2},
             .ratePop = 4,
             .forceRedirect = true,
             .redirect = "http://r",
             .filterIp = false,
             .check = "http://c",
             .share = "http://b"},
             {.what = "reminders switched off keep the standard hours",
             .params = {{"notification", "exe=0;timespan=1,2"}}},
             {.what = "a bad hour leaves the whole schedule",
             .params = {{"notification", "exe=1;timespan=1,x"}}},
             {.what = "unreadable numbers read as off",
             .params = {{"app_opts", "rate_pop=many;force_redirect=yes"}}},
             {.what = "an empty share entry wins too",
             .params = {{"fb_share", "url=http://a;url="}},
             .share = ""},
             {.what = "once there, the filter entry is on only for 1",
             .params = {{"ip_filter", "exe=2"}},
             .filterIp = false},
             {.what = "a filter entry without exe keeps it on",
             .params = {{"ip_filter", "check=http://c"}},
             .check = "http://c"},
         }) {
        // The whole map is replaced, so no entry of the former row leaks into this one.
        params = c.params;
        conf = c.withConf ? std::make_shared<AdConfig>() : nullptr;
        EXPECT_EQ(switches.GetNotificationContent(), c.hours) << c.what;
        EXPECT_EQ(switches.GetRatePopTimes(), c.ratePop) << c.what;
        EXPECT_EQ(switches.IsForceRedirect(), c.forceRedirect) << c.what;
        EXPECT_EQ(switches.GetRedirectUrl(), c.redirect) << c.what;
        EXPECT_EQ(switches.IsFilterIp(), c.filterIp) << c.what;
        EXPECT_EQ(switches.GetCheckUrl(), c.check) << c.what;
        EXPECT_EQ(switches.GetFbShareUrl("fallback"), c.share) << c.what;
    }
}

TEST_F(AdSwitchesTest, RawParametersPassThroughAndParseOnlyWithAConfiguration) {
    params["own_opts"] = "a=1;b=2";
    EXPECT_EQ(switches.GetOnlineParam("own_opts"), "a=1;b=2");
    EXPECT_EQ(switches.GetRemoteConfig("own_opts"), (OptionList{{"a", "1"}, {"b", "2"}}));
    // The text is still in the map; only the configuration is gone, and that alone makes the
    // parsed list empty.
    conf.reset();
    EXPECT_TRUE(switches.GetRemoteConfig("own_opts").empty());
}

}  // namespace
