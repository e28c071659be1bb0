#pragma once
// A brick on the warning floor: a red copy of its face over it, whose alpha swings on the game
// clock while the object is active.
#include "engine/component.h"
#include "engine/graphics.h"

namespace app {

class WarningFlash : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> face;
    /// Seconds for one flash, and the alpha at its peak.
    float period = 0.6f;
    float peak = 0.75f;

    void OnEnable() override;
    void Update() override;

  private:
    double mStart = 0;
};

}  // namespace app
