#pragma once
// Easing curves: map normalised time t in [0, 1] to progress (0 at t = 0, 1 at t = 1).

namespace engine {

enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad, OutBack, OutBounce };

float Evaluate(Ease ease, float t);

}  // namespace engine
