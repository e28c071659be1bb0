#pragma once
// A polyline drawn as thick segments with round joints (an aiming line, a trail).
#include <vector>

#include "engine/graphics.h"

namespace engine {

class LineRenderer : public Graphic {
  public:
    /// Canvas units: world positions, or the object's local space when useWorldSpace is off.
    std::vector<Vec2> positions;
    bool useWorldSpace = true;
    /// Canvas units.
    float width = 4;

    LineRenderer() { raycastTarget = false; }
    void Draw(Renderer& renderer) override;
};

}  // namespace engine
