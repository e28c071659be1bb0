#pragma once
// Shows the player's saved coins in a text ("You have 12"), kept current while it is active:
// the continue and not-enough-coins dialogs show it beside the price.
#include <string>

#include "engine/component.h"
#include "engine/text.h"

namespace app {

class CoinsLabel : public engine::Component {
  public:
    engine::Ref<engine::Text> label;
    std::string prefix = "You have ";

    void Start() override { Update(); }
    void Update() override;
};

}  // namespace app
