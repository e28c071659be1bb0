/*
 * Falls back to a default sound when the template names none, and plays the sound before the base
 * class handles the click.
 */
#include "ui/ui_button.h"

#include "game/audio_source_pool.h"

void UIButton::Awake() {
    engine::Button::Awake();
    if (mAudioName.empty()) mAudioName = "btn_click.mp3";
}

void UIButton::OnPointerClick(const engine::PointerEvent& e) {
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(mAudioName);
    engine::Button::OnPointerClick(e);
}
