/*
 * Carries a ball from setup through launch to landing. The Init methods store the launch velocity
 * and the landing callback, and Shoot puts that velocity on the body. Each entry at the bottom
 * costs one mHp: the ball turns back up while some is left, else it lands and reports through the
 * callback.
 */
#include "game/new_ball.h"

#include "engine/physics.h"
#include "engine/templates.h"
#include "game/game_hooks.h"
#include "game/layer_manager.h"

NewBall* NewBall::Creat() { return engine::Instantiate<NewBall>("Prefabs/NewBall"); }

void NewBall::SetLook(const engine::Sprite& sprite) {
    if (mFace) mFace->sprite = sprite;
}

void NewBall::InitForNormal(engine::GameObject* parent, engine::Vec2 scale, engine::Vec2 velocity,
                            Callback<NewBall*> cb) {
    gameObject()->SetParent(parent);
    transform().localScale = scale;
    transform().localPosition = {};
    transform().localRotation = 0;
    mIsDoubleLife = false;
    mIsFaker = false;
    mHp = 1;
    mVelocity = velocity;
    mDeadCallback = std::move(cb);
    SetLook(mDefaultSprit);
}

// The normal setup clears both flags, so they are set after it. With both set, the second-life and
// clone pick-ups ignore this ball.
void NewBall::InitForFaker(engine::GameObject* parent, engine::Vec2 scale, engine::Vec2 velocity,
                           Callback<NewBall*> cb) {
    InitForNormal(parent, scale, velocity, std::move(cb));
    mIsDoubleLife = true;
    mIsFaker = true;
    SetLook(mFakerSprit);
}

engine::Vec2 NewBall::Velocity() const {
    return mRigibody ? mRigibody->velocity() : engine::Vec2{};
}

void NewBall::SetVelocity(engine::Vec2 v) {
    if (!mRigibody) return;
    mRigibody->SetVelocity(v);
    mRigibody->fixedSpeed = v.Length();
}

void NewBall::Shoot() {
    gameObject()->SetActive(true);
    SetVelocity(mVelocity);
}

// Leaves the current velocity in mVelocity, where the next Shoot picks it up. A second call before
// that would store zero.
void NewBall::Freeze() {
    mVelocity = Velocity();
    SetVelocity({});
}

void NewBall::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.layer != LayerManager::Instance()->LayerUI) return;
    engine::Vec2 v = Velocity();
    // A stopped ball has to stay still; its zero v.y would otherwise match the second range below.
    if (v.x == 0 && v.y == 0) return;
    // Never let a ball creep almost horizontally between the walls.
    if (v.y > 0 && v.y < 1)
        v.y = 1;
    else if (v.y > -1 && v.y <= 0)
        v.y = -1;
    else
        return;
    // The held speed stays as launched, so the ball keeps its pace after the nudge.
    mRigibody->SetVelocity(v);
}

void NewBall::CheckDead() {
    --mHp;
    engine::Vec2 v = Velocity();
    // With mHp 2, the first entry leaves 1 and (3, -7) becomes (3, 7); the next leaves 0 and
    // lands.
    if (mHp > 0) {
        SetVelocity({v.x, -v.y});
        return;
    }
    LandNow();
}

void NewBall::LandNow() {
    mHp = 0;
    SetVelocity({});
    transform().localRotation = 0;
    engine::Vec2 p = transform().Position();
    if (engine::GameObject* parent = gameObject()->Parent())
        p.y = parent->GetTransform().Position().y;
    transform().SetPosition(p);
    // Runs last, so the receiver finds the ball stopped and at its final position.
    Invoke(mDeadCallback, this);
}

void NewBall::DoubleLife() {
    mIsDoubleLife = true;
    ++mHp;
    SetLook(mDoubleLifeSprit);
}

void NewBall::CreateFaker() {
    mIsFaker = true;
    GameHooks::Call(GameHooks::Get().CreateFakerBall, this);
}
