#include "engine/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/game_object.h"

namespace engine {
namespace {

// A strip whose band is `pixels` wide with soft one-texel edges and a texel of clear margin on
// each side; drawn at one texel per pixel across, its edges come out anti-aliased.
struct Strip {
    std::shared_ptr<Texture> texture;
    float texels;  // full height of the strip
};

Strip StripFor(float pixels) {
    static std::map<int, Strip> cache;
    int key = std::clamp(int(std::lround(pixels * 4)), 1, 4 * 256);  // quarter pixels
    auto& slot = cache[key];
    if (!slot.texture) {
        float band = key / 4.f;
        int height = int(std::ceil(band)) + 2;
        Canvas canvas(4, height);
        canvas.Fill(Shapes::RoundedBox({-1, (height - band) / 2, 6, band}, 0), Color{1, 1, 1, 1});
        slot = {canvas.ToTexture(), float(height)};
    }
    return slot;
}

}  // namespace

void LineRenderer::Draw(Renderer& renderer) {
    if (positions.size() < 2 || width <= 0) return;
    std::vector<Vec2> points = positions;
    if (!useWorldSpace)
        for (Vec2& p : points) p = transform().DrawWorld().Apply(p);
    const float ppu = renderer.PixelsPerUnit();
    Strip strip = StripFor(width * ppu);
    const float half = strip.texels / ppu / 2;
    Rect texels{0, 0, 4, strip.texels};
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i], b = points[i + 1];
        Vec2 d = (b - a).Normalized();
        if (d == Vec2{}) continue;
        Vec2 n{-d.y * half, d.x * half};
        renderer.DrawTexture(*strip.texture, texels, {a - n, b - n, b + n, a + n}, color);
    }
    // Discs fill the notches where segments meet at an angle.
    if (points.size() > 2) {
        auto disc = Textures::Get("disc");
        Rect whole{0, 0, float(disc->Width()), float(disc->Height())};
        const float r = width / 2;
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            Vec2 p = points[i];
            renderer.DrawTexture(
                *disc, whole, {p + Vec2{-r, -r}, p + Vec2{r, -r}, p + Vec2{r, r}, p + Vec2{-r, r}},
                color);
        }
    }
}

}  // namespace engine
