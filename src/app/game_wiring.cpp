/*
 * Fills the shared GameHooks object with callables, so that code calling upward needs neither the
 * game screen's class nor the UI root's. Four hooks are bound straight to the screen's methods,
 * two others hold a Ref to it, and the rest look the root up at the moment they are called.
 */
#include "app/game_wiring.h"

#include "engine/bind.h"
#include "game/game_hooks.h"
#include "game/player.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"

namespace app {

namespace {
UIControl* Root() { return UIControl::gUIControl.Get(); }
}  // namespace

void WireGame(UIGame* game) {
    GameHooks& hooks = GameHooks::Get();
    engine::Ref<UIGame> screen(game);
    // Hands out the address of the screen's own counter, so a write through it changes that
    // counter. An empty Ref gives null, which callers have to check.
    hooks.mCurrentBallsNum = [screen]() -> int* {
        return screen ? &screen->mCurrentBallsNum : nullptr;
    };
    hooks.UpdateState = engine::Bind(game, &UIGame::UpdateState);
    hooks.CloseDragGuide = engine::Bind(game, &UIGame::CloseDragGuide);
    hooks.ShowCheckPoint = engine::Bind(game, &UIGame::ShowCheckPoint);
    hooks.GameOver = engine::Bind(game, &UIGame::GameOver);
    hooks.CreateFakerBall = [screen](NewBall* ball) {
        if (Player* player = screen ? screen->mPlayer.Get() : nullptr)
            player->CreateFakerBall(ball);
    };
    // The root is reached when called, as gameplay always reached it: through gUIControl.
    hooks.mBallSpeed = []() -> int* { return Root() ? &Root()->mBallSpeed : nullptr; };
    hooks.ShowBrickBreakEffect = [](engine::Vec2 position, engine::Color color) {
        if (UIControl* root = Root()) root->ShowBrickBreakEffect(position, color);
    };
    hooks.ShowAddBallBreakEffect = [](engine::Vec2 position) {
        if (UIControl* root = Root()) root->ShowAddBallBreakEffect(position);
    };
    hooks.ShowAddCoinBreakEffect = [](engine::Vec2 position) {
        if (UIControl* root = Root()) root->ShowAddCoinBreakEffect(position);
    };
}

}  // namespace app
