#pragma once
// A progress bar that follows a percentage text ("42%"): its fill takes that share of the
// track's width, from the left.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/text.h"

namespace app {

class LoadingBar : public engine::Component {
  public:
    engine::Ref<engine::Text> percent;
    engine::Ref<engine::GameObject> fill;
    float width = 400;  // of the track, canvas units

    void Start() override { Update(); }
    void Update() override;
};

}  // namespace app
