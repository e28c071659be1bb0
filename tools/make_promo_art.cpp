// Draws the icons and pictures of the sample promotion catalogue (assets/promo): one icon per
// promoted app, two icons that stand for no app, and three portrait pictures per app. Every
// picture is drawn here in code; the output is deterministic and committed.
//   cmake --build <dir> --target promo_art
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace {

using engine::Canvas;
using engine::Color;
using engine::Rect;
using engine::Vec2;
namespace Shapes = engine::Shapes;
namespace Paints = engine::Paints;

// Sizes in pixels. MakePicture places its button, text and light spots with fixed numbers that
// suit 480 x 720, so a change here needs those changed too.
constexpr int kIcon = 144;
constexpr int kPicW = 480, kPicH = 720;
constexpr float kPi = 3.14159265f;

// Takes 0xRRGGBB and gives channels from 0 to 1: 0x7df9d0 becomes 125/255, 249/255 and 208/255.
// Alpha is a separate argument, and bits above the lowest 24 are masked away.
Color Rgb(unsigned hex, float a = 1) {
    return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, a};
}
const Color kWhite{1, 1, 1, 1};

// A motif drawn around centre o at size s (about the width it fills); variant changes details.
using Motif = std::function<void(Canvas&, Vec2 o, float s, int variant)>;

// Paints from back to front: glow, planet, ring, moons, sprouts. On this canvas y grows upwards,
// so adding to o.y moves a shape up; the other motifs rely on the same direction.
void Orbit(Canvas& c, Vec2 o, float s, int v) {
    c.Glow(Shapes::Circle(o, s * 0.26f), s * 0.12f, Rgb(0x7df9d0, 0.45f));
    c.Fill(Shapes::Circle(o, s * 0.26f), Paints::Radial({o.x - s * 0.08f, o.y + s * 0.1f},
                                                        s * 0.36f, Rgb(0xb8ffe4), Rgb(0x2aa57f)));
    c.FillRing(o, s * 0.42f, s * 0.03f, Rgb(0xffe27a, 0.9f));
    // The moons sit on the ring because both use the radius 0.42 s. The variant adds moons and
    // also turns the whole set by 0.7 radians; odd moons are larger and pink.
    for (int i = 0; i < 3 + v; ++i) {
        float a = 0.6f + i * 2.1f + v * 0.7f;
        Vec2 p{o.x + std::cos(a) * s * 0.42f, o.y + std::sin(a) * s * 0.42f};
        c.FillCircle(p, s * (0.05f + 0.015f * (i % 2)), Rgb(i % 2 ? 0xff9ad5 : 0xffe27a));
    }
    // Sprouts on the planet.
    for (int i = -1; i <= 1; ++i) {
        // The outer sprouts start 0.03 s lower to follow the planet's curve. All three bases lie
        // just inside its 0.26 s radius, so no gap shows under a stem.
        Vec2 base{o.x + i * s * 0.1f, o.y + s * 0.24f - std::abs(i) * s * 0.03f};
        c.FillLine(base, {base.x, base.y + s * 0.1f}, s * 0.02f, Rgb(0x1d6b4f));
        c.FillCircle({base.x + s * 0.03f, base.y + s * 0.1f}, s * 0.03f, Rgb(0x52e08f));
    }
}

// Sixteen tiles of 0.2 s fill a square 0.8 s wide, centred on o by the (x - 2) and (y - 2)
// offsets.
void Tiles(Canvas& c, Vec2 o, float s, int v) {
    const float cell = s * 0.2f;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            // The height depends on x + y + v, so tiles on one diagonal rise together and each
            // variant moves the wave on by one diagonal.
            float wave = std::sin((x + y + v) * 0.9f) * cell * 0.18f;
            Rect r{o.x + (x - 2) * cell + cell * 0.06f, o.y + (y - 2) * cell + cell * 0.06f + wave,
                   cell * 0.88f, cell * 0.88f};
            // x * 3 is always a multiple of 3, so the white test depends on the row alone: rows 0
            // and 3 are white for v = 0, row 1 for v = 1 and row 2 for v = 2. The other rows
            // alternate two blues.
            unsigned hex =
                (x * 3 + y * 5 + v) % 3 == 0 ? 0xffffff : ((x + y) % 2 ? 0x7fd4ff : 0x3f8fe8);
            c.FillRoundedRect(r, cell * 0.2f, Rgb(hex, 0.95f));
        }
    c.FillRing({o.x + s * 0.3f, o.y - s * 0.34f}, s * 0.08f, s * 0.025f, Rgb(0xffffff, 0.7f));
}

