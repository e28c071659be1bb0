// A full-screen screen of the emulated device (a test ad) over a run: the game under it takes no
// input and its balls stand still until the screen is gone.
#include "engine/input.h"
#include "game/new_ball.h"
#include "platform/device_overlay.h"
#include "support/emulated_ad_networks.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_option.h"

namespace {

using platform::emulated::EmulatedAdFormat;
using platform::emulated::EmulatedAdNetwork;

// Every test starts inside a run. The emulated networks are reset before and after it, so an ad
// left open by one test cannot hold up the next.
struct DeviceScreenTest : MainSceneTest {
    void SetUp() override {
        MainSceneTest::SetUp();
        ResetEmulatedAdNetworks();
        LoadMain();
        StartRun();
    }
    void TearDown() override {
        ResetEmulatedAdNetworks();
        MainSceneTest::TearDown();
    }
    std::vector<engine::Vec2> BallPositions() {
        std::vector<engine::Vec2> out;
        // The list can hold empty references, which are skipped. Two results are equal only if the
        // number of balls is the same too.
        for (auto& b : ThePlayer().mShootedBalls)
            if (b) out.push_back(b->transform().Position());
        return out;
    }
    static void CloseAd() {
        platform::DeviceOverlay::ClosePage(platform::DeviceOverlay::FindPage("TestAdInterstitial"));
    }
};

TEST_F(DeviceScreenTest, BallsStandStillAndTheGameTakesNoInputUnderAnAd) {
    ThePlayer().Shoot(80);
    Seconds(0.5);
    ASSERT_FALSE(ThePlayer().mShootedBalls.empty());
    EmulatedAdNetwork::Get("u3d").Show(EmulatedAdFormat::Video, {});
    ASSERT_TRUE(platform::DeviceOverlay::IsFullScreenOpen());
    Frames(1);
    // Positions are taken one frame after the ad opened, so only movement from then on counts.
    std::vector<engine::Vec2> before = BallPositions();
    engine::Input::QueueKey(engine::Key::Back);  // would open the pause dialog
    // Cleared first, so that a zero vector afterwards proves no touch was recorded.
    ThePlayer().beginDragPosition = {};
    engine::Input::QueueDown({360, 300});  // and a drag would aim
    Seconds(1);
    EXPECT_EQ(BallPositions(), before);
    EXPECT_FALSE(Root().uiOption) << "the back key belongs to the ad";
    EXPECT_EQ(ThePlayer().beginDragPosition, engine::Vec2{}) << "the touch belongs to the ad";
    // The finger is lifted while the ad is still open, so no held touch is left over when play
    // goes on.
    engine::Input::QueueUp({360, 300});
    Frames(1);

    platform::DeviceOverlay::ClosePage(platform::DeviceOverlay::FindPage("TestAdVideo"));
    Seconds(0.2);
    EXPECT_NE(BallPositions(), before) << "play goes on once the ad has gone";
}

TEST_F(DeviceScreenTest, ADialogClosingUnderAnAdDoesNotRestartPlay) {
    ThePlayer().Shoot(80);
    Seconds(0.5);
    Root().ShowPause();
    Seconds(0.5);
    ASSERT_TRUE(ThePlayer().mPause);
    // The ad opens over the pause dialog, so two things now hold the game. Closing the dialog
    // removes one of them, and mPause must stay true until the ad has gone as well.
    EmulatedAdNetwork::Get("admob").Show(EmulatedAdFormat::Interstitial, {});
    Root().uiOption->Close(true);
    Seconds(1);
    ASSERT_FALSE(Root().uiOption);
    EXPECT_TRUE(ThePlayer().mPause);
    // Taken after the dialog is gone, so the ad alone is what keeps the balls still.
    std::vector<engine::Vec2> before = BallPositions();
    Seconds(0.5);
    EXPECT_EQ(BallPositions(), before);
    CloseAd();
    Seconds(0.2);
    EXPECT_FALSE(ThePlayer().mPause);
    EXPECT_NE(BallPositions(), before);
}

}  // namespace
