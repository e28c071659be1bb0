#pragma once
// Clone pick-up: a ball passing through turns 45 degrees one way and a clone leaves 45 degrees
// the other way; it goes after the board's next move.
#include "core/callback.h"
#include "game/pickup.h"

class NewFaker : public PickUp {
  public:
    static NewFaker* Create() { return engine::Instantiate<NewFaker>("Prefabs/NewFaker"); }
    Callback<> mUpdate;

    void OnTriggerEnter(engine::Collider& other) override;
    void FakerHit(NewBall* ball);
    void UpdateState();
    void FakerDead();
};
