#pragma once
// Second-life pick-up: every ball passing through it during a volley bounces once more at the
// bottom; it goes after the board's next move.
#include "core/callback.h"
#include "game/pickup.h"

class NewDoubleLife : public PickUp {
  public:
    static NewDoubleLife* Create() {
        return engine::Instantiate<NewDoubleLife>("Prefabs/NewDoubleLife");
    }
    Callback<> mUpdate;

    void OnTriggerEnter(engine::Collider& other) override;
    void DoubleLifeHit(NewBall* ball);
    void UpdateState();
    void DoubleLifeDead();
};
