/*
 * Swings the face's alpha from 0 to peak and back once per period, counted from the moment of
 * enabling.
 */
#include "app/warning_flash.h"

#include <cmath>

#include "engine/time.h"

namespace app {

void WarningFlash::OnEnable() {
    mStart = engine::Time::time;
    Update();
}

void WarningFlash::Update() {
    if (!face) return;
    const double phase = (engine::Time::time - mStart) / period;
    // Half a period in, the cosine is -1 and alpha equals peak; at whole periods it is 0.
    face->color.a = peak * float(0.5 - 0.5 * std::cos(phase * 2 * 3.14159265358979));
}

}  // namespace app
