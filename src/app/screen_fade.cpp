/*
 * Makes the cover opaque on enable, then derives its alpha in each update from the share of the
 * duration that has passed.
 */
#include "app/screen_fade.h"

#include <algorithm>

#include "engine/time.h"

namespace app {

void ScreenFade::OnEnable() {
    mStart = engine::Time::time;
    if (cover) cover->color.a = 1;
}

void ScreenFade::Update() {
    if (!cover) return;
    const float t = std::clamp(float((engine::Time::time - mStart) / duration), 0.f, 1.f);
    // Halfway through, t = 0.5 leaves an alpha of 0.25; the clamp holds it at 0 afterwards.
    cover->color.a = (1 - t) * (1 - t);  // fast at first, then settles
}

}  // namespace app
