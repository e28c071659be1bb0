/*
 * Recomputes the whole stack every LateUpdate, so children added, resized or hidden meanwhile need
 * not report it.
 */
#include "ui/vertical_list_layout.h"

#include "engine/game_object.h"

void VerticalListLayout::LateUpdate() { Arrange(); }

void VerticalListLayout::Arrange() {
    engine::Transform& self = transform();
    float y = padding;
    for (const auto& child : gameObject()->Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        engine::Transform& t = child->GetTransform();
        float h = t.Size().y;
        t.anchorMin = {0.5f, 1};
        t.anchorMax = {0.5f, 1};
        t.pivot = {0.5f, 1};
        t.SetAnchoredPosition({0, -y});
        y += h + spacing;
    }
    // Two children of height 100, spacing 16 and padding 10: y goes 10, 126, 242, drops the
    // trailing gap to 226 and ends at 236.
    if (y > padding) y -= spacing;
    y += padding;
    self.sizeDelta.y = y - (self.Size().y - self.sizeDelta.y);
}
