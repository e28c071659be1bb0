// The "Video ready" tip: offered only while a rewarded video is loaded, its OK plays it, but
// never a second one when the offer that opened it already started a video.
#include "ads/ad_sdk.h"
#include "app/input_script.h"
#include "engine/button.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_dialog.h"
#include "ui/ui_tips.h"

namespace {

struct VideoAd : AdBase {
    int shows = 0;
    bool loaded = true;
    std::string ToString() override { return "vg5"; }
    bool IsVideoLoaded() override { return loaded; }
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

// The offer says a video is ready only when one is: loaded, and allowed by the cap.
TEST_F(VideoTipTest, TheOfferIsTheReadyTipOnlyWhileAVideoIsLoaded) {
    struct Case {
        const char* what;
        bool loaded;
        int played;  // videos started this run, against the cap of 10
        const char* tip;
    };
    const Case cases[] = {
        {"loaded", true, 0, "UITipVideoOpen"},
        {"none loaded yet", false, 0, "UITipVideoUnavailable"},
        {"loaded, but the cap is reached", true, 11, "UITipVideoUnavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ad->loaded = c.loaded;
        AdSdk::Instance()->PopVideoTimes = c.played;
        Root().OfferVideo();
        Seconds(1);
        EXPECT_NE(app::FindActiveByName(c.tip), nullptr);
        EXPECT_EQ(app::FindActiveByName("UITipVideoOpen") != nullptr,
                  std::string(c.tip) == "UITipVideoOpen");
        Press(std::string(c.tip) + "/BtnClose");
    }
}

// A ready tip whose video goes (played from elsewhere, or no longer loaded) withdraws itself
// rather than go on saying "Video ready".
TEST_F(VideoTipTest, TheReadyTipWithdrawsWhenItsVideoGoes) {
    Root().OfferVideo();
    Seconds(1);
    ASSERT_NE(app::FindActiveByName("UITipVideoOpen"), nullptr);
    ad->loaded = false;
    Seconds(1);
    EXPECT_EQ(app::FindActiveByName("UITipVideoOpen"), nullptr);
    EXPECT_EQ(ad->shows, 0);
}

}  // namespace
