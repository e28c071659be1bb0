#include "engine/button.h"

#include "engine/game_object.h"

namespace engine {
namespace {

Color Darkened(Color c) { return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a}; }

// Mostly washed out towards its own brightness, a little darker.
Color Greyed(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto grey = [l](float v) { return (v + (l - v) * 0.75f) * 0.8f; };
    return {grey(c.r), grey(c.g), grey(c.b), c.a};
}

}  // namespace

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // A listener may close the dialog (or load a scene) and take this button with it.
    auto listeners = onClick;
    for (auto& fn : listeners)
        if (fn) fn();
}

void Button::OnPointerDown(const PointerEvent&) {
    mHeld = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    mHeld = false;
    ApplyTint();
}

void Button::OnPointerExit(const PointerEvent&) {
    mHeld = false;
    ApplyTint();
}

// Picks up interactable changes and colours set by others before the frame is drawn.
void Button::LateUpdate() { ApplyTint(); }

void Button::OnDisable() {
    mHeld = false;
    RestoreTint();
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    if (auto* image = gameObject()->GetComponent<Image>()) return image;
    return gameObject()->GetComponent<Graphic>();
}

void Button::ApplyTint() {
    Graphic* g = Target();
    if (!g) {  // a button without a picture has nothing to tint
        RestoreTint();
        return;
    }
    if (mTinted.Get() != g) {
        RestoreTint();
        mTinted = g;
        mBase = mShown = g->color;
    }
    if (!(g->color == mShown)) mBase = g->color;
    mShown = !interactable ? Greyed(mBase) : mHeld ? Darkened(mBase) : mBase;
    g->color = mShown;
}

void Button::RestoreTint() {
    Graphic* g = mTinted.Get();
    if (g && g->color == mShown) g->color = mBase;
    mTinted.Reset();
}

}  // namespace engine
