#include "game/new_faker.h"

#include "engine/bind.h"
#include "game/new_ball.h"
#include "game/speaker.h"

void NewFaker::OnTriggerEnter(engine::Collider& other) {
    if (NewBall* ball = BallOf(other)) FakerHit(ball);
}

void NewFaker::FakerHit(NewBall* ball) {
    if (ball->isFaker()) return;
    if (Speaker* s = Speaker::Instance()) s->PlayHitFaker();
    ball->transform().SetPosition(transform().Position());
    ball->CreateFaker();
    // Made once: every ball through it passes here, and a bound member takes a heap block.
    if (!mUpdate) mUpdate = engine::Bind(this, &NewFaker::RemoveFromBoard);
}

void NewFaker::UpdateState() { Invoke(mUpdate); }

void NewFaker::FakerDead() { RemoveFromBoard(); }
