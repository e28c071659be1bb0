#pragma once
// Fits a dialog's panel to what it shows: the panel hangs from the top of the dialog and ends
// a margin below the lowest active control anchored at the top (hidden buttons take no room).
#include "engine/component.h"
#include "engine/game_object.h"

namespace app {

class PanelFit : public engine::Component {
  public:
    engine::Ref<engine::GameObject> panel;
    float margin = 60;

    void Start() override { Update(); }
    void Update() override;
};

}  // namespace app
