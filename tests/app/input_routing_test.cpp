// What is on top takes the input: under every dialog and full-screen page nothing of the game
// reacts to a press, a drag, a release or the back key. In the background the run stands still
// and carries on where it was.
#include <functional>
#include <string>

#include "app/ad_debugger.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/modal.h"
#include "engine/screen.h"
#include "game/new_ball.h"
#include "platform/ad_networks/emulated_ad_page.h"
#include "platform/device_overlay.h"
#include "platform/share_sheet.h"
#include "platform/store_page.h"
#include "support/main_scene_fixture.h"
#include "ui/ui_option.h"

namespace {

using engine::Vec2;
using platform::emulated::EmulatedAdFormat;
using platform::emulated::EmulatedAdPage;

// Opens one cover after another over a running game, feeds raw input through the engine's queue,
// and checks that no ball leaves and no pause dialog appears. The parameterised test does this for
// each Cover in the list at its end. The remaining tests take the cases that depend on timing: a
// page opening in the middle of a drag, the back key closing the debugger, and the app going to
// the background during a volley. Queued input takes effect only as frames run, so each step is
// followed by Frames or Seconds before anything is checked.
struct InputRoutingTest;

// The opener is a function taking the fixture because the list of covers is built before any test
// has a scene or a data folder.
struct Cover {
    const char* name;
    std::function<void(InputRoutingTest&)> open;
};

// GoogleTest finds this by its name and prints the cover's name for a parameter, where it would
// otherwise dump raw bytes.
void PrintTo(const Cover& c, std::ostream* os) { *os << c.name; }

struct InputRoutingTest : MainSceneTest, ::testing::WithParamInterface<Cover> {
    // This and Ui are public because the lambdas in the cover list call them from outside the
    // class.
    std::string DeviceDir() const { return dataDir + "/device"; }
    UIControl& Ui() { return Root(); }

  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        LoadMain();
        StartRun();
    }
    // Both lists count, so this turns false again only when the last ball has left them. The
    // background test uses that as the end of a volley.
    bool Fired() { return !ThePlayer().mBalls.empty() || !ThePlayer().mShootedBalls.empty(); }
    // A long drag up the field, far past the 80 pixels that aim, released.
    void DragAcrossTheField() {
        Vec2 from = engine::Screen::CanvasToScreen({360, 500});
        Vec2 to = engine::Screen::CanvasToScreen({200, 900});
        // Press, moves and release are spread over separate frames, as a real finger would be. The
        // path runs 160 left and 400 up on the canvas, about 430 units.
        engine::Input::QueueDown(from);
        Frames(1);
        engine::Input::QueueMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
        Frames(1);
        engine::Input::QueueMove(to);
        Frames(1);
        engine::Input::QueueUp(to);
        Frames(2);
    }
};

TEST_P(InputRoutingTest, NothingUnderTheTopPageOrDialogReacts) {
    GetParam().open(*this);
    Frames(2);
    Game().startNewGame();  // a run that starts under it, as when a video opens with the screen
    Frames(2);
    // Without a modal on top the checks below would not be about the cover at all, so the test
    // stops here and names it.
    ASSERT_NE(engine::Modal::Top(), nullptr) << GetParam().name << " is not modal";
    // Counted after the cover is open, since a cover may itself be one of these dialogs. What
    // matters is that the number does not grow.
    const int dialogsBefore = static_cast<int>(Game().GetFloatSonDialog().size());

    DragAcrossTheField();
    EXPECT_FALSE(Fired()) << "a drag under " << GetParam().name << " fired";
    // A tap where the pause button sits opens no pause dialog under the cover.
    Vec2 pause = engine::Screen::CanvasToScreen({70, 1210});
    engine::Input::QueueDown(pause);
    engine::Input::QueueUp(pause);
    Frames(2);
    EXPECT_EQ(static_cast<int>(Game().GetFloatSonDialog().size()), dialogsBefore)
        << GetParam().name;
    // For the UIOption cover this dialog is the cover itself and may be open. Building a
    // std::string makes this compare the text and not two pointers.
    EXPECT_FALSE(Root().uiOption && GetParam().name != std::string("UIOption"))
        << "the pause dialog opened under " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCover, InputRoutingTest,
    ::testing::Values(Cover{"TestAdVideo",
                            [](InputRoutingTest&) {
                                EmulatedAdPage::Open(EmulatedAdFormat::Video, "vg", {});
                            }},
                      Cover{"TestAdInterstitial",
                            [](InputRoutingTest&) {
                                EmulatedAdPage::Open(EmulatedAdFormat::Interstitial, "fb", {});
                            }},
                      Cover{"StorePage",
                            [](InputRoutingTest& t) {
                                platform::StorePage::Open("com.torvane.other", "", t.DeviceDir());
                            }},
                      Cover{"ShareSheet",
                            [](InputRoutingTest& t) {
                                platform::ShareSheet::Open(
                                    "https://volley.example/play",
                                    {t.DeviceDir() + "/links", t.DeviceDir() + "/social"},
                                    [](const platform::ShareLinkResult&) {});
                            }},
                      Cover{"AdDebugger", [](InputRoutingTest&) { AdDebugger::Toggle(); }},
                      Cover{"UIOption", [](InputRoutingTest& t) { t.Ui().ShowPause(); }},
                      Cover{"UIContinue", [](InputRoutingTest& t) { t.Ui().ShowContinue(); }}),
    [](const ::testing::TestParamInfo<Cover>& info) { return std::string(info.param.name); });

