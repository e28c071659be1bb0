// The SDL window display: a resizable desktop window that also feeds input.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/screen.h"

namespace engine {
namespace {

// Turns SDL's events into Input calls and pause changes. Screen holds the renderer's output size,
// and the pointer positions queued here are in those pixels with y up.
class WindowDisplay final : public Display {
  public:
    ~WindowDisplay() override {
        // The renderer goes before the window it draws to. Left to the base class, it would be
        // destroyed only after the window and the video subsystem were gone.
        mRenderer.reset();
        if (mWindow) SDL_DestroyWindow(mWindow);
        // Balances the SDL_InitSubSystem in CreateWindow, also when Init failed halfway.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // On false, SDL_GetError holds the reason and the destructor releases whatever was already
    // made.
    bool Init(const std::string& title, int width, int height) {
        Uint32 flags = SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
        // The canvas fills the page at the screen's own pixel density; the picture keeps its
        // proportions inside it, with bars.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags);
        if (!mWindow) return false;
        SDL_Renderer* sdl =
            SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl) {
            Log::Warning(std::string("Display: no accelerated renderer (") + SDL_GetError() +
                         "), drawing in software");
            sdl = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl) return false;
        // Zeroed so that a failed query leaves name null, logged as "?". The flags are read back
        // because vsync was only requested.
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        Log::Info(std::string("Display: renderer ") + (info.name ? info.name : "?") +
                  ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
        mRenderer = std::make_unique<Renderer>(sdl);
        // Needs mRenderer, so it comes after the renderer is made.
        UpdateScreenSize();
        return true;
    }

    void PollEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }

    void DrawFrame() override { mRenderer->DrawScene(); }
#ifdef __EMSCRIPTEN__
    // A page cannot hide itself: going to the back is the app's pause straight away.
    void Minimize() override { Engine::SetAppPaused(true); }
    void Restore() override { Engine::SetAppPaused(false); }
#else
    // Only asks the window system; mMinimized and the pause follow when HandleWindow gets the
    // resulting event.
    void Minimize() override { SDL_MinimizeWindow(mWindow); }
    void Restore() override { SDL_RestoreWindow(mWindow); }
#endif
    bool IsHeadless() const override { return false; }

  private:
    void UpdateScreenSize() {
        // Asks the renderer, not the window: on a high-density screen the output has more pixels
        // than the window has units.
        SDL_GetRendererOutputSize(mRenderer->Sdl(), &Screen::width, &Screen::height);
    }

    // Window coordinates (y down) to screen pixels (y up, output resolution).
    Vec2 FromWindow(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(mWindow, &ww, &wh);
        // With a 450x800 window and a 900x1600 output both factors are 2, so a click at (0, 0)
        // becomes (1, 1599). The added half aims at the centre of the window unit.
        float sx = float(Screen::width) / ww, sy = float(Screen::height) / wh;
        return {(x + 0.5f) * sx, Screen::height - (y + 0.5f) * sy};
    }

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                Engine::RequestQuit();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches also arrive as mice; the finger events below handle those.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::QueueDown(FromWindow(float(e.button.x), float(e.button.y)));
                break;
            // Moves are queued whether or not a button is held.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::QueueMove(FromWindow(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::QueueUp(FromWindow(float(e.button.x), float(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                HandleFinger(e.tfinger, e.type);
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding a key counts as one press.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    Input::QueueKey(Key::Back);
                else if (!e.key.repeat && e.key.keysym.sym == SDLK_F9)
                    Input::QueueKey(Key::F9);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Engine::SetAppPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Engine::SetAppPaused(false);
                break;
            case SDL_WINDOWEVENT:
                HandleWindow(e.window);
                break;
            default:
                break;
        }
    }

    void HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
        // The first finger down is the pointer until it lifts; the rest are ignored.
        if (type == SDL_FINGERDOWN && !mFingerDown) {
            mFingerDown = true;
            mFinger = f.fingerId;
        } else if (!mFingerDown || f.fingerId != mFinger) {
            // Reached by a second finger going down, and by moves and lifts of a finger that is
            // not the pointer.
            return;
        }
        // Finger positions run from 0 to 1 with y down: (0.5, 0.25) on a 450x800 screen gives
        // (225, 600).
        Vec2 p{f.x * Screen::width, (1 - f.y) * Screen::height};
        if (type == SDL_FINGERDOWN) {
            Input::QueueDown(p);
        } else if (type == SDL_FINGERMOTION) {
            Input::QueueMove(p);
        } else {
            Input::QueueUp(p);
            // The next finger to go down becomes the pointer. One that is already resting on the
            // screen cannot take over, as its moves are dropped until it lifts.
            mFingerDown = false;
        }
    }

    void HandleWindow(const SDL_WindowEvent& w) {
#ifdef __EMSCRIPTEN__
        // In a page only its visibility is the app's pause (the page tells the engine); focus
        // moves to the address bar and back without leaving the game.
        if (w.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
#endif
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                UpdateScreenSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // Remembered apart from the pause, because losing focus pauses too without
                // minimising.
                mMinimized = true;
                Engine::SetAppPaused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // Minimising may bring this event as well; SetAppPaused returns at once when the
                // state is unchanged, so the pause hooks run once.
                Engine::SetAppPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                mMinimized = false;
                Engine::SetAppPaused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // Gaining focus while still minimised does not resume the app; the restored or
                // maximised event does that.
                if (!mMinimized) Engine::SetAppPaused(false);
                break;
            default:
                break;
        }
    }

    SDL_Window* mWindow = nullptr;
    bool mFingerDown = false;
    // Meaningful only while mFingerDown is true.
    SDL_FingerID mFinger = 0;
};

}  // namespace

std::unique_ptr<Display> Display::CreateWindow(const std::string& title, int width, int height) {
    // Required before SDL is initialised, because SDL_MAIN_HANDLED leaves SDL's own main wrapper
    // out.
    SDL_SetMainReady();
    // The first click on an unfocused window should still play.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Display: no video: ") + SDL_GetError());
        return nullptr;
    }
    // From here the display's destructor shuts the video subsystem down; the return above has
    // nothing to undo.
    auto display = std::make_unique<WindowDisplay>();
    if (!display->Init(title, width, height)) {
        // The display is still alive here, so its cleanup cannot replace the error text before it
        // is logged.
        Log::Error(std::string("Display: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    return display;
}

}  // namespace engine
