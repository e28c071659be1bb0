#pragma once
// Keeps the drag hint off the bricks: its content hides while any brick or pick-up reaches
// down into the hint's band (a saved run that ended at the line).
#include "engine/component.h"
#include "engine/game_object.h"

namespace app {

class DragHint : public engine::Component {
  public:
    engine::Ref<engine::GameObject> content;
    /// The object the board's bricks and pick-ups are children of.
    engine::Ref<engine::GameObject> board;
    /// Canvas height of the band's top edge.
    float top = 255;

    void Update() override;
};

}  // namespace app
