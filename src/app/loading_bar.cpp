#include "app/loading_bar.h"

#include <algorithm>
#include <cstdlib>

namespace app {

void LoadingBar::Update() {
    if (!percent || !fill) return;
    const float share = std::clamp(std::atoi(percent->text.c_str()) / 100.f, 0.f, 1.f);
    engine::Transform& t = fill->GetTransform();
    // Left-anchored in the track, so it grows to the right.
    t.SetLayout({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {width * share, t.sizeDelta.y});
}

}  // namespace app
