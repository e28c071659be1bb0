#pragma once
// A cover over a screen that fades out each time the screen is shown, so screens change with
// a fade instead of a cut. It takes no touches and is invisible once done.
#include "engine/component.h"
#include "engine/graphics.h"

namespace app {

class ScreenFade : public engine::Component {
  public:
    engine::Ref<engine::Image> cover;
    float duration = 0.3f;

    void OnEnable() override;
    void Update() override;

  private:
    double mStart = 0;
};

}  // namespace app