void Lantern(Canvas& c, Vec2 o, float s, int v) {
    c.Glow(Shapes::Circle(o, s * 0.2f), s * 0.3f, Rgb(0xffb347, 0.5f));
    c.FillLine({o.x, o.y + s * 0.22f}, {o.x, o.y + s * 0.36f}, s * 0.02f, Rgb(0x5a3b1c));
    // The cap starts at 0.18 s, exactly where the body ends, and the base below ends at -0.2 s,
    // where the body begins. Changing the body's height means moving both.
    c.FillRoundedRect({o.x - s * 0.12f, o.y + s * 0.18f, s * 0.24f, s * 0.06f}, s * 0.02f,
                      Rgb(0x8a5a2b));
    // The gradient limits repeat the body's lower and upper edges, so the full colour range falls
    // inside the shape.
    c.Fill(Shapes::RoundedBox({o.x - s * 0.16f, o.y - s * 0.2f, s * 0.32f, s * 0.38f}, s * 0.1f),
           Paints::Vertical(Rgb(0xff7a1a), Rgb(0xffe08a), o.y - s * 0.2f, o.y + s * 0.18f));
    c.FillRoundedRect({o.x - s * 0.12f, o.y - s * 0.26f, s * 0.24f, s * 0.06f}, s * 0.02f,
                      Rgb(0x8a5a2b));
    c.Fill(Shapes::Polygon({{o.x, o.y + s * 0.08f},
                            {o.x - s * 0.05f, o.y - s * 0.06f},
                            {o.x + s * 0.05f, o.y - s * 0.06f}}),
           Rgb(0xffffff, 0.85f));
    // The parity of i + v picks which dots are raised, so variant 1 swaps the pattern and variant
    // 2 has that of variant 0 again.
    for (int i = 0; i < 5; ++i)
        c.FillCircle({o.x - s * 0.4f + i * s * 0.2f, o.y - s * 0.4f + ((i + v) % 2) * s * 0.04f},
                     s * 0.025f, Rgb(0xffd27a, 0.8f));
}

void Cupcake(Canvas& c, Vec2 o, float s, int v) {
    // The case is 0.44 s wide at the top and 0.32 s at the bottom; the fold lines drawn next lean
    // inwards by 0.02 s to follow that taper.
    c.Fill(Shapes::Polygon({{o.x - s * 0.22f, o.y},
                            {o.x + s * 0.22f, o.y},
                            {o.x + s * 0.16f, o.y - s * 0.3f},
                            {o.x - s * 0.16f, o.y - s * 0.3f}}),
           Paints::Vertical(Rgb(0xc0663a), Rgb(0xe89a5f), o.y - s * 0.3f, o.y));
    for (int i = -1; i <= 1; ++i)
        c.FillLine({o.x + i * s * 0.09f, o.y - s * 0.02f}, {o.x + i * s * 0.07f, o.y - s * 0.28f},
                   s * 0.015f, Rgb(0x9c4c26));
    // Variant 0, and any value other than 1 or 2, gets pink frosting.
    unsigned frost = v == 1 ? 0xfff3a8 : (v == 2 ? 0xb8f0ff : 0xffb3d9);
    // The frosting comes after the case because its two lower circles reach down to -0.08 s and
    // cover the case's top edge.
    c.FillCircle({o.x - s * 0.13f, o.y + s * 0.04f}, s * 0.12f, Rgb(frost));
    c.FillCircle({o.x + s * 0.13f, o.y + s * 0.04f}, s * 0.12f, Rgb(frost));
    c.FillCircle({o.x, o.y + s * 0.14f}, s * 0.15f, Rgb(frost));
    c.FillCircle({o.x, o.y + s * 0.33f}, s * 0.06f, Rgb(0xe8304f));
    // i % 3 repeats three heights (0.06, 0.11 and 0.16 s) while x moves steadily right, which
    // scatters the sprinkles without random numbers.
    for (int i = 0; i < 6; ++i)
        c.FillRoundedRect({o.x - s * 0.16f + i * s * 0.06f, o.y + s * (0.06f + 0.05f * (i % 3)),
                           s * 0.03f, s * 0.012f},
                          s * 0.006f, Rgb(i % 2 ? 0x6bd5ff : 0x8cf08c));
}

