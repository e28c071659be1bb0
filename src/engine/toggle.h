#pragma once
// An on/off switch flipped by a click; shows its graphic while on.
#include <functional>
#include <vector>

#include "engine/event_system.h"

namespace engine {

class Toggle : public Component, public IPointerClickHandler {
  public:
    bool interactable = true;
    std::vector<std::function<void(bool)>> onValueChanged;
    Ref<GameObject> graphic;  // shown while on (e.g. a checkmark or the knob in the "on" place)

    bool isOn() const { return mIsOn; }
    /// Sets the state; runs onValueChanged only when it changes (and shows/hides graphic).
    void SetIsOn(bool on);
    /// Sets the state without running handlers (templates use it for the initial state, before
    /// Awake).
    void SetIsOnWithoutNotify(bool on);
    /// Flips when interactable.
    void OnPointerClick(const PointerEvent&) override;
    void Awake() override;

  private:
    void ShowGraphic();
    bool mIsOn = false;
};

}  // namespace engine
