#pragma once
// The game clock. The runner drives it: real time in the window, exactly 1/60 s a frame headless.
#include <cstdint>

namespace engine {

struct Time {
    static inline double time = 0;  // game seconds since start; stands still in the background
    static inline double unscaledTime = 0;  // seconds of frames since start, background included
    static inline float unscaledDeltaTime = 0;
    static inline float deltaTime = 0;  // seconds of the current frame (fixed step inside it)
    static inline int64_t frameCount = 0;
    static inline float fixedDeltaTime = 1.f / 120.f;
    static inline double realtimeSinceStartup = 0;
    static inline int targetFrameRate = 60;
    static void Reset() {
        time = 0;
        unscaledTime = 0;
        unscaledDeltaTime = 0;
        deltaTime = 0;
        frameCount = 0;
        realtimeSinceStartup = 0;
    }
};

}  // namespace engine
