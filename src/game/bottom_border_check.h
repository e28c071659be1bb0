#pragma once
// The trigger along the bottom of the field: a ball entering it has landed.
#include "engine/component.h"

namespace engine {
class Collider;
}

class BottomBorderCheck : public engine::Component {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};
