// Return reminders: which notifications a launch leaves with the device's alarm plugin.
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ads/ad_controller.h"
#include "engine/log.h"
#include "services/alarm_receiver.h"
#include "services/notification_util.h"
#include "support/main_scene_fixture.h"

namespace {

using nlohmann::json;

// Checks scheduled reminders through the file in which the emulated device keeps its alarms. Some
// tests call AlarmReceiver directly with delays in hours; the last one starts the ad layer and
// lets the online parameters decide. Either way Alarms() reads back what was left on the device,
// so a file from an earlier case has to be removed before the next one.
struct RemindersTest : MainSceneTest {
    std::string AlarmsFile() const {
        return dataDir + "/device/" + platform::AndroidHost::kAlarmsFile;
    }
    // No file reads as an empty list, so a test that must tell "nothing scheduled" from "file
    // never written" checks for the file itself. Broken JSON gives a discarded value instead of an
    // exception.
    json Alarms() const {
        std::ifstream in(AlarmsFile());
        return in ? json::parse(in, nullptr, false) : json::array();
    }
    void Params(const std::string& text) {
        std::ofstream(dataDir + "/device/online_params.json") << text;
    }
    static bool IsRandomText(const std::string& text) {
        for (const std::string& t : AlarmReceiver::kRandomTexts)
            if (t == text) return true;
        return false;
    }
};

TEST_F(RemindersTest, OneNotificationPerDelayWithItsTextAndSeconds) {
    struct Case {
        std::vector<int> hours;
        std::vector<bool> newMode;  // per position: the new-game-mode text, else a random one
        std::vector<int> seconds;
    };
    // Seconds are hours times 3600, so 24 gives 86400. The new-mode text begins at exactly 120
    // hours: 119 still draws a random one. 600000 hours would be 2160000000 seconds, above INT_MAX
    // (2147483647), hence the clamp.
    for (const Case& c : std::vector<Case>{
             {{24, 72, 120}, {false, false, true}, {86400, 259200, 432000}},
             {{119, 120, 121}, {false, true, true}, {428400, 432000, 435600}},
             {{0}, {false}, {0}},
             // Hours from the online parameters far past the plugin's int: held at its end.
             {{600000}, {true}, {INT_MAX}},
             {{}, {}, {}},
         }) {
        SCOPED_TRACE(::testing::PrintToString(c.hours));
        // Without this the empty case would find the previous case's file and could not show that
        // none is written.
        std::filesystem::remove(AlarmsFile());
        engine::LogCapture log;
        AlarmReceiver::Instance()->SetNotifications(c.hours);
        EXPECT_TRUE(
            log.Contains("SetNotifications timespan count: " + std::to_string(c.hours.size())));
        const json alarms = Alarms();
        // Stops here on a wrong count, as the loop indexes the expected values by position.
        ASSERT_EQ(alarms.size(), c.hours.size());
        for (std::size_t i = 0; i < alarms.size(); ++i) {
            const json& a = alarms[i];
            EXPECT_EQ(a["index"], i);
            EXPECT_EQ(a["seconds"], c.seconds[i]);
            EXPECT_EQ(a["title"], "Volley");
            EXPECT_EQ(a["content"], a["ticker"]);
            if (c.newMode[i])
                EXPECT_EQ(a["ticker"], AlarmReceiver::kNewModeText);
            else
                EXPECT_TRUE(IsRandomText(a["ticker"])) << a;
        }
        if (c.hours.empty()) {
            EXPECT_FALSE(std::filesystem::exists(AlarmsFile()));
        }
    }
}

TEST_F(RemindersTest, EachPositionDrawsItsOwnText) {
    // 24 hours lies below the new-mode limit, so all 40 positions use random texts. The set drops
    // repeats and reaches the full size only if each text was drawn at least once.
    AlarmReceiver::Instance()->SetNotifications(std::vector<int>(40, 24));
    std::set<std::string> texts;
    for (const json& a : Alarms()) texts.insert(a["ticker"].get<std::string>());
    EXPECT_EQ(texts.size(), AlarmReceiver::kRandomTexts.size());
}

TEST_F(RemindersTest, OffTheDeviceNothingReachesThePlugin) {
    platform::SetDeviceKind(platform::DeviceKind::Desktop);
    engine::LogCapture log;
    AlarmReceiver::Instance()->SetNotifications({24});
    NotificationUtil::Instance()->CleanNotification(0);
    EXPECT_FALSE(std::filesystem::exists(AlarmsFile()));
    // Neither call may even try the bridge, which would leave a log line.
    EXPECT_FALSE(log.Contains("Java bridge"));
}

TEST_F(RemindersTest, CleanNotificationCancelsOnlyItsIndex) {
    AlarmReceiver::Instance()->SetNotifications({24, 72, 120});
    NotificationUtil::Instance()->CleanNotification(1);
    ASSERT_EQ(Alarms().size(), 2u);
    // The remaining alarms keep their indexes: after 1 is cancelled, the second entry is still
    // number 2.
    EXPECT_EQ(Alarms()[1]["index"], 2);
}

// Through the ad layer as a launch runs it: the reminders follow the configuration's arrival.
TEST_F(RemindersTest, ALaunchSchedulesTheConfiguredDelaysOnceTheConfigurationArrives) {
    struct Case {
        const char* params;
        std::vector<int> seconds;
        int warnings = 0;  // "timespan ... ignored", once per launch however many read it
    };
    // The order inside "notification" matters: "timespan" after "exe=1" is used (12 and 48 hours
    // give 43200 and 172800), but placed before it the default 24, 72 and 120 hours stand. An
    // empty timespan also falls back to those, with a warning.
    for (const Case& c : std::vector<Case>{
             {nullptr, {}},  // no online parameters: no configuration, no reminders
             {R"({"ad_provider":"admob=1"})", {86400, 259200, 432000}},
             {R"({"ad_provider":"admob=1","notification":"exe=1;timespan=12,48"})",
              {43200, 172800}},
             {R"({"ad_provider":"admob=1","notification":"timespan=12,48;exe=1"})",
              {86400, 259200, 432000}},
             {R"({"ad_provider":"admob=1","notification":"exe=1;timespan="})",
              {86400, 259200, 432000},
              1},
         }) {
        SCOPED_TRACE(c.params ? c.params : "no parameters");
        // Each case has to be a launch of its own, so the engine, the singletons and both device
        // files are cleared before Init.
        engine::Engine::Shutdown();
        ResetSingletons();
        std::filesystem::remove(AlarmsFile());
        std::filesystem::remove(dataDir + "/device/online_params.json");
        if (c.params) Params(c.params);
        engine::LogCapture log;
        AdController::Get()->Init(engine::GameObject::Create("Canvas"));
        // Gives the configuration time to arrive; scheduling waits for it.
        Seconds(10);
        std::vector<int> seconds;
        for (const json& a : Alarms()) seconds.push_back(a["seconds"]);
        EXPECT_EQ(seconds, c.seconds);
        // Without parameters the scheduling call is not made at all, so the log line is missing
        // rather than reporting a count of 0.
        EXPECT_EQ(log.Count("SetNotifications timespan count:"), c.params ? 1 : 0)
            << "once per launch";
        EXPECT_EQ(log.Count("timespan '' ignored"), c.warnings);
    }
}

}  // namespace
