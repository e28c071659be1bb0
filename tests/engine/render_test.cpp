#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/graphics.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/pixel_runs.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};

// 400 x 640 pixels: the canvas at half size with 20-pixel bars left and right.
constexpr int kWidth = 400, kHeight = 640;

struct RenderTest : EngineTest {
    std::unique_ptr<Display> display;
    Color background;

    void SetUp() override {
        EngineTest::SetUp();
        display = Display::CreateHeadless(kWidth, kHeight);
        ASSERT_TRUE(display);
        background = display->GetRenderer().background;
    }
    void TearDown() override {
        EngineTest::TearDown();
        display.reset();
        Screen::width = Screen::referenceWidth;
        Screen::height = Screen::referenceHeight;
    }

    PixelBuffer Draw() {
        display->DrawFrame();
        return display->GetRenderer().ReadPixels();
    }
    static Color At(const PixelBuffer& pixels, Vec2 canvas) {
        Vec2 s = canvas * 0.5f + Vec2{20, 0};
        return pixels.At(int(s.x), int(s.y));
    }
    // A root object whose rect is centred on a canvas point.
    static GameObject* Box(const char* name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().localPosition = centre;
        o->GetTransform().sizeDelta = size;
        return o;
    }
    static Image* Fill(GameObject* o, Color c) {
        auto* image = o->AddComponent<Image>();
        image->color = c;
        return image;
    }
    // Canvas pixels that differ from the background, and their bounding box in pixels.
    struct Ink {
        int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    };
    Ink InkIn(const PixelBuffer& p, int x0, int y0, int x1, int y1) const {
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = std::max(x0, 20); x < std::min(x1, kWidth - 20); ++x)
                if (!Same(p.At(x, y), background)) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x);
                    ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y);
                    ink.maxY = std::max(ink.maxY, y);
                }
        return ink;
    }
    static bool Same(Color a, Color b, float tolerance = 0.02f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
    }
};

