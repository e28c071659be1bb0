// The headless display: a software renderer on a memory surface, with no window and no video
// driver.
#include <SDL.h>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/screen.h"

namespace engine {
namespace {

class HeadlessDisplay final : public Display {
  public:
    explicit HeadlessDisplay(SDL_Surface* surface) : mSurface(surface) {}
    ~HeadlessDisplay() override {
        mRenderer.reset();
        SDL_FreeSurface(mSurface);
    }
    bool Init() {
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(mSurface);
        if (!sdl) return false;
        mRenderer = std::make_unique<Renderer>(sdl, mSurface);
        return true;
    }
    void DrawFrame() override { mRenderer->DrawScene(); }
    void Minimize() override {
        mMinimized = true;
        Engine::SetAppPaused(true);
    }
    void Restore() override {
        mMinimized = false;
        Engine::SetAppPaused(false);
    }
    bool IsHeadless() const override { return true; }

  private:
    SDL_Surface* mSurface;
};

}  // namespace

std::unique_ptr<Display> Display::CreateHeadless(int width, int height) {
    // A software renderer on a plain surface needs no video subsystem, so this works with no
    // display server at all and costs next to nothing. ARGB8888 is the format SDL fills and
    // blits fastest.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("Display: cannot make a headless surface: ") + SDL_GetError());
        return nullptr;
    }
    auto display = std::make_unique<HeadlessDisplay>(surface);
    if (!display->Init()) {
        Log::Error(std::string("Display: no software renderer: ") + SDL_GetError());
        return nullptr;
    }
    Screen::width = width;
    Screen::height = height;
    return display;
}

}  // namespace engine
