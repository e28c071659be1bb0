// Layout rules of the game screen that no single template shows: what must never overlap.
#include <gtest/gtest.h>

#include "app/ui_builder.h"
#include "app/warning_flash.h"
#include "core/data_user.h"
#include "engine/display.h"
#include "engine/renderer.h"
#include "engine/screen.h"
#include "engine/tween_animation.h"
#include "game/new_brick.h"
#include "support/main_scene_fixture.h"
#include "ui/scroll_page.h"
#include "ui/ui_continue.h"
#include "ui/ui_option.h"
#include "ui/ui_tips.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// The object's rect on the canvas (unrotated objects only).
Rect CanvasRect(const GameObject& o) {
    const engine::Transform& t = o.GetTransform();
    Rect local = t.LocalRect();
    // Two opposite corners are enough without rotation. Taking the minimum and the absolute
    // difference keeps the size positive when a scale flips them: corners (10, 50) and (4, 20)
    // give x 4, y 20, width 6 and height 30.
    Vec2 a = t.LocalToWorld({local.x, local.y}),
         b = t.LocalToWorld({local.x + local.w, local.y + local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Overlap(Rect a, Rect b) {
    // The comparisons are strict, so rects that only share an edge do not overlap: 0 to 10 and 10
    // to 20 fail at 10 < 10.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct LayoutTest : MainSceneTest {};

TEST_F(LayoutTest, SpeedUpButtonNeverMeetsTheBallCountWhereverTheLauncherStands) {
    LoadMain();
    StartRun();
    GameObject* speed = Game().gameObject()->Find("BtnSpeedUp");
    ASSERT_TRUE(speed);
    auto* slide = speed->GetComponent<engine::TweenAnimation>();
    speed->GetTransform().SetAnchoredPosition(slide->to);  // slid in
    ThePlayer().mBallsNumText->text = "x999";
    engine::Transform& launcher = ThePlayer().transform();
    // The launcher is put at each place by hand instead of shooting there. Only x changes; its
    // height stays as the scene set it.
    for (float x : {-50.f, 150.f, 300.f, 450.f, 600.f, 650.f}) {
        SCOPED_TRACE(x);
        launcher.SetAnchoredPosition({x, launcher.AnchoredPosition().y});
        EXPECT_FALSE(
            Overlap(CanvasRect(*speed), CanvasRect(*ThePlayer().mBallsNumText->gameObject())));
    }
}

TEST_F(LayoutTest, DragHintSitsBetweenTheDeadLineAndTheLauncher) {
    LoadMain();
    StartRun();
    GameObject* hint = Game().mDragGuide.Get();
    ASSERT_TRUE(hint && hint->ActiveInHierarchy());
    GameObject* dead = Game().gameObject()->Find("Field/DeadLine");
    ASSERT_TRUE(dead);
    Rect band = CanvasRect(*hint);
    EXPECT_LE(band.y + band.h, dead->GetTransform().Position().y);  // no brick rests below the line
    // Canvas y grows upwards, so y plus height is a top edge. The band must start above the
    // launcher's centre by a ball's radius and 4 units more.
    const float launcherTop = ThePlayer().transform().Position().y + app::kBallRadius + 4;
    EXPECT_GE(band.y, launcherTop);
    // Half a unit of slack on either side absorbs rounding in the nested transforms.
    for (auto& part : hint->Children()[0]->Children()) {  // the text and the hand, in the band
        Rect r = CanvasRect(*part);
        EXPECT_GE(r.y, band.y - 0.5f) << part->Name();
        EXPECT_LE(r.y + r.h, band.y + band.h + 0.5f) << part->Name();
    }
}

// Panels end below what they show: the options state hides the pause buttons and is shorter.
TEST_F(LayoutTest, OptionPanelFitsItsButtonsAndContinueShowsTheCoins) {
    LoadMain();
    // The panel is looked up again on each call, because the dialog is closed and reopened between
    // the two measurements.
    auto panelRect = [&] {
        GameObject* panel = Root().uiOption->gameObject()->Find("Panel");
        return CanvasRect(*panel);
    };
    Root().ShowOption();
    Seconds(0.5);
    Rect option = panelRect();
    Rect howTo = CanvasRect(*Root().uiOption->gameObject()->Find("BtnHowToPlay"));
    // With y upwards, a rect's y is its bottom edge. The panel must end below the button, but by
    // less than 100 units.
    EXPECT_LT(option.y, howTo.y);
    EXPECT_LT(howTo.y - option.y, 100);  // no empty half-panel under the last button
    // The dialog is closed and given two frames to go before the next one opens, so the panel
    // measured later is the pause one.
    Root().uiOption->Close(false);
    Frames(2);

    StartRun();
    Root().ShowPause();
    Seconds(0.5);
    Rect pause = panelRect();
    Rect giveUp = CanvasRect(*Root().uiOption->gameObject()->Find("BtnBackHome"));
    EXPECT_GT(pause.h, option.h);
    EXPECT_LT(pause.y, giveUp.y);
    Root().uiOption->Close(false);
    Frames(2);

    DataUser::Instance()->AddCoins(12);
    Root().ShowContinue();
    Seconds(0.5);
    GameObject* have = Root().uiContinue->gameObject()->Find("HaveCoins");
    ASSERT_TRUE(have);
    // The exact text also relies on the test starting with no coins, so that adding 12 makes 12.
    EXPECT_EQ(have->GetComponent<engine::Text>()->text, "You have 12");
}

// The guide's pages come from its template; nothing clips, so a page is on the screen only while
// it is the one shown.
TEST_F(LayoutTest, TheGuideTurnsItsPagesAndOnlyTheOneShownIsOnTheScreen) {
    LoadMain();
    Root().ShowGuide();
    Seconds(0.5);
    auto* pager = Root().uiGuide->gameObject()->GetComponentInChildren<ScrollPage>();
    ASSERT_NE(pager, nullptr);
    // Pages are stored as scroll positions from 0 to 1, so two pages stand at the two ends.
    ASSERT_EQ(pager->pages, (std::vector<float>{0, 1}));
    ASSERT_EQ(pager->ui_Toggle.size(), 2u);
    GameObject* content = pager->rect->content.Get();
    GameObject* first = content->Find("Page0");
    GameObject* second = content->Find("Page1");
    // The canvas is 720 wide. This needs the whole page inside and offScreen needs all of it
    // outside, so a page stuck halfway fails both.
    auto onScreen = [](GameObject* page) {
        Rect r = CanvasRect(*page);
        return r.x >= 0 && r.x + r.w <= 720;
    };
    auto offScreen = [](GameObject* page) {
        Rect r = CanvasRect(*page);
        return r.x >= 720 || r.x + r.w <= 0;
    };
    EXPECT_TRUE(onScreen(first));
    EXPECT_TRUE(offScreen(second));
    EXPECT_TRUE(pager->ui_Toggle[0]->ActiveSelf());
    EXPECT_FALSE(pager->ui_Toggle[1]->ActiveSelf());

    engine::PointerEvent e{};
    pager->rect->OnBeginDrag(e);
    // The drag is let go at 0.6, which is nearer to 1 than to 0, so the pager must settle on the
    // second page by itself. The second that follows gives it time to get there.
    pager->rect->SetNormalizedPosition({0.6f, 0});
    pager->rect->OnEndDrag(e);
    Seconds(1);
    EXPECT_TRUE(offScreen(first));
    EXPECT_TRUE(onScreen(second));
    EXPECT_FALSE(pager->ui_Toggle[0]->ActiveSelf());
    EXPECT_TRUE(pager->ui_Toggle[1]->ActiveSelf());
}

// A switch shows one knob, on the side of its state.
TEST_F(LayoutTest, SwitchDrawsOneKnobOnTheSideOfItsState) {
    // Reading pixels needs something to draw on. The size is that of the canvas, 720 by 1280, so a
    // position in the scene serves directly as a pixel position.
    auto display = engine::Display::CreateHeadless(720, 1280);
    ASSERT_TRUE(display);
    LoadMain();
    Root().ShowOption();
    Seconds(0.5);
    engine::Toggle* sound = Root().uiOption->ToggleSound.Get();
    ASSERT_TRUE(sound);
    Vec2 offKnob = sound->gameObject()->Find("KnobOff")->GetTransform().Position();
    Vec2 onKnob = sound->gameObject()->Find("On/Knob")->GetTransform().Position();
    // Each colour channel may differ by 0.05, about 13 steps out of 255, which allows for blending
    // and rounding. Alpha is not compared.
    auto near = [](engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f &&
               std::abs(a.b - b.b) < 0.05f;
    };
    auto pixel = [&](Vec2 at) {
        // A new frame is drawn before each reading, so the pixel shows the state just set and not
        // the one before.
        display->DrawFrame();
        return display->GetRenderer().ReadPixels().At(int(at.x), int(at.y));
    };
    sound->SetIsOn(true);
    Frames(1);
    EXPECT_TRUE(near(pixel(offKnob), app::ui::colors::kAccent));  // the track, no second knob
    EXPECT_TRUE(near(pixel(onKnob), app::ui::colors::kText));
    sound->SetIsOn(false);
    Frames(1);
    EXPECT_TRUE(near(pixel(offKnob), app::ui::colors::kMuted));
    EXPECT_FALSE(near(pixel(onKnob), app::ui::colors::kText));
    // The screen size is static and would outlive this test, so it goes back to the reference size
    // for the tests that follow.
    engine::Screen::width = engine::Screen::referenceWidth;
    engine::Screen::height = engine::Screen::referenceHeight;
}

// The floor above the dead line warns: the whole brick flashes red, not only its number.
TEST_F(LayoutTest, BricksOnTheWarningFloorFlashRed) {
    // Six floors of seven cells, with four bricks on the first floor. They are stored before the
    // scene loads, so the run resumes from this board.
    BoardRows rows(6, std::vector<int>(7, 0));
    rows[0] = {1, 0, 1, 0, 1, 0, 1};
    DataUser::Instance()->dataUserSave.boardList = std::make_shared<BoardRows>(rows);
    LoadMain();
    StartRun();
    Volley(90);
    int warned = 0;
    for (auto& row : TheBoard().mBrickList)
        for (auto& brick : row) {
            // Empty cells hold no brick, and floors above row 0 are not due to warn, so both are
            // passed over.
            if (!brick || brick->mRow != 0) continue;
            ASSERT_TRUE(brick->mWarning);
            auto* flash = brick->mWarning->GetComponent<app::WarningFlash>();
            ASSERT_TRUE(flash && flash->face);
            EXPECT_TRUE(brick->mWarning->ActiveInHierarchy());
            // The alpha is read twice, 0.3 seconds apart, and has to move by more than 0.2. A
            // brick that is merely painted red would pass the colour checks but not this one.
            float a0 = flash->face->color.a;
            Seconds(0.3);
            EXPECT_GT(std::abs(flash->face->color.a - a0), 0.2f);  // it flashes
            EXPECT_GT(flash->face->color.r, 0.8f);
            EXPECT_LT(flash->face->color.g, 0.3f);
            ++warned;
        }
    // The loop checks nothing if no brick has reached row 0, so this keeps the test from passing
    // on an empty floor.
    EXPECT_GT(warned, 0);
}

}  // namespace
