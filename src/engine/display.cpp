/*
 * Renders before saving, so the PNG shows the current state.
 */
#include "engine/display.h"

#include "engine/renderer.h"

namespace engine {

bool Display::SavePng(const std::string& path) {
    mRenderer->Render();
    return mRenderer->SavePng(path);
}

}  // namespace engine
