#pragma once
// A clickable UI element: runs its listeners on a click, and tints its graphic while pressed
// and while not interactable.
#include <functional>
#include <vector>

#include "engine/event_system.h"
#include "engine/graphics.h"

namespace engine {

class Button : public Component,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerExitHandler {
  public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    /// The graphic tinted for feedback; empty: the object's Image, else its first Graphic.
    Ref<Graphic> targetGraphic;

    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    /// Runs onClick when interactable.
    void OnPointerClick(const PointerEvent&) override;
    /// What a click does (also used by scripts that tap a named object): runs a snapshot of
    /// onClick when interactable and active, so listeners may destroy the button or its dialog.
    void Press();

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerExit(const PointerEvent&) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    Graphic* Target() const;
    /// Writes the tint for the current state, taking outside colour changes as the new base.
    void ApplyTint();
    void RestoreTint();

    bool mHeld = false;
    Ref<Graphic> mTinted;  // the graphic whose colour we last wrote
    Color mBase, mShown;
};

}  // namespace engine
