#include "game/new_double_life.h"

#include "engine/bind.h"
#include "game/new_ball.h"
#include "game/speaker.h"

void NewDoubleLife::OnTriggerEnter(engine::Collider& other) {
    if (NewBall* ball = BallOf(other)) DoubleLifeHit(ball);
}

void NewDoubleLife::DoubleLifeHit(NewBall* ball) {
    if (ball->isDoubleLife()) return;
    if (Speaker* s = Speaker::Instance()) s->PlayHitDoubleLife();
    ball->DoubleLife();
    // Made once: every ball through it passes here, and a bound member takes a heap block.
    if (!mUpdate) mUpdate = engine::Bind(this, &NewDoubleLife::RemoveFromBoard);
}

void NewDoubleLife::UpdateState() { Invoke(mUpdate); }

void NewDoubleLife::DoubleLifeDead() { RemoveFromBoard(); }
