/*
 * Turns a drawable's local rect into four world corners and hands them to the renderer as a
 * textured quad, a nine-slice or a plain fill. Image takes its rect from the transform,
 * SpriteRenderer builds one from size and pivot; both then go through WorldQuad. Textured draws
 * also pass the result of Still.
 */
#include "engine/graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine {

Graphic::~Graphic() {
    // The object lists its graphics as raw pointers, so an entry left behind would dangle.
    if (GameObject* o = gameObject()) std::erase(o->mGraphics, this);
}

Quad Graphic::WorldQuad(Rect r) const {
    const Affine& m = transform().DrawWorld();
    // SpriteRenderer's flips rely on this corner order.
    return {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
            m.Apply({r.x, r.y + r.h})};
}

// At rest when nothing in its chain is scaled: pops, pulses and pop-ins all scale.
bool Graphic::Still() const {
    Vec2 s = transform().DrawLossyScale();
    return std::abs(s.x - 1) < 1e-4f && std::abs(s.y - 1) < 1e-4f;
}

void Image::Draw(Renderer& renderer) {
    Rect r = transform().LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    const bool still = Still();
    if (sprite) {
        Rect region = sprite.Region();
        if (preserveAspect && region.w > 0 && region.h > 0) {
            // The smaller ratio fits both ways: a 50x50 region in a 200x100 rect gets s = 2, so
            // 100x100, shifted 50 in x.
            float s = std::min(r.w / region.w, r.h / region.h);
            Rect fit{0, 0, region.w * s, region.h * s};
            fit.x = r.x + (r.w - fit.w) / 2;
            fit.y = r.y + (r.h - fit.h) / 2;
            r = fit;
        }
        if (sprite.border > 0) {
            float units = cornerRadius > 0 ? cornerRadius : sprite.border;
            renderer.DrawNineSlice(*sprite.texture, region, sprite.border, WorldQuad(r), {r.w, r.h},
                                   units, color, false, still);
        } else {
            renderer.DrawTexture(*sprite.texture, region, WorldQuad(r), color, still);
        }
        return;
    }
    if (cornerRadius > 0) {
        // A corner texture at the on-screen radius keeps the curve crisp at any window size.
        Vec2 scale = transform().DrawLossyScale();
        float onScreen = cornerRadius * renderer.PixelsPerUnit() *
                         std::min(std::abs(scale.x), std::abs(scale.y));
        // Radius 12 at 1.5 pixels per unit, unscaled, gives 18 texels; the floor of 1 covers a
        // scale of zero.
        int texels = std::max(1, int(std::ceil(onScreen)));
        auto corner = Textures::RoundedCorner(texels);
        Rect whole{0, 0, float(corner->Width()), float(corner->Height())};
        renderer.DrawNineSlice(*corner, whole, float(texels), WorldQuad(r), {r.w, r.h},
                               cornerRadius, color, /*solidMiddle=*/true, still);
        return;
    }
    renderer.FillQuad(WorldQuad(r), color);
}

void SpriteRenderer::Draw(Renderer& renderer) {
    Vec2 pivot = sprite ? sprite.pivot : Vec2{0.5f, 0.5f};
    Rect local{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Quad q = WorldQuad(local);
    // Reordering corners mirrors the picture over the same area; both flips together make a half
    // turn.
    if (flipX) q = {q[1], q[0], q[3], q[2]};
    if (flipY) q = {q[3], q[2], q[1], q[0]};
    if (sprite)
        renderer.DrawTexture(*sprite.texture, sprite.Region(), q, color, Still());
    else
        renderer.FillQuad(q, color);
}

}  // namespace engine
