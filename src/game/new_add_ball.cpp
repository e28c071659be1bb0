#include "game/new_add_ball.h"

#include "game/speaker.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"

void NewAddBall::OnTriggerEnter(engine::Collider& other) {
    if (BallOf(other)) AddBallHit();
}

void NewAddBall::AddBallHit() {
    if (gameObject()->IsDestroyed()) return;  // collected earlier in this frame
    if (Speaker* s = Speaker::Instance()) s->PlayHitBall();
    if (UIGame* game = mGame.Get()) ++game->mCurrentBallsNum;
    AddBallDead();
}

void NewAddBall::AddBallDead() {
    if (gameObject()->IsDestroyed()) return;
    if (UIControl* root = UIControl::gUIControl.Get())
        root->ShowAddBallBreakEffect(transform().Position());
    RemoveFromBoard();
}
