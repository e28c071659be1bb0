#pragma once
// The trigger under the lowest playable floor: sweeps pick-ups away, and a brick reaching it
// loses the run.
#include "engine/component.h"

namespace engine {
class Collider;
}

class DeadLineCheck : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
