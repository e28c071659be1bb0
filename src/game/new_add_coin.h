#pragma once
// Coin pick-up: one coin, saved at once.
#include "game/pickup.h"

class NewAddCoin : public PickUp {
  public:
    static NewAddCoin* Create() { return engine::Instantiate<NewAddCoin>("Prefabs/NewAddCoin"); }
    void OnTriggerEnter(engine::Collider& other) override;
    void AddCoinHit();
    void AddCoinDead();
};
