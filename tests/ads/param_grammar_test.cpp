// Online parameters are outside input: whatever text arrives, the grammar and every consumer
// parse it to something sane, without a crash or a hang.
#include <algorithm>
#include <fstream>

#include "ads/ad_config.h"
#include "ads/ad_controller.h"
#include "ads/ad_snapshot.h"
#include "ads/ad_switches.h"
#include "support/main_scene_fixture.h"

namespace {

// Feeds malformed, huge and out-of-range texts first to the bare grammar and then, through the
// emulated device's parameter file, to the ad controller and its switches. The grammar test counts
// the pairs that survive. The controller test waits for the parse, takes a snapshot of the
// resulting configuration and checks that unusable values became fallbacks while legal extremes
// were kept.
TEST(ParamGrammarTest, BadTextParsesByTheRules) {
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + ";";
    std::string bytes = "\xff\xfe=\xc0\x80;ok=\x80";
    struct Case {
        std::string text;
        size_t pairs;
    };
    // A pair needs exactly one equals sign, but either side may be empty: "a==b;c=;=d;e" keeps
    // "c=" and "=d". The explicit length of 5 in the last row keeps the zero byte and what
    // follows; without it the text would end after "a" and give no pair.
    for (const Case& c : std::vector<Case>{
             {"=", 1},  // empty key and value
             {"==;=;;;=", 2},
             {";;;;;;;;;;", 0},
             {"a==b;c=;=d;e", 2},
             {std::string(100000, '='), 0},  // one entry, far too many "="
             {std::string(100000, ';'), 0},
             {many, 10000},
             {bytes, 2},  // bytes that are not UTF-8 stay as they are
             {std::string("a\0b=1", 5), 1},
         }) {
        OptionList list = AdConfig::ParserParams(c.text);
        // The message is cut to 40 bytes, as some texts are 100000 long.
        EXPECT_EQ(list.size(), c.pairs) << c.text.substr(0, 40);
    }
    OptionList nonUtf8 = AdConfig::ParserParams(bytes);
    EXPECT_EQ(nonUtf8[0], (std::pair<std::string, std::string>{"\xff\xfe", "\xc0\x80"}));
    EXPECT_EQ(AdConfig::ParserParams(many).back(),
              (std::pair<std::string, std::string>{"k9999", "9999"}));
}

// The controller, and its switches, reading hostile parameters from the emulated service.
struct HostileParamsTest : MainSceneTest {
    void Params(const nlohmann::json& values) {
        std::ofstream(dataDir + "/device/online_params.json") << values.dump();
    }
    AdController& Start() {
        AdController* ads = AdController::Get();
        ads->Init(engine::GameObject::Create("Canvas"));
        return *ads;
    }
};

TEST_F(HostileParamsTest, NumbersOutOfRangeTakeTheirFallbacksAndHugeListsAreKept) {
    engine::Log::SetStderr(false);
    std::string providers;
    // Odd numbers switch admob off and even ones switch an unknown key on, which makes the 5000
    // keys expected below, x9998 being the last.
    for (int i = 0; i < 10000; ++i)
        providers += (i % 2 ? "admob=0;" : "x" + std::to_string(i) + "=1;");
    // The video_cap is one below the smallest int and falls back to 100, while video_menu is
    // exactly the largest int and is kept. The second banner_on and the full_on piece break the
    // grammar and are dropped, so the first banner_on holds and full ads stay off.
    Params({{"ad_provider", providers},
            {"ad_opts", "banner_on=1;banner_on;=1;full_on==1"},
            {"full_opts_extra",
             "times=99999999999999999999;video_cap=-2147483649;video_menu=2147483647;delay= -5 "},
            {"notification", "exe=1;timespan=2147483647,99999999999999"},
            {"app_opts", "rate_pop=1e9;force_redirect=0x1"},
            {"ip_filter", "exe=1;exe=0;check="}});
    AdController& ads = Start();
    // Just past the one second after which the parameters are parsed.
    Seconds(1.1);
    const std::optional<AdConfig> taken = ads.Snapshot().conf;
    ASSERT_TRUE(taken && taken->isInit);
    const auto conf = std::make_shared<AdConfig>(*taken);
    const std::vector<std::string>& keys = conf->providers;
    EXPECT_EQ(keys.size(), 5000u);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "x9998"), keys.end());
    EXPECT_TRUE(conf->showBanner);
    EXPECT_FALSE(conf->showInterstitial);
    EXPECT_EQ(conf->showInterval, 3);
    EXPECT_EQ(conf->showVideoTimes, 100);
    EXPECT_EQ(conf->menuVideoInterval, 2147483647);
    EXPECT_EQ(conf->delay, -5);
    AdSwitches switches(conf, AdConfig::onlineParams);
    EXPECT_EQ(switches.GetNotificationContent(), (std::vector<int>{24, 72, 120}))
        << "a piece out of range drops it whole";
    // A number must be readable to its last character: 1e9 is not taken as 1, nor 0x1 as a set
    // flag.
    EXPECT_EQ(ads.GetRatePopTimes(), 0);
    EXPECT_FALSE(switches.IsForceRedirect());
    EXPECT_TRUE(switches.IsFilterIp()) << "the first exe entry counts";
    EXPECT_EQ(switches.GetCheckUrl(), "");
}

}  // namespace
