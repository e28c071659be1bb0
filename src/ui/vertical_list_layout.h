#pragma once
// Stacks the active children of its object from the top, one under another, and makes the
// object as tall as the stack, so a vertical scroll view over it scrolls the whole list.
#include "engine/component.h"

class VerticalListLayout : public engine::Component {
  public:
    float spacing = 16;
    float padding = 0;  // above the first and below the last child

    void LateUpdate() override;
    /// Places the children now.
    void Arrange();
};