::testing::AssertionResult Is(Color actual, Color expected) {
    if (RenderTest::Same(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got rgba(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << "), want rgba(" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
}

TEST_F(RenderTest, SavedPngKeepsTheCanvasUpTheRightWayAndLetterboxed) {
    Fill(Box("High", {360, 1180}, {720, 120}), kRed);
    Frames(1);
    auto path = (std::filesystem::temp_directory_path() / "volley_render_test.png").string();
    ASSERT_TRUE(display->SavePng(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(png->w, kWidth);
    ASSERT_EQ(png->h, kHeight);
    auto pngAt = [png](int x, int row) {  // PNG rows run from the top
        auto* p = static_cast<uint8_t*>(png->pixels) + row * png->pitch + x * 4;
        return Color::Rgb255(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(Is(pngAt(200, 40), kRed));  // the canvas top is the top of the picture
    EXPECT_TRUE(Is(pngAt(200, kHeight - 40), background));
    EXPECT_TRUE(Is(pngAt(5, 40), display->GetRenderer().letterbox));  // the bar beside the canvas
    SDL_FreeSurface(png);

    auto texture = Texture::Load(path);  // texels count from the bottom
    ASSERT_TRUE(texture);
    EXPECT_TRUE(Is(texture->GetPixel(200, kHeight - 40), kRed));
    EXPECT_TRUE(Is(texture->GetPixel(200, 40), background));
    std::filesystem::remove(path);
}

// A button parked beside the canvas (a slide-in waiting off screen) must not show in the bars,
// nor may a quad squashed to nothing light a pixel.
TEST_F(RenderTest, NothingReachesTheBarsAndSquashedQuadsDrawNothing) {
    Fill(Box("ParkedLeft", {-60, 640}, {200, 90}), kRed);
    Fill(Box("ParkedRight", {800, 640}, {200, 90}), kRed);
    GameObject* banner = Box("Banner", {360, 900}, {560, 130});
    Fill(banner, kGreen)->cornerRadius = 30;
    banner->GetTransform().localScale = {0, 0};
    Frames(1);
    PixelBuffer p = Draw();
    const Color black{0, 0, 0, 1};
    for (int y : {300, 320, 340})
        for (int x : {0, 10, 19, 380, 390, 399})
            EXPECT_TRUE(Is(p.At(x, y), black)) << x << ", " << y;
    EXPECT_TRUE(Is(At(p, {20, 640}), kRed));  // the part inside the canvas is drawn
    EXPECT_EQ(InkIn(p, 0, 400, kWidth, kHeight).count, 0);
}

TEST_F(RenderTest, DrawOrderFollowsTheTreeAndSkipsWhatIsHidden) {
    GameObject* parent = Box("Parent", {360, 640}, {400, 400});
    Fill(parent, kRed);
    Fill(Box("Child", {0, 0}, {100, 100}, parent), kBlue);
    Fill(Box("Later", {520, 640}, {100, 100}), kGreen);  // over the parent's right edge
    Fill(Box("Off", {-160, 0}, {60, 60}, parent), kGreen)->SetEnabled(false);
    Fill(Box("Inactive", {-80, 0}, {60, 60}, parent), kBlue)->gameObject()->SetActive(false);
    GameObject* kept = Box("Kept", {360, 780}, {60, 60});
    Fill(kept, kBlue);
    SceneManager::DontDestroyOnLoad(kept);  // persistent: drawn after the rest
    Fill(Box("Cover", {360, 780}, {100, 100}), kGreen);
    Frames(1);

    PixelBuffer p = Draw();
    EXPECT_TRUE(Is(At(p, {360, 640}), kBlue));
    EXPECT_TRUE(Is(At(p, {540, 640}), kGreen));
    EXPECT_TRUE(Is(At(p, {200, 640}), kRed));
    EXPECT_TRUE(Is(At(p, {280, 640}), kRed));
    EXPECT_TRUE(Is(At(p, {360, 780}), kBlue));
    EXPECT_TRUE(Is(At(p, {100, 100}), background));
}

struct Placement {
    const char* name;
    Vec2 parentScale;
    float parentRotation;
    Vec2 childPosition;  // local, under the parent at (360, 640)
    float childRotation;
    Vec2 childScale;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class SpritePlacementTest : public RenderTest, public ::testing::WithParamInterface<Placement> {};

// A 200 x 100 sprite, red on its left half with a green top and blue on its right, must show
// each part where the transform puts it: probes are local points mapped by the same transform.
TEST_P(SpritePlacementTest, SpriteLandsWhereTheTransformSays) {
    const Placement& c = GetParam();
    auto parts = Texture::Create(20, 10, [](int x, int y) {
        return x >= 10 ? kBlue : y >= 7 ? kGreen : kRed;
    });
    parts->SetSmooth(false);
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().localPosition = {360, 640};
    parent->GetTransform().localScale = c.parentScale;
    parent->GetTransform().localRotation = c.parentRotation;
    GameObject* child = GameObject::Create("Sprite", parent);
    child->GetTransform().localPosition = c.childPosition;
    child->GetTransform().localRotation = c.childRotation;
    child->GetTransform().localScale = c.childScale;
    auto* sprite = child->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite(parts);
    sprite->size = {200, 100};
    Frames(1);

    PixelBuffer p = Draw();
    const Transform& t = child->GetTransform();
    EXPECT_TRUE(Is(At(p, t.LocalToWorld({-60, -20})), kRed));
    EXPECT_TRUE(Is(At(p, t.LocalToWorld({-60, 40})), kGreen));
    EXPECT_TRUE(Is(At(p, t.LocalToWorld({60, -30})), kBlue));
    EXPECT_TRUE(Is(At(p, t.LocalToWorld({0, 90})), background));
    EXPECT_TRUE(Is(At(p, t.LocalToWorld({140, 0})), background));
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacementTest,
    ::testing::Values(Placement{"Upright", {1, 1}, 0, {0, 0}, 0, {1, 1}},
                      Placement{"Rotated", {1, 1}, 0, {0, 0}, 90, {1, 1}},
                      Placement{"Tilted", {1, 1}, 0, {0, 0}, 30, {1, 1}},
                      Placement{"Mirrored", {1, 1}, 0, {0, 0}, 0, {-1, 1}},
                      Placement{"ParentTurnsAndShrinks", {0.5f, 0.5f}, 90, {300, 0}, 0, {1, 1}},
                      Placement{"ChildGrows", {1, 1}, 0, {-50, 100}, 0, {1.5f, 2}},
                      Placement{"SkewedByUnevenParent", {2, 1}, 0, {0, 0}, 45, {0.6f, 0.6f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Alignment {
    const char* name;
    HorizontalAlign align;
    float inkCentre;  // where the ink's middle lands across the 600-unit rect, 0..1
};

void PrintTo(const Alignment& a, std::ostream* os) { *os << a.name; }

class TextAlignTest : public RenderTest, public ::testing::WithParamInterface<Alignment> {};

TEST_P(TextAlignTest, TextInksOnlyInsideItsRectWhereItIsAligned) {
    GameObject* o = Box("Label", {360, 640}, {600, 120});
    auto* text = o->AddComponent<Text>();
    text->text = "8888";
    text->fontSize = 80;
    text->color = kGreen;
    text->horizontalAlign = GetParam().align;
    Frames(1);

    PixelBuffer p = Draw();
    // The rect is canvas x 60..660, y 580..700: pixels 50..350, 290..350.
    Ink inside = InkIn(p, 50, 290, 350, 350);
    EXPECT_GT(inside.count, 500);
    EXPECT_EQ(InkIn(p, 0, 0, kWidth, kHeight).count, inside.count);
    float centre = ((inside.minX + inside.maxX) / 2.f - 50) / 300;
    EXPECT_NEAR(centre, GetParam().inkCentre, 0.05f);

    bool sawFullColour = false;  // the tint shows at full strength where glyphs are solid
    for (int y = 290; y < 350 && !sawFullColour; ++y)
        for (int x = 50; x < 350 && !sawFullColour; ++x) sawFullColour = Same(p.At(x, y), kGreen);
    EXPECT_TRUE(sawFullColour);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignTest,
                         ::testing::Values(Alignment{"Left", HorizontalAlign::Left, 0.17f},
                                           Alignment{"Center", HorizontalAlign::Center, 0.5f},
                                           Alignment{"Right", HorizontalAlign::Right, 0.83f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ScaledTextGrowsAboutItsPivot) {
    GameObject* o = Box("Count", {360, 640}, {600, 300});
    auto* text = o->AddComponent<Text>();
    text->text = "42";
    text->fontSize = 120;
    Frames(1);
    Ink normal = InkIn(Draw(), 0, 0, kWidth, kHeight);
    o->GetTransform().localScale = {1.5f, 1.5f};  // a pulse at its peak
    Ink pulsed = InkIn(Draw(), 0, 0, kWidth, kHeight);

    ASSERT_GT(normal.count, 0);
    float w0 = float(normal.maxX - normal.minX), w1 = float(pulsed.maxX - pulsed.minX);
    float h0 = float(normal.maxY - normal.minY), h1 = float(pulsed.maxY - pulsed.minY);
    EXPECT_NEAR(w1 / w0, 1.5f, 0.05f);
    EXPECT_NEAR(h1 / h0, 1.5f, 0.05f);
    EXPECT_NEAR((pulsed.minX + pulsed.maxX) / 2.f, (normal.minX + normal.maxX) / 2.f, 1.5f);
    EXPECT_NEAR((pulsed.minY + pulsed.maxY) / 2.f, (normal.minY + normal.maxY) / 2.f, 1.5f);
}

TEST_F(RenderTest, RoundedPanelCutsItsCorners) {
    Fill(Box("Panel", {360, 640}, {400, 300}), kBlue)->cornerRadius = 60;
    Frames(1);
    PixelBuffer p = Draw();
    EXPECT_TRUE(Is(At(p, {164, 494}), background));  // just inside the rect's corner
    EXPECT_TRUE(Is(At(p, {164, 640}), kBlue));       // middle of the left edge
    EXPECT_TRUE(Is(At(p, {360, 786}), kBlue));       // middle of the top edge
    EXPECT_TRUE(Is(At(p, {360, 640}), kBlue));
}

TEST_F(RenderTest, LineDrawsThickSegmentsThroughItsPoints) {
    auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
    line->positions = {{100, 300}, {600, 300}, {600, 900}};
    line->width = 24;
    line->color = kRed;
    Frames(1);
    PixelBuffer p = Draw();
    EXPECT_TRUE(Is(At(p, {350, 300}), kRed));
    EXPECT_TRUE(Is(At(p, {350, 308}), kRed));
    EXPECT_TRUE(Is(At(p, {600, 600}), kRed));
    EXPECT_TRUE(Is(At(p, {350, 340}), background));
    EXPECT_TRUE(Is(At(p, {350, 600}), background));
}

TEST_F(RenderTest, ParticleBurstTakesItsColourFallsAndCleansUp) {
    Random::Seed(3);
    GameObject* o = GameObject::Create("Burst");
    o->GetTransform().localPosition = {360, 900};
    auto* burst = o->AddComponent<ParticleSystem>();
    burst->gravity = -2000;
    burst->speedMin = burst->speedMax = 100;  // gravity soon outruns the spread
    burst->fadeOut = false;
    burst->destroyWhenDone = true;
    burst->startColor = kGreen;  // set per burst, as a broken brick does
    burst->Play();
    EXPECT_EQ(burst->AliveCount(), burst->count);

    Frames(15);
    PixelBuffer p = Draw();
    Ink below = InkIn(p, 0, 0, kWidth, 450), above = InkIn(p, 0, 450, kWidth, kHeight);
    EXPECT_GT(below.count, 0);
    EXPECT_EQ(above.count, 0);  // all of it has fallen below where it started
    bool green = false;
    for (int y = below.minY; y <= below.maxY && !green; ++y)
        for (int x = below.minX; x <= below.maxX && !green; ++x) green = Same(p.At(x, y), kGreen);
    EXPECT_TRUE(green);

    Ref<GameObject> ref(o);
    Frames(int(burst->lifetime * 60) + 2);
    EXPECT_FALSE(ref);
}

// Debris of a brick broken at the field's edge stays in the field.
TEST_F(RenderTest, ParticlesLeavingTheirBoundsAreGone) {
    Random::Seed(5);
    GameObject* o = GameObject::Create("Burst");
    o->GetTransform().localPosition = {100, 640};
    auto* burst = o->AddComponent<ParticleSystem>();
    burst->playOnEnable = false;
    burst->gravity = 0;
    burst->speedMin = burst->speedMax = 600;
    burst->lifetime = 2;
    burst->bounds = {60, 300, 600, 700};  // its left edge 40 units from the burst
    burst->Play();
    Frames(12);  // 120 units out: every particle that flew left is past the edge
    EXPECT_GT(burst->AliveCount(), 0);
    EXPECT_LT(burst->AliveCount(), burst->count);
    EXPECT_EQ(InkIn(Draw(), 0, 0, 20 + 60 / 2 - 6, kHeight).count, 0);  // nothing left of the edge
}

TEST_F(RenderTest, TexturesAreMadeInCodeWithSoftEdgesAndFailLoudlyFromFiles) {
    auto t = Texture::Create(3, 2, [](int x, int y) { return Color{x / 2.f, float(y), 0, 1}; });
    EXPECT_TRUE(Is(t->GetPixel(0, 0), {0, 0, 0, 1}));  // bottom-left
    EXPECT_TRUE(Is(t->GetPixel(2, 1), {1, 1, 0, 1}));

    Canvas canvas(40, 40);
    canvas.FillCircle({20, 20}, 15.25f, kRed);
    EXPECT_TRUE(Is(canvas.GetPixel(20, 20), kRed));
    EXPECT_EQ(canvas.GetPixel(1, 1).a, 0);
    float edge = canvas.GetPixel(35, 20).a;  // the texel the rim crosses
    EXPECT_GT(edge, 0.1f);
    EXPECT_LT(edge, 0.9f);

    LogCapture log;
    EXPECT_EQ(Texture::Load("/nonexistent/ball.png"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/ball.png"));
}

}  // namespace

namespace {

// A picture drawn straight into the frame (opaque texels copied, soft ones blended, clear ones
// skipped) is pixel for pixel what SDL's own blit draws, clip rect included.
TEST(PixelRunsTest, DrawsWhatSdlBlitsInsideTheClip) {
    const uint8_t alphas[] = {0, 1, 77, 128, 200, 254, 255, 255, 0, 255, 31};
    constexpr int w = 11, h = 6;
    std::vector<uint32_t> picture(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture[y * w + x] = uint32_t(alphas[(x + y) % 11]) << 24 | uint32_t(x * 23) << 16 |
                                 uint32_t(y * 41) << 8 | uint32_t(255 - x * 20);
    PixelRuns runs(picture.data(), w, h, w);
    auto frame = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* p = static_cast<uint32_t*>(s->pixels);
        for (int i = 0; i < 24 * 16; ++i) p[i] = uint32_t(i * 2654435761u) | 0x40000000u;
        return s;
    };
    SDL_Surface *ours = frame(), *sdls = frame(), *before = frame();
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(picture.data(), w, h, 32, w * 4,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    // Partly outside the clip on the left and the bottom.
    SDL_Rect clip{5, 2, 16, 9};
    SDL_SetClipRect(sdls, &clip);
    SDL_Rect at{3, 6, w, h};
    SDL_BlitSurface(src, nullptr, sdls, &at);
    runs.Draw(0, 0, w, h, 3, 6, ours, clip.x, clip.y, clip.w, clip.h);
    // SDL's vector blend rounds a little differently from its plain one: two steps at most.
    int worst = 0, changed = 0;
    for (int i = 0; i < 24 * 16; ++i) {
        const uint32_t a = static_cast<uint32_t*>(ours->pixels)[i],
                       b = static_cast<uint32_t*>(sdls->pixels)[i];
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)));
        changed += a != static_cast<uint32_t*>(before->pixels)[i];
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(changed, 30);
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
    SDL_FreeSurface(before);
}

// Opaque fills go straight into the frame, not through SDL's fill, and must land on SDL's very
// pixels: rounded to nothing (SDL still fills a pixel), cut by a clip, half off the output, under
// two clips that do not meet (nothing drawn), between blended fills SDL draws, with and
// without the bars and the clear.
TEST_F(RenderTest, FillsStraightIntoTheFrameAreSdlsFills) {
    GameObject* backdrop = Box("Backdrop", {360, 640}, {1200, 2000});
    Fill(backdrop, kBlue);
    Fill(Box("Sliver", {101.4f, 300}, {0.6f, 400}), kRed);  // 50.55 to 50.85 pixels
    Fill(Box("HalfOff", {700, 100}, {200, 120}), kGreen);
    Fill(Box("Glass", {300, 500}, {300, 300}), Color{1, 1, 1, 0.4f});
    Fill(Box("OverGlass", {380, 560}, {120, 90}), kRed);
    GameObject* frame = Box("Frame", {360, 900}, {300, 200});
    frame->SetClipRect({-150, -100, 300, 200});
    Fill(Box("Cut", {140, 60}, {160, 120}, frame), kGreen);
    GameObject* apart = Box("Apart", {0, 0}, {100, 100}, frame);
    apart->SetClipRect({400, 400, 50, 50});  // outside the frame's clip
    Fill(Box("Hidden", {0, 0}, {80, 60}, apart), kRed);
    Frames(1);
    struct Case {
        const char* name;
        int width, height;
        bool backdrop;
    };
    for (const Case& c : {Case{"bars", kWidth, kHeight, false}, Case{"clear", 360, 640, false},
                          Case{"backdrop", 360, 640, true}}) {
        SCOPED_TRACE(c.name);
        backdrop->SetActive(c.backdrop);
        display = Display::CreateHeadless(c.width, c.height);
        ASSERT_TRUE(display);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
        PixelBuffer sdls;
        {
            Renderer throughSdl(SDL_CreateSoftwareRenderer(surface));  // no target to write
            throughSdl.Render();
            sdls = throughSdl.ReadPixels();
        }
        SDL_FreeSurface(surface);
        PixelBuffer ours = Draw();
        ASSERT_EQ(ours.rgba.size(), sdls.rgba.size());
        int off = 0, first = -1;
        for (size_t i = 0; i < ours.rgba.size(); i += 4)
            if (std::memcmp(&ours.rgba[i], &sdls.rgba[i], 4) != 0 && off++ == 0) first = int(i / 4);
        EXPECT_EQ(off, 0) << "first at (" << first % c.width << ", " << first / c.width << ")";
    }
}

// Numbers are put together from a strip of digits; one wider than its rect shrinks to fit it.
TEST_F(RenderTest, NumbersFitTheirRectAndKeepTheirSizeWhenTheyAlreadyFit) {
    struct Case {
        const char* number;
        bool shrinks;
    };
    const Case cases[] = {{"7", false}, {"42", false}, {"999", true}, {"12345", true}};
    auto inkOf = [&](const char* number, bool fit) {
        GameObject* o = Box("Rank", {360, 640}, {120, 200});
        auto* text = o->AddComponent<Text>();
        text->text = number;
        text->fontSize = 80;
        text->bold = true;
        text->shrinkToFit = fit;
        Frames(1);
        Ink ink = InkIn(Draw(), 0, 0, kWidth, kHeight);
        Destroy(o);
        Frames(1);
        return ink;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Ink fitted = inkOf(c.number, true), natural = inkOf(c.number, false);
        ASSERT_GT(fitted.count, 0);
        // The rect is 120 units: 60 pixels at this size, canvas x 300..420 (pixels 170..230).
        EXPECT_GE(fitted.minX, 170);
        EXPECT_LE(fitted.maxX, 230);
        const int fittedHeight = fitted.maxY - fitted.minY,
                  naturalHeight = natural.maxY - natural.minY;
        if (c.shrinks) {
            EXPECT_GT(natural.maxX - natural.minX, 60);
            EXPECT_LT(fittedHeight, naturalHeight);
        } else {
            EXPECT_EQ(fittedHeight, naturalHeight);
            EXPECT_EQ(fitted.minX, natural.minX);
        }
    }
}

// A number put together from the strip is the number rendered whole: the same text with a
// trailing space takes the whole-text path, and left-aligned its digits must land on the same
// pixels, at sizes whose advances fall between whole texels (whole pixel sizes: between them
// the whole text is stretched to its size and the number drawn at the nearest pixel size).
TEST_F(RenderTest, NumberFromTheDigitStripIsTheNumberRenderedWhole) {
    for (float size : {40.f, 58.f, 80.f}) {
        SCOPED_TRACE(size);
        auto draw = [&](const char* text) {
            GameObject* o = Box("Label", {360, 640}, {700, 200});
            auto* t = o->AddComponent<Text>();
            t->text = text;
            t->fontSize = size;
            t->bold = true;
            t->horizontalAlign = HorizontalAlign::Left;
            Frames(1);
            PixelBuffer p = Draw();
            Destroy(o);
            Frames(1);
            return p;
        };
        PixelBuffer strip = draw("9081726354"), whole = draw("9081726354 ");
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Color a = strip.At(x, y), b = whole.At(x, y);
                worst = std::max({worst, int(std::abs(a.r - b.r) * 255 + 0.5f),
                                  int(std::abs(a.g - b.g) * 255 + 0.5f)});
            }
        EXPECT_LE(worst, 2);
        EXPECT_GT(InkIn(strip, 0, 0, kWidth, kHeight).count, 500);
    }
}

// Without a backdrop the frame is cleared, so a moved sprite leaves no trail; an opaque backdrop
// over the whole output stands in for the clear.
TEST_F(RenderTest, MovedSpriteLeavesNoTrailWithOrWithoutABackdrop) {
    // The canvas fills this output: no bars, so nothing else clears it.
    display = Display::CreateHeadless(360, 640);
    ASSERT_TRUE(display);
    auto at = [](const PixelBuffer& p, Vec2 canvas) {
        return p.At(int(canvas.x / 2), int(canvas.y / 2));
    };
    for (bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "no backdrop");
        GameObject* back = nullptr;
        if (backdrop) Fill(back = Box("Backdrop", {360, 640}, {1200, 2000}), kBlue);
        GameObject* o = Box("Square", {200, 640}, {100, 100});
        Fill(o, kRed);
        Frames(1);
        EXPECT_TRUE(Is(at(Draw(), {200, 640}), kRed));
        o->GetTransform().localPosition = {500, 640};
        Frames(1);
        PixelBuffer p = Draw();
        EXPECT_TRUE(Is(at(p, {200, 640}), backdrop ? kBlue : background));
        EXPECT_TRUE(Is(at(p, {500, 640}), kRed));
        Destroy(o);
        if (back) Destroy(back);
        Frames(1);
    }
}

}  // namespace