void Stack(Canvas& c, Vec2 o, float s, int v) {
    const unsigned colours[] = {0xf25f5c, 0xffe066, 0x70c1b3, 0x247ba0, 0xb388eb};
    for (int i = 0; i < 5; ++i) {
        // Blocks shrink from 0.56 s at the bottom to 0.28 s at the top. They are 0.13 s high but
        // 0.15 s apart, which leaves a thin gap.
        float w = s * (0.56f - i * 0.07f);
        // A sine stands in for a random wobble: at most 0.05 s to either side and the same on
        // every run.
        float shift = std::sin((i + v) * 1.7f) * s * 0.05f;
        c.FillRoundedRect({o.x - w / 2 + shift, o.y - s * 0.4f + i * s * 0.15f, w, s * 0.13f},
                          s * 0.03f, Rgb(colours[(i + v) % 5]));
    }
    // The yak on top: a round head with two horns.
    Vec2 h{o.x, o.y + s * 0.39f};
    // The horns are drawn before the head, which then hides their inner ends.
    c.FillLine({h.x - s * 0.06f, h.y + s * 0.03f}, {h.x - s * 0.13f, h.y + s * 0.1f}, s * 0.03f,
               Rgb(0xf5f0e1));
    c.FillLine({h.x + s * 0.06f, h.y + s * 0.03f}, {h.x + s * 0.13f, h.y + s * 0.1f}, s * 0.03f,
               Rgb(0xf5f0e1));
    c.FillCircle(h, s * 0.08f, Rgb(0x6b4a32));
    c.FillCircle({h.x - s * 0.03f, h.y + s * 0.01f}, s * 0.012f, kWhite);
    c.FillCircle({h.x + s * 0.03f, h.y + s * 0.01f}, s * 0.012f, kWhite);
}

void Comet(Canvas& c, Vec2 o, float s, int v) {
    for (int i = 0; i < 12; ++i) {
        // 2.39996 radians is the golden angle, so successive stars spread around the centre
        // without lining up. The variant turns them all by one radian.
        float a = i * 2.39996f + v;
        // i * 37 % 11 jumps about between 0 and 10, giving radii from 0.2 s to about 0.43 s in no
        // visible order.
        float r = s * (0.2f + 0.25f * ((i * 37 % 11) / 11.f));
        c.FillCircle({o.x + std::cos(a) * r, o.y + std::sin(a) * r},
                     s * (0.008f + 0.006f * (i % 3)), Rgb(0xffffff, 0.8f));
    }
    Vec2 head{o.x + s * 0.16f, o.y + s * 0.16f};
    Vec2 tail{o.x - s * 0.34f, o.y - s * 0.3f};
    // The tail is about 0.68 s long and its paint reaches zero alpha at 0.7 s from the head, so it
    // fades out near its tip.
    c.Fill(Shapes::Capsule(head, tail, s * 0.12f),
           Paints::Radial(head, s * 0.7f, Rgb(0xfff6b0, 0.95f), Rgb(0xff6f3c, 0)));
    c.Glow(Shapes::Circle(head, s * 0.1f), s * 0.12f, Rgb(0xffd966, 0.6f));
    c.FillCircle(head, s * 0.1f, Rgb(0xfff1c1));
    // The hopping planet underneath.
    c.Fill(Shapes::Circle({o.x - s * 0.12f, o.y - s * 0.42f}, s * 0.2f), Rgb(0x5a4fcf));
}

