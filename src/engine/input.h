#pragma once
// Touches, the mouse and the back key. Runners and input scripts queue raw events; the frame
// loop applies them at the start of each frame. The pointer is touch 0 and mouse button 0.
// Screen positions are pixels with the origin at the bottom left, y up.
//
// Reads are routed: while a modal object is open (engine/modal.h), a component outside the top
// modal one, or on an object marked for removal, reads no touch, no mouse button and no back key
// from its hooks. A press that began
// under a modal object belongs to it until it is released; a press that a modal object opens
// over is seen once more as Canceled by the components under it, then no more.
#include <vector>

#include "engine/math.h"

namespace engine {

class Component;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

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

    /// The pointer as it is, for the event system that routes it to the UI.
    struct Pointer {
        bool held = false, down = false, up = false;
        Vec2 position;
    };
    static Pointer RawPointer();

    // Feeding.
    static void QueueDown(Vec2 screen);
    static void QueueMove(Vec2 screen);
    static void QueueUp(Vec2 screen);
    static void QueueKey(Key key);
    /// Applies queued events. A press and a release never land in the same frame: the later
    /// one waits for the next frame, so every press is seen.
    static void BeginFrame();
    static void Reset();
    /// The component whose hook the frame loop is running, so reads can be routed; null
    /// outside hooks, where reads see the input as it is.
    static void SetReader(const Component* reader);
};

}  // namespace engine
