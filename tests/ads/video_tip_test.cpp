// The "Video ready" tip: its OK plays the rewarded video, but never a second one when the offer
// that opened it already started a video.
#include "ads/ad_sdk.h"
#include "app/input_script.h"
#include "engine/button.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_dialog.h"
#include "ui/ui_tips.h"

namespace {

struct VideoAd : AdBase {
    int shows = 0;
    std::string ToString() override { return "vg5"; }
    bool IsVideoLoaded() override { return true; }
    void ShowVideo(Callback<>) override { ++shows; }
};

struct VideoTipTest : MainSceneTest {
    VideoAd* ad = nullptr;
    void SetUp() override {
        MainSceneTest::SetUp();
        LoadMain();
        AdSdk* ads = AdSdk::Instance();
        ads->adConfg = std::make_shared<AdConfig>();
        ads->adConfg->isInit = true;
        ads->adConfg->showRewardedVideo = true;
        ads->adConfg->showVideoTimes = 10;
        auto owned = std::make_unique<VideoAd>();
        ad = owned.get();
        owned->priorityVideo = 1;
        ads->adList.push_back(std::move(owned));
    }
    void Press(const std::string& name) {
        engine::GameObject* o = app::FindActiveByName(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Press();
        Seconds(1);
    }
};

TEST_F(VideoTipTest, OkPlaysTheVideoUnlessTheOfferAlreadyDid) {
    Root().ShowVideoOpen();
    Seconds(1);
    Press("UITipVideoOpen/BtnOK");
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(app::FindActiveByName("UITipVideoOpen"), nullptr);

    // The hint offer opens the tip and starts its video itself; OK then only closes.
    UIDialog::Create<UITipVideoAddHints>(Root().canvas.Get(), "UITipVideoAddHints")->Show(true);
    Seconds(1);
    Press("UITipVideoAddHints/BtnVideo");
    EXPECT_EQ(ad->shows, 2);
    Press("UITipVideoOpen/BtnOK");
    EXPECT_EQ(ad->shows, 2);
    EXPECT_EQ(app::FindActiveByName("UITipVideoOpen"), nullptr);
}

}  // namespace
