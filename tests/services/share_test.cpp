// Sharing the game's link through the emulated device's share sheet, and what it reports.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/ad_controller.h"
#include "engine/button.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/device_overlay.h"
#include "platform/emulated_social_sdk.h"
#include "services/fb_sdk.h"
#include "support/main_scene_fixture.h"

namespace {

using nlohmann::json;

// Shares the game's link through the emulated social SDK and follows the result in the share
// sheet, the log and the files of the device folder. SetUp installs the SDK and starts the ad
// layer; a test then calls Share, runs frames so that the sheet can appear, and answers with a
// button or the back key. Events are read back from analytics.jsonl and sent links from
// shared_links.txt, both of which grow across shares until a test deletes them.
struct ShareTest : MainSceneTest {
    // The base SetUp goes first because the device folder is built from its dataDir.
    void SetUp() override {
        MainSceneTest::SetUp();
        deviceDir = dataDir + "/device";
        platform::InstallSocialSdk(std::make_unique<platform::EmulatedSocialSdk>(deviceDir));
        AdController::Get()->Init(engine::GameObject::Create("Canvas"));
    }
    void TearDown() override {
        MainSceneTest::TearDown();
        // The installed SDK is global to the platform layer, so it is removed to keep it from
        // reaching the next test.
        platform::InstallSocialSdk(nullptr);
    }
    // A missing file reads as an empty string, so "no link recorded" holds whether or not the file
    // was ever created.
    std::string Read(const std::string& name) const {
        std::ifstream in(deviceDir + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// The values of the "FaceBookShare" events sent so far, in order.
    std::vector<std::string> ShareEvents() const {
        std::vector<std::string> values;
        std::stringstream lines(Read("analytics.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            json call = json::parse(line);
            // Other analytics calls share this file. The size is tested before the arguments are
            // indexed, so shorter calls are skipped.
            if (call["method"] == "onEvent" && call["args"].size() == 3 &&
                call["args"][1] == "FaceBookShare")
                values.push_back(call["args"][2]);
        }
        return values;
    }
    static engine::GameObject* Sheet() { return platform::DeviceOverlay::FindPage("ShareSheet"); }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // line.
    static void Press(const std::string& button) {
        ASSERT_TRUE(Sheet()) << "no share sheet open";
        engine::GameObject* o = Sheet()->Find("Card/" + button);
        ASSERT_TRUE(o) << button;
        o->GetComponent<engine::Button>()->Press();
    }
    std::string deviceDir;
};

TEST_F(ShareTest, TheOutcomeDecidesTheEventsTheFlagAndTheRecordedLink) {
    struct Case {
        const char* name;
        const char* social;  // device/social.json, or none
        const char* button;
        std::vector<std::string> events;
        bool flagAfter;      // starting from false, then again starting from true
        const char* shared;  // shared_links.txt afterwards
    };
    const std::string link = "https://volley.torvane.com/play";
    // A social.json that cannot be parsed, or whose result is not a text, behaves like no file at
    // all: the send button succeeds. Only a readable "error" result turns the same button into a
    // failure.
    for (const Case& c : std::vector<Case>{
             {"send",
              nullptr,
              "BtnShareSend",
              {"Enter", "Success"},
              true,
              "https://volley.torvane.com/play\n"},
             {"cancel", nullptr, "BtnShareCancel", {"Enter", "Cancel"}, false, ""},
             {"configured error",
              R"({"result": "error", "error": "Network is unreachable"})",
              "BtnShareSend",
              {"Enter"},
              false,
              ""},
             {"error without a text",
              R"({"result": "error"})",
              "BtnShareSend",
              {"Enter"},
              false,
              ""},
             {"unreadable social.json",
              "{oops",
              "BtnShareSend",
              {"Enter", "Success"},
              true,
              "https://volley.torvane.com/play\n"},
             {"result that is not a text",
              R"({"result": 5, "error": ["x"]})",
              "BtnShareSend",
              {"Enter", "Success"},
              true,
              "https://volley.torvane.com/play\n"},
         }) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, above all social.json, which would otherwise still
        // decide the outcome when c.social is null.
        std::filesystem::remove(deviceDir + "/analytics.jsonl");
        std::filesystem::remove(deviceDir + "/shared_links.txt");
        std::filesystem::remove(deviceDir + "/social.json");
        if (c.social) std::ofstream(deviceDir + "/social.json") << c.social;
        FBSdk* fb = FBSdk::Instance();
        // Each case runs twice, to show what an outcome does to a flag that is already set.
        for (bool before : {false, true}) {
            fb->shareSuccess = before;
            engine::LogCapture log;
            fb->Share();
            EXPECT_EQ(ShareEvents(), std::vector<std::string>{"Enter"})
                << "nothing is answered inside Share";
            Frames(1);
            ASSERT_TRUE(Sheet());
            EXPECT_EQ(Sheet()->Find("Card/LinkBox/Link")->GetComponent<engine::Text>()->text, link);
            EXPECT_TRUE(platform::DeviceOverlay::IsFullScreenOpen());
            Press(c.button);
            Frames(1);
            EXPECT_FALSE(Sheet());
            // Success sets the flag, but cancel and error do not clear it: with before = true it
            // stays true in each case.
            EXPECT_EQ(fb->TodayShareSuccess(), c.flagAfter || before);
            // Picks out the two real error cases: they have a social.json and expect just "Enter".
            // The unreadable files expect two events and are passed over.
            if (c.social && c.events.size() == 1) {
                EXPECT_EQ(log.Count("ShareLink error"), 2)
                    << "the error text, then the fixed message";
                EXPECT_TRUE(log.Contains("ShareOnError msg = ShareLink error!"));
            }
            if (std::string(c.name) == "configured error") {
                EXPECT_TRUE(log.Contains("Network is unreachable"));
            }
            // The second pass again expects a lone "Enter" right after Share, so the events go.
            // The shared links are kept on purpose.
            std::filesystem::remove(deviceDir + "/analytics.jsonl");
        }
        // Both passes append to one file, so a sent link appears twice, while a cancelled or
        // failed case still gives an empty text.
        std::string twice = std::string(c.shared) + c.shared;
        EXPECT_EQ(Read("shared_links.txt"), twice);
    }
}

TEST_F(ShareTest, FinishTodayShareTaskClearsTheFlagAndTheLinkComesFromTheConfiguration) {
    // Names two addresses under the same key; the recorded link further down shows that the later
    // one wins.
    std::ofstream(deviceDir + "/online_params.json")
        << R"({"ad_provider":"admob=1","fb_share":"url=https://a.example/x;url=https://b.example/y"})";
    // Init already ran in SetUp, so time must pass for the parameters to arrive before Share asks
    // for the link.
    Seconds(2.5);
    FBSdk* fb = FBSdk::Instance();
    fb->Share();
    Frames(1);
    Press("BtnShareSend");
    // No frame runs after the press: the sheet's answer reaches the flag within the button's own
    // call.
    EXPECT_TRUE(fb->TodayShareSuccess());
    EXPECT_TRUE(fb->TodayShareSuccess()) << "reading does not clear it";
    fb->FinishTodayShareTask();
    EXPECT_FALSE(fb->TodayShareSuccess());
    EXPECT_EQ(Read("shared_links.txt"), "https://b.example/y\n");
}

TEST_F(ShareTest, TheBackKeyCancelsAndASecondShareWhileOneIsOpenFails) {
    FBSdk* fb = FBSdk::Instance();
    fb->Share();
    // Starts after the first Share, so the captured refusal belongs to the second.
    engine::LogCapture log;
    fb->Share();
    Frames(2);
    EXPECT_TRUE(log.Contains("another share is in progress"));
    ASSERT_TRUE(Sheet());
    // The key is only queued here; the frames that follow deliver it to the open sheet.
    engine::Input::QueueKey(engine::Key::Back);
    Frames(2);
    EXPECT_FALSE(Sheet());
    // The refused second share still counts its attempt, giving two "Enter", but it adds no
    // outcome; the one "Cancel" belongs to the sheet that was open.
    EXPECT_EQ(ShareEvents(), (std::vector<std::string>{"Enter", "Enter", "Cancel"}));
    EXPECT_EQ(Read("shared_links.txt"), "");
}

TEST_F(ShareTest, WithoutASocialSdkNothingIsSharedButTheAttemptIsCounted) {
    // Takes away the SDK that SetUp installed, leaving the ad layer running, so "Enter" can still
    // be recorded.
    platform::InstallSocialSdk(nullptr);
    engine::LogCapture log;
    FBSdk::Instance()->Share();
    Frames(2);
    EXPECT_FALSE(FBSdk::Instance()->IsInitialized());
    EXPECT_FALSE(Sheet());
    EXPECT_TRUE(log.Contains("no social SDK"));
    EXPECT_EQ(ShareEvents(), std::vector<std::string>{"Enter"});
}

}  // namespace