TEST_F(InputRoutingTest, ThePageOpeningOverADragCancelsItUnfired) {
    Vec2 from = engine::Screen::CanvasToScreen({360, 500});
    Vec2 to = engine::Screen::CanvasToScreen({200, 900});
    engine::Input::QueueDown(from);
    Frames(1);
    engine::Input::QueueMove(to);
    Frames(2);
    // If no aim had begun, the line would be hidden anyway and the check after the page opens
    // would prove nothing.
    ASSERT_TRUE(ThePlayer().mLine->ActiveSelf()) << "aiming";
    EmulatedAdPage::Open(EmulatedAdFormat::Interstitial, "fb", {});
    Frames(2);
    EXPECT_FALSE(ThePlayer().mLine->ActiveSelf()) << "the aim went with the finger";
    // The finger lifts only after the page has taken over, and this late release must not fire the
    // cancelled shot.
    engine::Input::QueueUp(to);
    Frames(2);
    EXPECT_FALSE(Fired());
}

TEST_F(InputRoutingTest, BackClosesTheDebuggerAloneAndTheGameGoesOn) {
    AdDebugger::Toggle();
    Frames(1);
    engine::Input::QueueKey(engine::Key::Back);
    Frames(2);
    EXPECT_FALSE(AdDebugger::IsOpen());
    EXPECT_FALSE(Root().uiOption) << "the back key went on to the pause dialog";
    // The same drag that must do nothing under a cover fires here, which shows that the helper
    // really can shoot.
    DragAcrossTheField();
    EXPECT_TRUE(Fired()) << "the game takes the finger again";
}

TEST_F(InputRoutingTest, InTheBackgroundAVolleyStandsStillAndCarriesOn) {
    DataUser::Instance()->SetBallNum(3);
    Game().startNewGame();
    Seconds(1);
    ThePlayer().Shoot(70);
    Seconds(0.5);
    ASSERT_FALSE(ThePlayer().mShootedBalls.empty());
    // Positions are copied out as values, because the balls themselves go on being changed by the
    // game.
    std::vector<Vec2> at;
    for (auto& b : ThePlayer().mShootedBalls) at.push_back(b->transform().Position());
    const size_t out = ThePlayer().mShootedBalls.size();
    const double clock = engine::Time::time;

    engine::Engine::SetAppPaused(true);
    EXPECT_TRUE(engine::Audio::IsPaused());
    Seconds(3);
    // Exact equality is right for these doubles: a paused clock adds nothing, not even a rounding
    // error.
    EXPECT_EQ(engine::Time::time, clock) << "the game clock stands still";
    // This ends the test on a mismatch because the loop below indexes the balls by the number of
    // saved positions.
    ASSERT_EQ(ThePlayer().mShootedBalls.size(), out) << "no ball leaves in the background";
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(ThePlayer().mShootedBalls[i]->transform().Position(), at[i]) << "ball " << i;

    engine::Engine::SetAppPaused(false);
    EXPECT_FALSE(engine::Audio::IsPaused());
    Frames(2);
    EXPECT_NE(ThePlayer().mShootedBalls[0]->transform().Position(), at[0]) << "it carries on";
    // The limit of 60 game seconds turns a volley that never ends into a failed check instead of
    // an endless loop.
    double end = engine::Time::time + 60;
    while (engine::Time::time < end && Fired()) Frames(1);
    EXPECT_FALSE(Fired()) << "the volley ends after the pause";
}

}  // namespace
