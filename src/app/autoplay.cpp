#include "app/autoplay.h"

#include <cmath>

#include "app/input_script.h"
#include "core/data_user.h"
#include "core/utils.h"
#include "engine/input.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/board.h"
#include "game/new_brick.h"
#include "game/player.h"
#include "ui/ui_continue.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"
#include "ui/ui_tips.h"

namespace app {

bool AutoPlayer::Tap(const std::string& name) {
    engine::GameObject* o = FindActiveByName(name);
    if (!o) return false;
    engine::Vec2 p = ScreenCentre(o);
    engine::Input::QueueDown(p);
    engine::Input::QueueUp(p);
    mWaitUntil = engine::Time::time + 0.6;  // let the dialogs animate
    return true;
}

void AutoPlayer::Update() {
    using engine::Input;
    const double now = engine::Time::time;
    if (mDragging) {
        double t = (now - mDragStart) / 0.12;
        if (t >= 1) {
            Input::QueueMove(mTo);
            Input::QueueUp(mTo);
            mDragging = false;
            ++turns;
            mWaitUntil = now + 0.3;
        } else {
            Input::QueueMove(engine::Vec2::Lerp(mFrom, mTo, static_cast<float>(t)));
        }
        return;
    }
    if (now < mWaitUntil) return;
    UIControl* root = UIControl::gUIControl.Get();
    if (!root) return;
    if (!mSteps.empty()) {
        std::string step = mSteps.front();
        mSteps.pop_front();
        if (step == "back") {
            Input::QueueKey(engine::Key::Back);
            mWaitUntil = now + 0.6;
        } else {
            Tap(step);  // a step whose object is not there is skipped
        }
        return;
    }
    UIGame* game = root->uiGame.Get();
    if (game && game->mScore) bestFloor = std::max(bestFloor, Utils::ParserInt(game->mScore->text, 0));

    UIDialog* top = root->mCurrentTopDialog.Get();
    if (dynamic_cast<UIContinue*>(top)) {
        bool rich = DataUser::Instance()->GetDataUser().coins >= UIContinue::kContinueCost;
        if (!rich && !mAskedWhilePoor) {
            // Tries to continue anyway once, sees it cannot, and closes the tip.
            mAskedWhilePoor = true;
            mSteps = {"UIContinue/BtnContinue", "UITipNoStars/BtnClose"};
            return;
        }
        if (rich ? Tap("UIContinue/BtnContinue") : Tap("UIContinue/BtnRetry")) runs += rich ? 0 : 1;
        mAskedWhilePoor = false;
        return;
    }
    if (dynamic_cast<UIFloatDialog*>(top)) {
        // Anything else that popped up (a rating prompt, a tip): close it.
        if (!Tap(top->gameObject()->Name() + "/BtnClose") && !Tap(top->gameObject()->Name() + "/BtnOK"))
            Input::QueueKey(engine::Key::Back), mWaitUntil = now + 0.6;
        return;
    }
    if (root->uiHome && root->uiHome->IsShow() && top == root->uiHome.Get()) {
        if (!mHomeToured) {
            mHomeToured = true;
            mSteps = {"UIHome/Content/BtnOption", "UIOption/BtnClose", "back", "UIQuitWindow/BtnCancel",
                      "UIHome/Content/BtnVideo", "UITipVideoOpen/BtnOK"};
            return;
        }
        if (Tap("UIHome/Content/BtnPlay")) ++runs;
        mHomeToured = false;
        mWaitUntil = now + 1.2;
        return;
    }
    if (!game || !game->IsShow() || top != game) return;
    Player* player = game->mPlayer.Get();
    if (!player || !player->CanAim() || !player->mBalls.empty() || !player->mRecycleBalls.empty()) return;
    if (turns > 0 && turns % 12 == 0 && mLastTourTurn != turns) {
        mLastTourTurn = turns;
        mSteps = {"UIGame/BtnPause", "UIOption/BtnHowToPlay", "UITipGuide/BtnClose", "UIOption/BtnContinue"};
        return;
    }
    Aim();
}

void AutoPlayer::Aim() {
    UIGame* game = UIControl::gUIControl->uiGame.Get();
    Player* player = game->mPlayer.Get();
    engine::Vec2 gun = player->mGun->GetTransform().Position();
    // Pick a live brick, the way a player picks what to hit; else a random direction.
    std::vector<engine::Vec2> targets;
    if (Board* board = game->mBoard.Get())
        for (auto& row : board->mBrickList)
            for (auto& brick : row)
                if (brick && !brick->gameObject()->IsDestroyed()) targets.push_back(brick->transform().Position());
    float angle;
    if (!targets.empty()) {
        engine::Vec2 t = targets[Utils::GetRandomInt(static_cast<int>(targets.size()))];
        angle = std::atan2(t.y - gun.y, t.x - gun.x) * 57.29578f + (Utils::GetRandomInt(21) - 10);
    } else {
        angle = 30.f + Utils::GetRandomInt(121);
    }
    angle = Player::ClampAngle(angle);
    float r = angle / 57.29578f;
    mFrom = engine::Screen::CanvasToScreen(gun + engine::Vec2{0, 300});
    mTo = mFrom + engine::Vec2{std::cos(r), std::sin(r)} * (200 * engine::Screen::Scale());
    engine::Input::QueueDown(mFrom);
    mDragging = true;
    mDragStart = engine::Time::time;
}

std::string AutoPlayer::Summary() const {
    UIControl* root = UIControl::gUIControl.Get();
    int balls = root && root->uiGame ? root->uiGame->mCurrentBallsNum : 0;
    int coins = DataUser::Instance() ? DataUser::Instance()->GetDataUser().coins : 0;
    return "autoplay: turns=" + std::to_string(turns) + " runs=" + std::to_string(runs) +
           " best_floor=" + std::to_string(bestFloor) + " balls=" + std::to_string(balls) +
           " coins=" + std::to_string(coins);
}

}  // namespace app
