// A fixed scene drawn at full size and compared with a reference picture, pixel by pixel: faster
// drawing must not change what the player sees. VOLLEY_UPDATE_REFERENCE=1 rewrites the picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/graphics.h"
#include "engine/line_renderer.h"
#include "engine/particle_system.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/texture.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Used both for loading the picture and for writing it in update mode. The macro is wrapped in
// std::string first because two plain C strings cannot be joined with +.
const std::string kReference = std::string(VOLLEY_TEST_DATA) + "/screenshot_scene.png";

// Creates a bare rectangle with no graphic, so the caller must add the component that draws. The
// centre is a local position: it equals the scene position only for a box without a parent, as all
// boxes below are.
GameObject* Box(const char* name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().localPosition = centre;
    o->GetTransform().sizeDelta = size;
    return o;
}

// The radius of 22 plus the full stroke width of 2 still fits the half-size of 24, so the outline
// is not cut off. The highlight lies off centre at (18, 30), which makes a flipped or turned ball
// look different.
std::shared_ptr<Texture> BallTexture() {
    Canvas c(48, 48);
    c.Fill(Shapes::Circle({24, 24}, 22),
           Paints::Radial({18, 30}, 30, {1, 1, 1, 1}, {0.6f, 0.7f, 1, 1}));
    c.Stroke(Shapes::Circle({24, 24}, 22), 2, {0.2f, 0.2f, 0.4f, 1});
    return c.ToTexture();
}

// Everything the game draws: opaque and see-through fills, rounded panels, sprites 1:1, scaled,
// tinted, faded and turned, nine-slices, text at rest and pulsed, a line and a seeded burst.
void BuildScene() {
    // Must come before the burst plays. Another seed, or extra random draws in between, would put
    // the particles elsewhere and the picture would no longer match.
    Random::Seed(11);
    // Spans 0 to 720 by 0 to 1280, so the rest of the scene is drawn over a known colour.
    Box("Backdrop", {360, 640}, {720, 1280})->AddComponent<Image>()->color =
        Color::Rgb255(30, 34, 60);
    auto* band = Box("Band", {360, 1180}, {720, 120})->AddComponent<Image>();
    band->color = Color::Rgb255(12, 14, 30, 200);
    auto* panel = Box("Panel", {360, 760}, {560, 420})->AddComponent<Image>();
    panel->color = Color::Rgb255(240, 240, 250);
    panel->cornerRadius = 36;
    // Same centre as the panel but smaller, so it blends over the panel alone: 40 units of panel
    // stay bare at each side and 110 above and below.
    auto* shade = Box("Shade", {360, 760}, {480, 200})->AddComponent<Image>();
    shade->color = {0, 0, 0, 0.35f};
    shade->cornerRadius = 20;

    auto ball = BallTexture();
    for (int i = 0; i < 12; ++i) {
        GameObject* o = GameObject::Create("Ball");
        // Whole-number centres in three repeating heights: ball 0 at (80, 300), ball 1 at (130,
        // 330), ball 2 at (180, 360), ball 3 back at height 300. A 48-unit ball at x = 80 spans 56
        // to 104, on pixel edges.
        o->GetTransform().localPosition = {80.f + i * 50, 300.f + (i % 3) * 30};
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = Sprite(ball);
        s->size = i < 4 ? Vec2{48, 48} : Vec2{30, 30};  // 1:1 and scaled down
        // Balls 8 to 11 are tinted and scaled down as well; the last one is also half transparent,
        // so tint and fade are covered together.
        if (i >= 8) s->color = Color::Rgb255(255, 140, 60);
        if (i == 11) s->color.a = 0.5f;
    }
    GameObject* turned = GameObject::Create("Turned");
    turned->GetTransform().localPosition = {600, 480};
    turned->GetTransform().localRotation = 30;
    auto* ts = turned->AddComponent<SpriteRenderer>();
    ts->sprite = Sprite(ball);
    // The square texture is stretched unevenly as well as turned by 30 degrees, so swapping the
    // order of scaling and rotation would show.
    ts->size = {90, 60};

    auto* slice = Box("Button", {360, 560}, {300, 90})->AddComponent<Image>();
    // The border of 24 equals the corner radius, so the round corners keep their shape while the
    // parts between them stretch to 300 x 90.
    slice->sprite = Sprite(Textures::RoundedCorner(24), {}, {0.5f, 0.5f}, 24);
    slice->color = Color::Rgb255(90, 200, 120);

    auto* title = Box("Title", {360, 860}, {500, 100})->AddComponent<Text>();
    title->text = "Options";
    title->fontSize = 64;
    title->bold = true;
    title->color = Color::Rgb255(40, 40, 70);
    auto* body = Box("Body", {360, 740}, {460, 120})->AddComponent<Text>();
    body->text = "Leave the game?\nYour run is kept.";
    body->fontSize = 34;
    body->color = {1, 1, 1, 1};
    GameObject* pulse = Box("Count", {200, 1000}, {120, 80});
    // The scale applies on top of the font size: 44 is shown as 52.8, a size that is not a whole
    // number.
    pulse->GetTransform().localScale = {1.2f, 1.2f};
    auto* count = pulse->AddComponent<Text>();
    count->text = "37";
    count->fontSize = 44;
    count->bold = true;

    auto* line = GameObject::Create("Aim")->AddComponent<LineRenderer>();
    line->positions = {{360, 120}, {520, 420}};
    line->width = 6;
    line->color = {1, 1, 1, 0.6f};

    GameObject* burst = GameObject::Create("Burst");
    burst->GetTransform().localPosition = {520, 1000};
    auto* p = burst->AddComponent<ParticleSystem>();
    p->startColor = Color::Rgb255(250, 90, 90);
    p->playOnEnable = false;
    // Started by hand after the colour is set, so the age of the burst when drawn depends on the
    // number of frames run below.
    p->Play();
}

