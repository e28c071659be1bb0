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

namespace {

// What a curious player taps through now and then.
const std::vector<std::string> kTryContinueWhilePoor = {"UIContinue/BtnContinue",
                                                        "UITipNoStars/BtnClose"};
const std::vector<std::string> kHomeTour = {
    "UIHome/Content/BtnOption", "UIOption/BtnClose",       "back",
    "UIQuitWindow/BtnCancel",   "UIHome/Content/BtnVideo", "UITipVideoOpen/BtnOK"};
const std::vector<std::string> kPauseTour = {"UIGame/BtnPause", "UIOption/BtnHowToPlay",
                                             "UITipGuide/BtnClose", "UIOption/BtnContinue"};

}  // namespace

bool AutoPlayer::Tap(const std::string& name) {
    engine::GameObject* o = FindActiveByName(name);
    if (!o) return false;
    engine::Vec2 p = ScreenCentre(o);
    engine::Input::QueueDown(p);
    engine::Input::QueueUp(p);
    return true;
}

void AutoPlayer::Start() { StartCoroutine(Play()); }

engine::Task AutoPlayer::Steps(std::vector<std::string> steps) {
    for (const std::string& step : steps) {
        if (step == "back")
            engine::Input::QueueKey(engine::Key::Back);
        else if (!Tap(step))
            continue;
        co_await engine::WaitForSeconds(0.6);  // let the dialogs animate
    }
}

engine::Task AutoPlayer::Shoot(engine::Vec2 from, engine::Vec2 to) {
    using engine::Input;
    Input::QueueDown(from);
    const double start = engine::Time::time;
    for (;;) {
        co_await engine::NextFrame();
        double t = (engine::Time::time - start) / 0.12;
        if (t >= 1) break;
        Input::QueueMove(engine::Vec2::Lerp(from, to, static_cast<float>(t)));
    }
    Input::QueueMove(to);
    Input::QueueUp(to);
    ++turns;
    co_await engine::WaitForSeconds(0.3);
}

engine::Task AutoPlayer::Play() {
    bool toured = false;
    int lastTourTurn = -1;
    for (;;) {
        co_await engine::NextFrame();
        UIControl* root = UIControl::gUIControl.Get();
        if (!root) continue;
        UIGame* game = root->uiGame.Get();
        if (game && game->mScore)
            bestFloor = std::max(bestFloor, Utils::ParserInt(game->mScore->text, 0));
        UIDialog* top = root->mCurrentTopDialog.Get();

        if (dynamic_cast<UIContinue*>(top)) {
            if (DataUser::Instance()->GetDataUser().coins < UIContinue::kContinueCost) {
                // Tries to continue anyway once, sees it cannot, closes the tip and retries.
                co_await Steps(kTryContinueWhilePoor);
                if (Tap("UIContinue/BtnRetry")) ++runs;
            } else {
                Tap("UIContinue/BtnContinue");
            }
            co_await engine::WaitForSeconds(0.6);
        } else if (dynamic_cast<UIFloatDialog*>(top)) {
            // Anything else that popped up (a rating prompt, a tip): close it.
            const std::string name = top->gameObject()->Name();
            if (!Tap(name + "/BtnClose") && !Tap(name + "/BtnOK"))
                engine::Input::QueueKey(engine::Key::Back);
            co_await engine::WaitForSeconds(0.6);
        } else if (root->uiHome && root->uiHome->IsShow() && top == root->uiHome.Get()) {
            if (!toured) {
                toured = true;
                co_await Steps(kHomeTour);
                continue;
            }
            if (Tap("UIHome/Content/BtnPlay")) ++runs;
            toured = false;
            co_await engine::WaitForSeconds(1.2);
        } else if (game && game->IsShow() && top == game && game->mPlayer &&
                   game->mPlayer->CanAim()) {
            if (turns > 0 && turns % 12 == 0 && lastTourTurn != turns) {
                lastTourTurn = turns;
                co_await Steps(kPauseTour);
                continue;
            }
            engine::Vec2 from, to;
            PickAim(from, to);
            co_await Shoot(from, to);
        }
    }
}

void AutoPlayer::PickAim(engine::Vec2& from, engine::Vec2& to) const {
    UIGame* game = UIControl::gUIControl->uiGame.Get();
    Player* player = game->mPlayer.Get();
    engine::Vec2 gun = player->mGun->GetTransform().Position();
    // Pick a live brick, the way a player picks what to hit; else a random direction.
    std::vector<engine::Vec2> targets;
    if (Board* board = game->mBoard.Get())
        for (auto& row : board->mBrickList)
            for (auto& brick : row)
                if (brick && !brick->gameObject()->IsDestroyed())
                    targets.push_back(brick->transform().Position());
    float angle;
    if (!targets.empty()) {
        engine::Vec2 t = targets[Utils::GetRandomInt(static_cast<int>(targets.size()))];
        angle = std::atan2(t.y - gun.y, t.x - gun.x) * 57.29578f + (Utils::GetRandomInt(21) - 10);
    } else {
        angle = 30.f + Utils::GetRandomInt(121);
    }
    angle = Player::ClampAngle(angle);
    float r = angle / 57.29578f;
    from = engine::Screen::CanvasToScreen(gun + engine::Vec2{0, 300});
    to = from + engine::Vec2{std::cos(r), std::sin(r)} * (200 * engine::Screen::Scale());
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
