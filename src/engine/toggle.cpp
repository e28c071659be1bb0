#include "engine/toggle.h"

#include "engine/game_object.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == mIsOn) return;
    SetIsOnWithoutNotify(on);
    // A handler may destroy this toggle; the copy keeps the loop valid.
    auto handlers = onValueChanged;
    for (auto& fn : handlers)
        if (fn) fn(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    mIsOn = on;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (interactable) SetIsOn(!mIsOn);
}

// A template may set graphic after the initial state.
void Toggle::Awake() { ShowGraphic(); }

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(mIsOn);
}

}  // namespace engine
