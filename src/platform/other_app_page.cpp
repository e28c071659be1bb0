#include "platform/other_app_page.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "platform/device_overlay.h"

namespace platform {

void OtherAppPage::Awake() { gameObject()->SetRunInBackground(true); }

void OtherAppPage::Back() {
    if (!mClosing) OnBack();
    mClosing = true;
}

void OtherAppPage::TakeOver(OtherAppPage* old) {
    if (!old) return;
    mPaused = old->mPaused;
    old->mPaused = false;
    DeviceOverlay::ClosePage(old->gameObject());
}

void OtherAppPage::Update() {
    if (mClosing) {
        const bool resume = mPaused;
        mPaused = false;
        DeviceOverlay::ClosePage(gameObject());
        if (resume) engine::Engine::SetAppPaused(false);
        return;
    }
    if (!mPaused && !engine::Engine::AppPaused()) {
        mPaused = true;
        engine::Engine::SetAppPaused(true);
    }
}

}  // namespace platform
