#pragma once
// Touches, the mouse and the back key. Runners and input scripts queue raw events; the frame
// loop applies them at the start of each frame. The pointer is touch 0 and mouse button 0.
// Screen positions are pixels with the origin at the bottom left, y up.
#include <functional>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

/// Back is the phone's back key; F9 is a developer key of the desktop (the ads debugger).
enum class Key { Back, F9 };

class Input {
  public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    static bool GetKeyDown(Key key);

    // Feeding.
    static void QueueDown(Vec2 screen);
    static void QueueMove(Vec2 screen);
    static void QueueUp(Vec2 screen);
    static void QueueKey(Key key);
    /// Applies queued events. A press and a release never land in the same frame: the later
    /// one waits for the next frame, so every press is seen.
    static void BeginFrame();
    static void Reset();
    /// Sees every back-key press first; returning true keeps it from GetKeyDown this frame. The
    /// emulated device's own screens take the back key this way. Other keys bypass it. Survives
    /// Reset.
    static void SetKeyHandler(std::function<bool(Key)> handler);
};

}  // namespace engine
