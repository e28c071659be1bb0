/*
 * Draws the pictures in code: one maker function for each kind sizes a Canvas in texels, lays
 * shapes on it from back to front and turns it into a texture. The y axis points up, so a larger y
 * is nearer the top of the picture. The table in Entries pairs each name with its maker, and it is
 * the single source for both public functions: RegisterArt hands the makers to the engine's
 * texture registry, and ArtNames lists the same names for preparing them. A picture added to the
 * table is therefore registered and listed at once.
 */
#include "app/art.h"

#include <cmath>

#include "engine/texture.h"

namespace app {
namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect;
using engine::Vec2;
namespace Shapes = engine::Shapes;
namespace Paints = engine::Paints;

const Color kWhite{1, 1, 1, 1};

// Splits 0xRRGGBB into channels from 0 to 1: 0xffd23f gives 255, 210 and 63, or about 1, 0.82 and
// 0.25. Bits above the lowest 24 are masked off, so opacity comes from the second argument alone.
Color Rgb(unsigned hex, float a = 1) {
    return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, a};
}

// White, so the brick's colour comes from the tint; a soft top light and a darker bottom
// edge give it some depth.
std::shared_ptr<engine::Texture> Brick() {
    Canvas c(96, 96);
    // The gradient runs over the body's own height, y 2 to 94, from grey at the bottom to white at
    // the top. The two-texel margin keeps the rounded edge clear of the canvas border.
    c.Fill(Shapes::RoundedBox({2, 2, 92, 92}, 16),
           Paints::Vertical(Color{0.78f, 0.78f, 0.8f, 1}, kWhite, 2, 94));
    c.Fill(Shapes::RoundedBox({8, 50, 80, 38}, 12), Color{1, 1, 1, 0.18f});
    c.Stroke(Shapes::RoundedBox({3, 3, 90, 90}, 15), 2, Color{1, 1, 1, 0.35f});
    return c.ToTexture();
}

// The glow goes down first so that the body covers its middle. The white centre of the gradient
// and the small highlight both sit up and left of the middle, which makes the flat disc read as a
// lit sphere.
std::shared_ptr<engine::Texture> Ball(unsigned body, unsigned rim) {
    Canvas c(48, 48);
    Vec2 o{24, 24};
    c.Glow(Shapes::Circle(o, 17), 6, Rgb(body, 0.35f));
    c.Fill(Shapes::Circle(o, 18), Paints::Radial({19, 30}, 22, Rgb(0xffffff), Rgb(body)));
    c.Stroke(Shapes::Circle(o, 18), 2, Rgb(rim));
    c.FillCircle({18, 31}, 4, Color{1, 1, 1, 0.8f});
    return c.ToTexture();
}

// The three looks of a flying ball side by side in one texture (cells kBallCell wide, the
// picture one texel in), so a volley of mixed balls is one run of copies of one texture.
std::shared_ptr<engine::Texture> BallAtlas() {
    const std::shared_ptr<engine::Texture> looks[3] = {
        Ball(0xf4f6ff, 0xc9cff5), Ball(0xff8fb1, 0xff5d8f), Ball(0x8fe3ff, 0x4cb8e6)};
    // The column picks the look and the texel in it: x = 51 is cell 1, texel 0. The first and last
    // columns of a cell ask for texels -1 and 48, just outside the 48-wide look, and form the gap
    // between neighbours. The lambda borrows the local looks, so it must not outlive this call.
    return engine::Texture::Create(3 * kBallCell, 48, [&](int x, int y) {
        return looks[x / kBallCell]->GetPixel(x % kBallCell - 1, y);
    });
}