void Maze(Canvas& c, Vec2 o, float s, int v) {
    const float cell = s * 0.16f;
    const float w = s * 0.045f;
    // A fixed little maze on a 5 x 5 grid; each entry is a wall from one grid point to another.
    const int walls[][4] = {{0, 0, 5, 0}, {0, 5, 5, 5}, {0, 0, 0, 4}, {5, 1, 5, 5}, {1, 1, 1, 4},
                            {1, 4, 3, 4}, {2, 0, 2, 3}, {3, 1, 3, 3}, {3, 1, 4, 1}, {4, 2, 4, 5}};
    // Turns grid points 0 to 5 into canvas positions; subtracting 2.5 centres the 5-cell grid on
    // o.
    auto P = [&](int x, int y) { return Vec2{o.x + (x - 2.5f) * cell, o.y + (y - 2.5f) * cell}; };
    for (const auto& wll : walls)
        c.FillLine(P(wll[0], wll[1]), P(wll[2], wll[3]), w, Rgb(0x2e5a2e));
    // Only the moss depends on the variant: each step moves a spot up one grid point and wraps
    // from 4 back to 0. For i = 2 the point is (2, 1) at v = 0 and (2, 2) at v = 1.
    for (int i = 0; i < 6; ++i) {
        Vec2 p = P(i % 5, (i * 3 + v) % 5);
        c.FillCircle({p.x + w, p.y + w}, w * 0.9f, Rgb(0x8fd16a, 0.9f));
    }
    // Two cells from the centre is the middle of a corner cell, so the markers lie clear of the
    // grid lines, at the lower right and upper left.
    c.FillCircle({o.x + cell * 2, o.y - cell * 2}, cell * 0.3f, Rgb(0xffd23f));
    c.FillCircle({o.x - cell * 2, o.y + cell * 2}, cell * 0.3f, Rgb(0xff6b6b));
}

// The variant is unnamed because this motif ignores it, but the parameter has to stay to fit
// Motif.
void GiftBox(Canvas& c, Vec2 o, float s, int) {
    c.FillRoundedRect({o.x - s * 0.3f, o.y - s * 0.32f, s * 0.6f, s * 0.44f}, s * 0.05f,
                      Rgb(0xff5a6e));
    c.FillRoundedRect({o.x - s * 0.35f, o.y + s * 0.08f, s * 0.7f, s * 0.16f}, s * 0.04f,
                      Rgb(0xff7a8a));
    // The ribbon runs from the bottom of the box at -0.32 s to the top of the lid at 0.24 s, so it
    // is drawn after both.
    c.FillRoundedRect({o.x - s * 0.06f, o.y - s * 0.32f, s * 0.12f, s * 0.56f}, s * 0.02f,
                      Rgb(0xffd23f));
    c.FillRing({o.x - s * 0.11f, o.y + s * 0.31f}, s * 0.08f, s * 0.04f, Rgb(0xffd23f));
    c.FillRing({o.x + s * 0.11f, o.y + s * 0.31f}, s * 0.08f, s * 0.04f, Rgb(0xffd23f));
}

void MakerStar(Canvas& c, Vec2 o, float s, int) {
    std::vector<Vec2> star;
    // Ten corners 36 degrees apart, starting straight up, alternate between the long radius 0.4 s
    // and the short 0.17 s, which makes five points.
    for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + i * kPi / 5;
        float r = s * (i % 2 ? 0.17f : 0.4f);
        star.push_back({o.x + std::cos(a) * r, o.y + std::sin(a) * r});
    }
    c.Glow(Shapes::Polygon(star), s * 0.08f, Rgb(0xffffff, 0.5f));
    c.Fill(Shapes::Polygon(star),
           Paints::Vertical(Rgb(0xffa63d), Rgb(0xfff07a), o.y - s * 0.4f, o.y + s * 0.4f));
}

