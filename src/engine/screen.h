#pragma once
// The screen in pixels and the canvas (720 x 1280 reference) letterboxed onto it.
#include "engine/math.h"

namespace engine {

struct Screen {
    static inline int width = 720;
    static inline int height = 1280;
    static inline int referenceWidth = 720;
    static inline int referenceHeight = 1280;

    /// Canvas units per screen pixel are 1 / Scale().
    static float Scale() {
        float sx = float(width) / referenceWidth, sy = float(height) / referenceHeight;
        return sx < sy ? sx : sy;
    }
    /// Screen pixel of the canvas origin (bottom-left corner of the letterboxed canvas).
    static Vec2 Offset() {
        float s = Scale();
        return {(width - referenceWidth * s) / 2, (height - referenceHeight * s) / 2};
    }
    static Vec2 ScreenToCanvas(Vec2 screen) { return (screen - Offset()) / Scale(); }
    static Vec2 CanvasToScreen(Vec2 canvas) { return canvas * Scale() + Offset(); }
    /// World units are canvas units / 100: one board cell is 1 x 1.
    static Vec2 ScreenToWorld(Vec2 screen) { return ScreenToCanvas(screen) / 100.f; }
};

}  // namespace engine