std::shared_ptr<engine::Texture> AddBall() {
    Canvas c(80, 80);
    Vec2 o{40, 40};
    c.FillRing(o, 30, 5, Rgb(0x7cf29c));
    c.FillLine({40, 26}, {40, 54}, 7, Rgb(0x7cf29c));
    c.FillLine({26, 40}, {54, 40}, 7, Rgb(0x7cf29c));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Coin() {
    Canvas c(80, 80);
    Vec2 o{40, 40};
    c.Glow(Shapes::Circle(o, 24), 8, Rgb(0xffd23f, 0.4f));
    c.Fill(Shapes::Circle(o, 25), Paints::Radial({33, 47}, 30, Rgb(0xfff2a8), Rgb(0xf2a516)));
    c.Stroke(Shapes::Circle(o, 19), 3, Rgb(0xc98310));
    c.Fill(Shapes::RoundedBox({36, 28, 8, 24}, 3), Rgb(0xc98310));
    return c.ToTexture();
}

// Two overlapping circles make the lobes and a triangle the point, all scaled by s around the
// centre. With s = 13 at (40, 40) the tip lies at y = 25.7, well inside the ring DoubleLife draws
// around it. The parts are joined before the fill so that a translucent colour would not show
// darker where they overlap.
void Heart(float cx, float cy, float s, Canvas& c, Color col) {
    auto heart =
        Shapes::Union(Shapes::Union(Shapes::Circle({cx - 0.5f * s, cy + 0.25f * s}, 0.55f * s),
                                    Shapes::Circle({cx + 0.5f * s, cy + 0.25f * s}, 0.55f * s)),
                      Shapes::Polygon({{cx - 1.02f * s, cy + 0.05f * s},
                                       {cx + 1.02f * s, cy + 0.05f * s},
                                       {cx, cy - 1.1f * s}}));
    c.Fill(heart, col);
}

std::shared_ptr<engine::Texture> DoubleLife() {
    Canvas c(80, 80);
    c.FillRing({40, 40}, 30, 5, Rgb(0xff6b9a));
    Heart(40, 40, 13, c, Rgb(0xff6b9a));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Faker() {
    Canvas c(80, 80);
    c.FillRing({40, 40}, 30, 5, Rgb(0x6bd5ff));
    c.FillCircle({31, 36}, 9, Rgb(0x6bd5ff));
    c.FillCircle({49, 44}, 9, Rgb(0x6bd5ff, 0.7f));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Launcher() {
    Canvas c(64, 64);
    c.Glow(Shapes::Circle({32, 32}, 18), 8, Rgb(0xffffff, 0.25f));
    // The tip points up, and the disc drawn next hides the triangle's base: at y = 36 the disc is
    // about 14.8 wide on either side, the base 14.
    c.FillTriangle({32, 62}, {18, 36}, {46, 36}, Rgb(0xffffff, 0.9f));
    c.FillCircle({32, 30}, 16, Rgb(0x3a4378));
    c.FillRing({32, 30}, 16, 3, Rgb(0xffffff, 0.9f));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Spark() {
    Canvas c(24, 24);
    c.Glow(Shapes::Circle({12, 12}, 5), 6, Color{1, 1, 1, 0.6f});
    c.FillCircle({12, 12}, 6, kWhite);
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Hand() {
    // The how-to-play picture: a finger dragging down and the shot going up.
    Canvas c(320, 240);
    c.FillLine({160, 40}, {230, 200}, 6, Color{1, 1, 1, 0.5f});
    c.FillTriangle({236, 214}, {216, 192}, {240, 186}, Color{1, 1, 1, 0.8f});
    // The drag runs down from (150, 200) to the fingertip at (90, 60), while the shot above leaves
    // the ball at (160, 40) and climbs to the right.
    c.FillLine({150, 200}, {90, 60}, 10, Rgb(0x9aa3d9));
    c.FillCircle({90, 60}, 20, Rgb(0xf2c9a0));
    c.FillCircle({160, 40}, 14, Rgb(0xffffff));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Fingertip() {
    // A fingertip pressing: the drag hint's hand.
    Canvas c(64, 64);
    // The touch point is (26, 26), not the canvas centre (32, 32), so code that places this
    // picture on a spot has to allow for six texels each way.
    c.Glow(Shapes::Circle({26, 26}, 14), 10, Color{1, 1, 1, 0.35f});
    c.FillLine({26, 26}, {46, 58}, 20, Rgb(0xf2c9a0));
    c.FillCircle({26, 26}, 12, Rgb(0xf7d6b5));
    c.Stroke(Shapes::Circle({26, 26}, 12), 2, Rgb(0xc99a74));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Star(bool filled) {
    Canvas c(80, 80);
    std::vector<Vec2> pts;
    // Ten corners, 36 degrees apart, alternate between the outer radius 36 and the inner 15. The
    // first is at 90 degrees, (40, 76), so one point faces straight up; the fill's gradient from 4
    // to 76 spans that outer circle.
    for (int i = 0; i < 10; ++i) {
        float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        float r = i % 2 == 0 ? 36.f : 15.f;
        pts.push_back({40 + r * std::cos(a), 40 + r * std::sin(a)});
    }
    if (filled)
        c.Fill(Shapes::Polygon(pts), Paints::Vertical(Rgb(0xf29a16), Rgb(0xffe066), 4, 76));
    else
        c.Stroke(Shapes::Polygon(pts), 4, Rgb(0xb8bde0));
    return c.ToTexture();
}

std::shared_ptr<engine::Texture> Gift() {
    Canvas c(120, 120);
    c.Glow(Shapes::RoundedBox({20, 14, 80, 70}, 10), 14, Rgb(0xffd23f, 0.35f));
    // Box, lid and ribbon are drawn in this order because the ribbon has to cross both; the two
    // loops of the bow then overlap its top end at y = 92.
    c.FillRoundedRect({20, 14, 80, 62}, 8, Rgb(0xff5d7a));
    c.FillRoundedRect({14, 70, 92, 22}, 6, Rgb(0xff7a92));
    c.FillRoundedRect({52, 14, 16, 78}, 3, Rgb(0xffd23f));
    c.FillCircle({46, 100}, 12, Rgb(0xffd23f));
    c.FillCircle({74, 100}, 12, Rgb(0xffd23f));
    return c.ToTexture();
}

// The game's own icon, as a launcher or a store shows it: bricks above a ball in flight.
std::shared_ptr<engine::Texture> AppIcon() {
    Canvas c(192, 192);
    c.Fill(Shapes::RoundedBox({4, 4, 184, 184}, 40),
           Paints::Vertical(Rgb(0x141833), Rgb(0x2d3570), 4, 188));
    const unsigned colours[] = {0x3c64e6, 0x00b4b4, 0xf0b41e};
    // The bricks start at x = 26, 76 and 126, each 40 wide with gaps of 10. The last ends at 166,
    // which leaves the same 26 texels on the right as on the left.
    for (int i = 0; i < 3; ++i)
        c.Fill(Shapes::RoundedBox({26.f + 50 * i, 120, 40, 40}, 9), Rgb(colours[i]));
    c.FillLine({96, 30}, {132, 96}, 5, Rgb(0xffffff, 0.45f));
    c.Glow(Shapes::Circle({136, 102}, 12), 8, Rgb(0xffffff, 0.4f));
    c.FillCircle({136, 102}, 13, Rgb(0xf4f6ff));
    c.FillTriangle({96, 46}, {80, 20}, {112, 20}, Rgb(0xffffff, 0.9f));
    return c.ToTexture();
}

struct Entry {
    const char* name;
    std::function<std::shared_ptr<engine::Texture>()> make;
};

// Built on the first call and kept for the life of the program. The three single balls repeat the
// colour pairs in BallAtlas, so a change of colour has to be made in both places, or a ball will
// look different from its copy in the atlas.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"brick", Brick},
        {"ball", [] { return Ball(0xf4f6ff, 0xc9cff5); }},
        {"ball_double", [] { return Ball(0xff8fb1, 0xff5d8f); }},
        {"ball_faker", [] { return Ball(0x8fe3ff, 0x4cb8e6); }},
        {"balls", BallAtlas},
        {"pickup_addball", AddBall},
        {"pickup_coin", Coin},
        {"pickup_doublelife", DoubleLife},
        {"pickup_faker", Faker},
        {"launcher", Launcher},
        {"spark", Spark},
        {"howto", Hand},
        {"hand", Fingertip},
        {"star_on", [] { return Star(true); }},
        {"star_off", [] { return Star(false); }},
        {"gift", Gift},
        {"app_icon", AppIcon},
    };
    return entries;
}

}  // namespace

// Passes the makers on without calling them, so registering costs no drawing.
void RegisterArt() {
    for (const Entry& e : Entries()) engine::Textures::Register(e.name, e.make);
}

const std::vector<std::string>& ArtNames() {
    // Filled once, in table order, by a lambda called on the spot; the returned reference stays
    // valid for later calls.
    static std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Entry& e : Entries()) n.emplace_back(e.name);
        return n;
    }();
    return names;
}

}  // namespace app