// Apps() fills this by position, so the order of the fields matters: bottom and top are both plain
// numbers and would swap without an error.
struct App {
    std::string file;  // base file name of its icon and pictures
    Motif motif;
    unsigned bottom, top;  // background gradient
    std::string title;
    std::vector<std::string> taglines;  // one per picture
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<App>& Apps() {
    static const std::vector<App> apps = {
        {"orbit_garden",
         Orbit,
         0x1b1446,
         0x3a2b8c,
         "Orbit Garden",
         {"Grow a garden on tiny planets", "Plant, water, watch it spin", "New seeds every week"}},
        {"tide_tiles",
         Tiles,
         0x0b3a6b,
         0x1f7ac4,
         "Tide Tiles",
         {"Slide the tiles before the tide", "Three hundred calm puzzles", "Play free, no timer"}},
        {"lantern_run",
         Lantern,
         0x0d1226,
         0x2a2f5e,
         "Lantern Run",
         {"Light the way through the night", "Dodge, dash, collect sparks", "A new run every day"}},
        {"pixel_bakery",
         Cupcake,
         0x6b2248,
         0xd95f93,
         "Pixel Bakery",
         {"Bake, frost and serve", "Open your own tiny shop", "Over 80 recipes"}},
        {"stack_yak",
         Stack,
         0x174a3c,
         0x2f9e7a,
         "Stack Yak",
         {"Stack as high as the yak dares", "One tap, one block", "Beat your friends' towers"}},
        {"comet_hop",
         Comet,
         0x0a0a2a,
         0x2b1e66,
         "Comet Hop",
         {"Hop from comet to comet", "Ride the tail, grab the stars", "Endless sky, endless fun"}},
        {"moss_maze",
         Maze,
         0x2c3a1e,
         0x6b8f3a,
         "Moss Maze",
         {"Find the way through the moss", "Hundreds of hand-made mazes", "Relax and explore"}},
    };
    return apps;
}

// The caller owns the returned surface and has to free it; Save does that here.
SDL_Surface* ToSurface(const Canvas& canvas) {
    std::shared_ptr<engine::Texture> texture = canvas.ToTexture();
    // Keep our own copy: the texture owns its surface.
    return SDL_ConvertSurfaceFormat(texture->Surface(), SDL_PIXELFORMAT_RGBA32, 0);
}

// Writes centred text with its top at y (pixels from the top of the surface).
void DrawText(SDL_Surface* target, const std::string& text, int size, bool bold, int y,
              Color colour) {
    const char* path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                            : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The font path is fixed, so the tool ends with an error on a machine without these fonts
    // instead of writing pictures that lack text.
    TTF_Font* font = TTF_OpenFont(path, size);
    if (!font) {
        std::fprintf(stderr, "make_promo_art: cannot open %s: %s\n", path, TTF_GetError());
        std::exit(1);
    }
    // Alpha is set to full whatever the colour says, so text is always drawn opaque.
    SDL_Color c{static_cast<Uint8>(colour.r * 255), static_cast<Uint8>(colour.g * 255),
                static_cast<Uint8>(colour.b * 255), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    TTF_CloseFont(font);
    // Text that cannot be rendered is left out and the picture is still saved.
    if (!rendered) return;
    // Text 200 pixels wide on a 480-pixel picture starts at x = 140. Text wider than the picture
    // gets a negative x and loses both ends.
    SDL_Rect at{(target->w - rendered->w) / 2, y, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, target, &at);
    SDL_FreeSurface(rendered);
}

// Takes over the surface and frees it, so callers must not use it afterwards. A failed write ends
// the program with status 1.
void Save(SDL_Surface* surface, const std::filesystem::path& path) {
    if (IMG_SavePNG(surface, path.string().c_str()) != 0) {
        std::fprintf(stderr, "make_promo_art: cannot write %s: %s\n", path.string().c_str(),
                     IMG_GetError());
        std::exit(1);
    }
    SDL_FreeSurface(surface);
    std::printf("%s\n", path.string().c_str());
}

void MakeIcon(const Motif& motif, unsigned bottom, unsigned top,
              const std::filesystem::path& path) {
    Canvas c(kIcon, kIcon);
    // The background leaves a 2-pixel margin on each side, and the gradient spans the same 2 to
    // 142 range.
    c.Fill(Shapes::RoundedBox({2, 2, kIcon - 4.f, kIcon - 4.f}, 30),
           Paints::Vertical(Rgb(bottom), Rgb(top), 2, kIcon - 2.f));
    // One pixel further in, with a radius one smaller, so the outline's corners stay parallel to
    // the background's.
    c.Stroke(Shapes::RoundedBox({3, 3, kIcon - 6.f, kIcon - 6.f}, 29), 2, Rgb(0xffffff, 0.25f));
    // At 0.8 of the icon the motif is sized to about 115 pixels and keeps clear of the border.
    // Icons always show variant 0.
    motif(c, {kIcon / 2.f, kIcon / 2.f}, kIcon * 0.8f, 0);
    Save(ToSurface(c), path);
}

// Draws shapes on the canvas first and text on the finished surface second. The two count y in
// opposite directions: from the bottom on the canvas, from the top in DrawText.
void MakePicture(const App& app, int variant, const std::filesystem::path& path) {
    Canvas c(kPicW, kPicH);
    c.Fill(Shapes::RoundedBox({0, 0, float(kPicW), float(kPicH)}, 0),
           Paints::Vertical(Rgb(app.bottom), Rgb(app.top), 0, float(kPicH)));
    // Soft light spots behind the motif, placed differently on each picture.
    for (int i = 0; i < 4; ++i) {
        // The remainders scatter the spots the same way on every run: for i = 1 and variant 1, x =
        // 60 + 228 = 288 and y = 140 + 234 = 374. Centres stay within 60 to 419 across and 140 to
        // 559 up.
        Vec2 p{60.f + ((i * 131 + variant * 97) % 360), 140.f + ((i * 173 + variant * 61) % 420)};
        c.FillCircle(p, 30.f + 14 * i, Rgb(0xffffff, 0.05f));
    }
    // Variant 1 enlarges the motif and variant 2 moves it 30 pixels right, so the three pictures
    // differ in layout as well as in detail.
    const float size = variant == 1 ? 380.f : 320.f;
    app.motif(c, {kPicW / 2.f + (variant == 2 ? 30.f : 0.f), 360.f}, size, variant);
    // The play button at the bottom.
    c.Fill(Shapes::RoundedBox({110, 52, 260, 76}, 38), Rgb(0x36d68c));
    c.Stroke(Shapes::RoundedBox({111, 53, 258, 74}, 37), 3, Rgb(0xffffff, 0.5f));
    SDL_Surface* s = ToSurface(c);
    DrawText(s, app.title, 48, true, 40, kWhite);
    // The remainder reuses taglines when an app has fewer than there are pictures; the list must
    // hold at least one, or this divides by zero.
    DrawText(s, app.taglines[variant % app.taglines.size()], 24, false, 108, Rgb(0xe6e9ff));
    // The text starts 610 pixels from the top. The button covers 592 to 668 in that direction, so
    // moving one means moving the other.
    DrawText(s, "PLAY FREE", 32, true, kPicH - 90 - 20, kWhite);
    Save(s, path);
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage returns 2, while failures during the work end with 1, so a calling script can
    // tell them apart.
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: make_promo_art FOLDER   (writes FOLDER/icon and FOLDER/pic)\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "icon");
    std::filesystem::create_directories(root / "pic");
    // Must come before the first DrawText, since SDL_ttf cannot open fonts until it is
    // initialised.
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "make_promo_art: TTF_Init failed: %s\n", TTF_GetError());
        return 1;
    }
    for (const App& app : Apps()) {
        MakeIcon(app.motif, app.bottom, app.top, root / "icon" / (app.file + ".png"));
        // Variants count from 0 but file names from 1, so variant 0 of the first app becomes
        // orbit_garden_1.png.
        for (int v = 0; v < 3; ++v)
            MakePicture(app, v, root / "pic" / (app.file + "_" + std::to_string(v + 1) + ".png"));
    }
    MakeIcon(GiftBox, 0x5b2a86, 0x9b4fd1, root / "icon" / "more_games.png");
    MakeIcon(MakerStar, 0x123a6b, 0x2e7fd1, root / "icon" / "torvane.png");
    TTF_Quit();
    return 0;
}
