/*
 * Keeps the game paused while a page of another app covers it. Back only marks the page as
 * closing; the next Update closes it and resumes the game. mPaused means that this page owes the
 * game a resume, a debt TakeOver hands on when one page replaces another. Awake lets the page's
 * object run in the background, as the closing depends on Update.
 */
#include "platform/other_app_page.h"

#include "engine/bind.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/graphics.h"
#include "platform/device_overlay.h"
#include "platform/page_parts.h"

namespace platform {

void OtherAppPage::Awake() { gameObject()->SetRunInBackground(true); }

void OtherAppPage::Back() {
    // The hook runs before the flag is set, so it still sees Closing() false and must not call
    // Back, which would recurse.
    if (!mClosing) OnBack();
    mClosing = true;
}

engine::GameObject* OtherAppPage::CreateTopBar(engine::Color bar, const std::string& backName,
                                               engine::Color backFace, engine::Color ink) {
    engine::GameObject* top = page::Create(gameObject(), page::PanelDef{.name = "TopBar",
                                                                        .anchor = {0.5f, 1},
                                                                        .position = {0, -70},
                                                                        .size = {720, 140},
                                                                        .color = bar})
                                  ->gameObject();
    page::Create(top, page::ButtonDef{.name = backName,
                                      .text = "< Back",
                                      .anchor = {0, 0.5f},
                                      .position = {110, 0},
                                      .size = {180, 76},
                                      .face = backFace,
                                      .ink = ink,
                                      .onClick = engine::Bind(this, &OtherAppPage::Back)});
    return top;
}

void OtherAppPage::TakeOver(OtherAppPage* old) {
    if (!old) return;
    mPaused = old->mPaused;
    // Cleared before closing, so the old page no longer owes a resume.
    old->mPaused = false;
    DeviceOverlay::ClosePage(old->gameObject());
}

void OtherAppPage::Update() {
    if (mClosing) {
        // Copied first, so no member is read once ClosePage has been called.
        const bool resume = mPaused;
        mPaused = false;
        DeviceOverlay::ClosePage(gameObject());
        if (resume) engine::Engine::SetAppPaused(false);
        return;
    }
    // If something else has already paused the app, this page claims nothing and won't resume it
    // on closing. It looks again each frame and pauses once the app runs.
    if (!mPaused && !engine::Engine::AppPaused()) {
        mPaused = true;
        engine::Engine::SetAppPaused(true);
    }
}

}  // namespace platform
