#pragma once
// A button that plays its click sound first, on every click, also when it is not interactable.
#include <string>

#include "engine/button.h"
#include "engine/event_system.h"

class UIButton : public engine::Button {
  public:
    std::string mAudioName;  // from the template; "btn_click.mp3" when empty

    void Awake() override;
    void OnPointerClick(const engine::PointerEvent& e) override;
};

/// A pointer handler that takes down, up and exit and does nothing with them.
class LongPressEventTrigger : public engine::Component,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IPointerExitHandler {
  public:
    void OnPointerDown(const engine::PointerEvent&) override {}
    void OnPointerUp(const engine::PointerEvent&) override {}
    void OnPointerExit(const engine::PointerEvent&) override {}
};
