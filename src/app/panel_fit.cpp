/*
 * Measures the dialog's active controls on each Update and lays the panel out again only when its
 * height or top anchor is off.
 */
#include "app/panel_fit.h"

#include <algorithm>
#include <cmath>

namespace app {

void PanelFit::Update() {
    if (!panel) return;
    float bottom = 0;
    for (auto& child : gameObject()->Children()) {
        if (child.get() == panel.Get() || !child->ActiveSelf()) continue;
        const engine::Transform& t = child->GetTransform();
        if (t.anchorMin.y != 1 || t.anchorMax.y != 1) continue;
        // Positions are centres: y -200 with height 80 puts the lower edge at 240.
        bottom = std::max(bottom, -t.AnchoredPosition().y + t.Size().y / 2);
    }
    const float height = std::min(bottom + margin, gameObject()->GetTransform().Size().y);
    engine::Transform& p = panel->GetTransform();
    if (std::abs(p.Size().y - height) < 0.5f && p.anchorMin.y == 1) return;
    p.SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height});
}

}  // namespace app
