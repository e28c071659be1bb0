// The emulated analytics and online-parameter service, called exactly as the ad layer calls it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "platform/android_host.h"
#include "platform/emulated_analytics.h"
#include "platform/java_host.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class AnalyticsAgentTest : public ::testing::Test {
  protected:
    // The host has to be installed before the activity and the agent are fetched, since both come
    // from it.
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              (std::string("agent_") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is named after the test and so is the same in each run; leftovers of an
        // interrupted run must go first.
        fs::remove_all(dir);
        InstallJavaHost(AndroidHost::CreateEmulatedDevice(dir.string(), "com.torvane.volley"));
        activity = CurrentActivity();
        agent = JavaClass(kOnlineConfigClass).CallStatic<JavaObject>("getInstance");
    }
    void TearDown() override {
        InstallJavaHost(nullptr);
        fs::remove_all(dir);
    }
    // Replaces the whole file, as opening an ofstream truncates it. It creates no folders, so the
    // device folder has to exist by then.
    void Params(const std::string& json) {
        std::ofstream(dir / "device" / "online_params.json") << json;
    }
    // An empty string stands for a missing parameter as well as an empty one; the tests cannot
    // tell them apart here.
    std::string Get(const std::string& key) {
        return agent.Call<std::string>("getConfigParams", activity, key);
    }

    fs::path dir;
    JavaObject activity, agent;
};

TEST_F(AnalyticsAgentTest, ParametersComeAfterTheUpdateAndFollowTheFile) {
    engine::LogCapture log;
    Params(R"({"ad_provider":"admob=1","number":3})");
    // The file is already in place, so the empty answer comes from the missing update and not from
    // a missing file.
    EXPECT_EQ(Get("ad_provider"), "") << "nothing before updateOnlineConfig";
    agent.Call("updateOnlineConfig", activity);
    EXPECT_EQ(Get("ad_provider"), "admob=1");
    EXPECT_EQ(Get("missing"), "");
    EXPECT_EQ(Get("number"), "") << "only text values are parameters";
    // Unknown names are Java's null, which the bridge takes as a String without complaint.
    for (auto& [level, line] : log.Lines()) EXPECT_NE(level, engine::LogLevel::Error) << line;

    // Edits while running, the same size included, are seen at the next read.
    Params(R"({"ad_provider":"admob=0"})");
    EXPECT_EQ(Get("ad_provider"), "admob=0");
    Params(R"({"ad_provider":"admob=2"})");
    // This text is exactly as long as the one before, with only the last digit changed, so
    // noticing edits by file size alone would still answer admob=0.
    EXPECT_EQ(Get("ad_provider"), "admob=2");
    // A broken file is one warning and no parameters; a mended one counts again.
    Params("{\"ad_provider\":\"adm\xff\xfe");
    // The text is cut off inside a string and ends in two bytes that are not valid UTF-8, so the
    // reader has to survive both.
    EXPECT_EQ(Get("ad_provider"), "");
    EXPECT_TRUE(log.Contains("is not a JSON object"));
    fs::remove(dir / "device" / "online_params.json");
    // With the file gone the last good values are not kept.
    EXPECT_EQ(Get("ad_provider"), "");
    Params(R"({"ad_provider":"fb=1"})");
    // One updateOnlineConfig at the start is enough: the file's return is noticed without another.
    EXPECT_EQ(Get("ad_provider"), "fb=1");
}

TEST_F(AnalyticsAgentTest, EveryGameAgentCallIsWrittenDown) {
    JavaClass game(kGameAgentClass);
    game.CallStatic("init", activity);
    game.CallStatic("setDebugMode", true);
    game.CallStatic("onResume", activity);
    game.CallStatic("onEvent", activity, "GameOver", "12");
    game.CallStatic("onEvent", activity, "Lonely");
    game.CallStatic("startLevel", "L1");
    game.CallStatic("finishLevel", "L1");
    game.CallStatic("failLevel", "L2");
    game.CallStatic("onPause", activity);
    // Read while the host is still installed, so the calls must have reached the disk without
    // waiting for a shutdown.
    std::ifstream in(dir / "device" / "analytics.jsonl");
    std::vector<std::string> calls;
    // One JSON object per line. A malformed line makes the parse throw, which fails the test.
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["class"], kGameAgentClass);
        // Joins the name and the arguments into one string, such as startLevel["L1"], so a single
        // comparison checks order, count and argument types. The activity appears as its class
        // name, true stays a bare boolean and "12" keeps its quotes because it was passed as text.
        calls.push_back(j["method"].get<std::string>() + j["args"].dump());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{
                         R"(init["android.app.Activity"])", R"(setDebugMode[true])",
                         R"(onResume["android.app.Activity"])",
                         R"(onEvent["android.app.Activity","GameOver","12"])",
                         R"(onEvent["android.app.Activity","Lonely"])", R"(startLevel["L1"])",
                         R"(finishLevel["L1"])", R"(failLevel["L2"])",
                         R"(onPause["android.app.Activity"])"}));
}

}  // namespace
}  // namespace platform