// The screen size is static and outlives the test, so it is put back to the reference size once
// the engine fixture has finished its own teardown.
struct ScreenshotTest : EngineTest {
    void TearDown() override {
        EngineTest::TearDown();
        Screen::width = Screen::referenceWidth;
        Screen::height = Screen::referenceHeight;
    }
};

TEST_F(ScreenshotTest, FixedSceneMatchesTheReferencePicture) {
    auto display = Display::CreateHeadless(Screen::referenceWidth, Screen::referenceHeight);
    ASSERT_TRUE(display);
    BuildScene();
    // Six frames are 0.1 s of game time. The picture depends on this count: changing it needs a
    // new reference.
    Frames(6);  // the burst spreads, nothing else moves
    display->DrawFrame();
    PixelBuffer got = display->GetRenderer().ReadPixels();
    ASSERT_EQ(got.width, 720);

    // Only the presence of the variable is checked, so any value, even 0, rewrites the picture.
    // The skip leaves the test here, so a fresh picture is not compared with itself.
    if (std::getenv("VOLLEY_UPDATE_REFERENCE")) {
        ASSERT_TRUE(display->GetRenderer().SavePng(kReference));
        GTEST_SKIP() << "wrote " << kReference;
    }
    SDL_Surface* loaded = IMG_Load(kReference.c_str());
    ASSERT_TRUE(loaded) << kReference;
    // RGBA32 fixes the byte order as R, G, B, A on every platform, which lets the loop compare
    // bytes directly. The conversion makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    // The loop takes its bounds from the reference but also indexes the drawn pixels, so both
    // sizes must agree before it runs.
    ASSERT_EQ(ref->w, got.width);
    ASSERT_EQ(ref->h, got.height);

    // Per pixel and channel; filtering may round differently, shapes and colours may not move.
    constexpr int kTolerance = 12;
    // off counts channels, not pixels: one wrong pixel can add up to four. worst also follows
    // differences within the tolerance, and -1 means that no place was found.
    int worst = 0, off = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < ref->h; ++y) {
        // Surface rows may be padded, so they are stepped by pitch, while the drawn rows are
        // packed at four bytes per pixel.
        const auto* a = static_cast<const uint8_t*>(ref->pixels) + y * ref->pitch;
        const uint8_t* b = &got.rgba[size_t(y) * got.width * 4];
        for (int x = 0; x < ref->w * 4; ++x) {
            int d = std::abs(int(a[x]) - int(b[x]));
            worst = std::max(worst, d);
            if (d > kTolerance) {
                // Records just the first miss. x runs over channels, so x = 1442 gives pixel 360,
                // channel 2. A difference of exactly 12 still passes.
                if (off++ == 0) firstX = x / 4, firstY = y;
            }
        }
    }
    SDL_FreeSurface(ref);
    EXPECT_EQ(off, 0) << off << " channels beyond " << kTolerance << ", worst " << worst
                      << ", first at (" << firstX << ", " << firstY << ") from the top";
}

}  // namespace
