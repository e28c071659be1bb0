/*
 * A ball's touch adds one to the owned balls, then removes the pick-up; the dead line calls the
 * removal alone, so nothing is gained there.
 */
#include "game/new_add_ball.h"

#include "game/game_hooks.h"
#include "game/speaker.h"

void NewAddBall::OnTriggerEnter(engine::Collider& other) {
    if (BallOf(other)) AddBallHit();
}

void NewAddBall::AddBallHit() {
    if (gameObject()->IsDestroyed()) return;  // collected earlier in this frame
    if (Speaker* s = Speaker::Instance()) s->PlayHitBall();
    // Unwired, the pick-up still goes but no count changes.
    if (int* balls = GameHooks::Read(GameHooks::Get().mCurrentBallsNum)) ++*balls;
    AddBallDead();
}

void NewAddBall::AddBallDead() {
    if (gameObject()->IsDestroyed()) return;
    GameHooks::Call(GameHooks::Get().ShowAddBallBreakEffect, transform().Position());
    RemoveFromBoard();
}
