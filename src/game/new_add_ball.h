#pragma once
// Extra-ball pick-up: one more ball from the next volley on.
#include "game/pickup.h"

class NewAddBall : public PickUp {
  public:
    static NewAddBall* Create() { return engine::Instantiate<NewAddBall>("Prefabs/NewAddBall"); }
    void OnTriggerEnter(engine::Collider& other) override;
    void AddBallHit();
    void AddBallDead();
};
