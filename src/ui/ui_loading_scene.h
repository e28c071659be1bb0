#pragma once
// The loading scene: counts 0% to 89% over 90 frames, then loads the main scene in the
// background and switches to it.
#include "engine/text.h"

class UILoadingScene : public engine::Component {
  public:
    engine::Ref<engine::Text> uiLoading;

    void Start() override;

  private:
    engine::Task Load();
    void SetText(int percent);
};
