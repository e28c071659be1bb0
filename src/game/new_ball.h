#pragma once
// One ball of a volley: launched from the launcher, bounces, may get a second life or a clone,
// and lands on the bottom border.
#include "core/callback.h"
#include "engine/component.h"
#include "engine/graphics.h"
#include "engine/texture.h"

namespace engine {
class Rigidbody2D;
}

class NewBall : public engine::Component {
  public:
    static NewBall* Creat();

    // Set by the template.
    engine::Ref<engine::Rigidbody2D> mRigibody;
    engine::Sprite mDefaultSprit, mDoubleLifeSprit, mFakerSprit;
    engine::Ref<engine::SpriteRenderer> mFace;

    int mHp = 1;
    engine::Vec2 mVelocity;
    Callback<NewBall*> mDeadCallback;

    bool isDoubleLife() const { return mIsDoubleLife; }
    bool isFaker() const { return mIsFaker; }

    void InitForNormal(engine::GameObject* parent, engine::Vec2 scale, engine::Vec2 velocity,
                       Callback<NewBall*> cb);
    void InitForFaker(engine::GameObject* parent, engine::Vec2 scale, engine::Vec2 velocity,
                      Callback<NewBall*> cb);
    void Shoot();
    void Freeze();
    void CheckDead();
    /// Lands for good where it is: stops, moves onto the launcher's height, reports its end.
    void LandNow();
    void DoubleLife();
    void CreateFaker();

    engine::Vec2 Velocity() const;
    /// Sets the body's velocity and the speed it is held at.
    void SetVelocity(engine::Vec2 v);

    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void SetLook(const engine::Sprite& sprite);
    bool mIsDoubleLife = false;
    bool mIsFaker = false;
};
