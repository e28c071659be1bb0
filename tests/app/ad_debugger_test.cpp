// The mediation debugger: the key opens and closes it, and its text follows the controller.
#include "app/ad_debugger.h"

#include "ads/ad_sdk.h"
#include "app/ad_wiring.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "support/store_fixture.h"

namespace {

struct ReadyAd : AdBase {
    std::string ToString() override { return "vg5"; }
    bool IsVideoLoaded() override { return true; }
};

struct AdDebuggerTest : StoreTest {
    void SetUp() override {
        StoreTest::SetUp();
        app::WireAds();  // the key reaches the debugger through the app, as at start-up
    }
    std::string Shown() {
        engine::GameObject* root =
            engine::SceneManager::PersistentScene()->Find(AdDebugger::kRootName);
        if (!root) return "<closed>";
        std::vector<engine::Text*> texts;
        root->GetComponentsInChildren(texts);
        std::string all;
        for (engine::Text* text : texts) all += text->text + "\n";
        return all;
    }
    void Key() {
        engine::Input::QueueKey(engine::Key::F9);
        Frames(1);
    }
};

TEST_F(AdDebuggerTest, TheKeyTogglesAnOverlayThatFollowsTheController) {
    AdSdk* ads = AdSdk::Instance();
    Key();
    ASSERT_TRUE(AdDebugger::IsOpen());
    EXPECT_NE(Shown().find("configuration: none"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("filter check: not asked"), std::string::npos);

    ads->adConfg = std::make_shared<AdConfig>();
    ads->adConfg->isInit = true;
    ads->adConfg->providers = {"vg"};
    ads->adConfg->showVideoTimes = 2;
    ads->adConfg->showRewardedVideo = true;
    auto ad = std::make_unique<ReadyAd>();
    ad->priorityVideo = 7;
    ads->adList.push_back(std::move(ad));
    ads->filterState = AdSdk::FilterState::Answered;
    ads->filterAnswer = "0\r\n";
    ads->ShowRewardedVideo();
    Frames(20);
    const std::string text = Shown();
    for (const char* line :
         {"provider keys: vg", "answered \"0\\r\\n\" -> ads on", "ready b no / i no / v yes",
          "weights b 0 / i 0 / v 7", "video: total 7, r ", "-> vg5",
          "videos this run: 1 against cap 2", "reminders this run: none scheduled"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    Key();
    EXPECT_FALSE(AdDebugger::IsOpen());
    Frames(1);
    EXPECT_EQ(Shown(), "<closed>");
}

}  // namespace
