// A frame of the game screen during a volley. The real main scene is loaded headless with five
// floors of bricks that never break (and pick-ups); most balls keep bouncing back up at the
// bottom (a second life that never runs out), a few land, so the volley stays in the air.
// Before timing, every benchmark checks that this is the scene: the game screen on top, every
// ball in flight inside the field, and (when drawn) some balls landed.
//  - the game's own cost (fixed steps with callbacks, updates, sequences, tweens; no drawing)
//    against bare Box2D stepping the same bodies, with a solid catcher, in the same run;
//  - a drawn frame on SDL's software renderer (the path of --screenshot and headless drawing)
//    and in the window's renderer, against the floor of clearing and copying one full frame.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "app/scenes.h"
#include "bench_main.h"
#include "core/data_user.h"
#include "core/singleton.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/pref_store.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "game/board.h"
#include "game/new_ball.h"
#include "game/new_brick.h"
#include "game/player.h"
#include "game/widget_pool.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"

// Every allocation of the process is counted, so a benchmark can tell how many a frame makes.
namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
using Clock = std::chrono::steady_clock;
using engine::Vec2;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Bare Box2D with the scene's bodies, read off the scene itself.
struct BareWorld {
    b2World world{b2Vec2(0, 0)};
    explicit BareWorld(const std::vector<engine::Collider*>& colliders) {
        for (engine::Collider* c : colliders) {
            Vec2 p = c->transform().Position() / engine::Physics::kCanvasPerWorld;
            b2BodyDef def;
            def.position.Set(p.x, p.y);
            auto* rb = c->gameObject()->GetComponent<engine::Rigidbody2D>();
            bool dynamic = rb && rb->bodyType == engine::BodyType::Dynamic;
            if (dynamic) {
                def.type = b2_dynamicBody;
                def.bullet = rb->isBullet;
                def.fixedRotation = true;
                Vec2 v = rb->velocity();
                def.linearVelocity.Set(v.x, v.y);
            }
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            // The game stops a ball at the catcher through its trigger; bare, the catcher must
            // be solid or the balls fall out of the world. The dead line stays a sensor.
            fixture.isSensor = c->isTrigger && c->gameObject()->Layer() != app::kLayerBallCatcher;
            fixture.restitution = 1;
            fixture.friction = 0;
            fixture.restitutionThreshold = 0;
            fixture.density = 1;
            // The same collision matrix as the game's: balls never touch balls.
            int layer = c->gameObject()->Layer();
            fixture.filter.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
            fixture.filter.maskBits = 0;
            for (int other = 0; other < 16; ++other)
                if (engine::Physics::LayersCollide(layer, other))
                    fixture.filter.maskBits |= static_cast<uint16_t>(1u << other);
            b2PolygonShape box;
            b2CircleShape circle;
            if (auto* b = dynamic_cast<engine::BoxCollider2D*>(c)) {
                box.SetAsBox(b->size.x / 200, b->size.y / 200);
                fixture.shape = &box;
            } else if (auto* ci = dynamic_cast<engine::CircleCollider2D*>(c)) {
                circle.m_radius = ci->radius / 100;
                fixture.shape = &circle;
            }
            body->CreateFixture(&fixture);
        }
    }
    void Frame() {
        engine::Physics::SetBox2dProfile(true);  // as plain Box2D: it times every island
        world.Step(1.f / 120, 8, 3);
        world.Step(1.f / 120, 8, 3);
        engine::Physics::SetBox2dProfile(false);
    }
};

struct Game {
    std::string dir;
    Game() {
        dir = std::filesystem::temp_directory_path() /
              ("volley-game-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::files::SetDataPath(dir);
        // The log as the game keeps it: warnings to stderr, every line to its file.
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        engine::Log::AddFile(dir + "/volley.log");
        engine::InstallPrefs(engine::PrefStore::Open(dir + "/prefs.sqlite3"));
        engine::Audio::Init(true);
        engine::Random::Seed(3);
        // Five floors resting near the top (well clear of the dead line), the newest with pick-ups.
        BoardRows rows(5, std::vector<int>{1, 1, 0, 1, 1, 0, 1});
        rows[4] = {2, 1, 3, 1, 5, 1, 6};
        DataUser::Instance()->dataUserSave.boardList = std::make_shared<BoardRows>(rows);
        app::RegisterScenes();
        engine::SceneManager::LoadScene("MainScene");
        Run(2);
        UIControl::gUIControl->uiHome->ShowGame();
        Run(90);
        TopUpBricks();
    }
    /// Bricks that never break, carrying numbers of one, two and three digits (the most a
    /// brick shows in a long run); called between timed frames.
    static void TopUpBricks() {
        if (!Board()) return;
        for (auto& row : Board()->mBrickList)
            for (auto& b : row) {
                if (!b) continue;
                const int top = (b->mRow + b->mColumn) % 3 == 0   ? 999
                                : (b->mRow + b->mColumn) % 3 == 1 ? 99
                                                                  : 9;
                // Topped up before it loses a digit (or, at one digit, could break in a frame).
                if (b->mRank > std::max(top / 10 + 1, 3)) continue;
                b->mRank = top;
                b->UpdateState();
            }
    }
    ~Game() {
        engine::Engine::Shutdown();
        ResetSingletons();
        engine::Physics::Reset();
        engine::InstallPrefs(nullptr);
        engine::Log::CloseFiles();
        std::filesystem::remove_all(dir);
    }
    /// Frames of the game, each drawn when a display is given, as the game draws every frame.
    static void Run(int frames, engine::Display* display = nullptr) {
        for (int i = 0; i < frames; ++i) {
            engine::Engine::Frame(1.f / 60);
            if (display) display->DrawFrame();
            if (UIControl::gUIControl && UIControl::gUIControl->uiGame) TopUpBricks();
        }
    }
    static ::Board* Board() { return UIControl::gUIControl->uiGame->mBoard.Get(); }
    /// n balls; every landEvery-th one has a single life and lands, the rest bounce on.
    void Launch(int n, int landEvery = 0, engine::Display* display = nullptr) {
        Player* player = UIControl::gUIControl->uiGame->mPlayer.Get();
        player->ReadyPool(n);  // as a volley the player fires does
        for (int i = 0; i < n; ++i) {
            NewBall* ball = WidgetPool::Instance()->PopBall();
            float angle = 15 + 150.f * i / n;
            ball->InitForNormal(player->mGun.Get(), {1, 1},
                                player->GetNewBalllVelocity(angle) * 1.6f, nullptr);
            ball->mHp = landEvery > 0 && i % landEvery == 0 ? 1 : 1 << 30;
            ball->Shoot();
        }
        Run(180, display);  // let the volley spread over the field
    }

    /// Empty when the scene is a volley of at least n balls in flight on the game screen, all
    /// inside the field (and some landed, when asked); otherwise what is wrong.
    static std::string CheckVolley(int n, bool wantLanded) {
        UIControl* ui = UIControl::gUIControl.Get();
        if (!ui || !ui->uiGame || ui->mCurrentTopDialog.Get() != ui->uiGame.Get())
            return "the game screen is not on top";
        int inFlight = 0, landed = 0;
        for (NewBall* ball : engine::FindObjectsOfType<NewBall>()) {
            if (!ball->gameObject()->ActiveInHierarchy()) continue;
            Vec2 p = ball->transform().Position();
            // The field's frame in canvas units.
            if (p.x < 0 || p.x > 720 || p.y < 150 || p.y > 1110)
                return "a ball left the field, at (" + std::to_string(p.x) + ", " +
                       std::to_string(p.y) + ")";
            if (ball->Velocity().Length() > 0)
                ++inFlight;
            else
                ++landed;
        }
        if (inFlight < n * 8 / 10)
            return std::to_string(inFlight) + " balls in flight, wanted " + std::to_string(n);
        if (wantLanded && landed == 0) return "no ball has landed";
        return {};
    }
};

void BM_VolleyFrameAgainstBareBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Game game;
    game.Launch(n);
    if (std::string bad = Game::CheckVolley(n, false); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    std::vector<engine::Collider*> colliders = engine::FindObjectsOfType<engine::Collider>();
    BareWorld bare(colliders);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        Game::TopUpBricks();
        auto t0 = Clock::now();
        engine::Engine::Frame(1.f / 60);
        auto t1 = Clock::now();
        bare.Frame();
        auto t2 = Clock::now();
        ours.push_back(Micros(t1 - t0));
        theirs.push_back(Micros(t2 - t1));
    }
    if (std::string bad = Game::CheckVolley(n, false); !bad.empty()) {
        state.SkipWithError(("after timing: " + bad).c_str());
        return;
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    double o = ours[ours.size() / 2], b = theirs[theirs.size() / 2];
    state.counters["game_frame_us"] = o;
    state.counters["bare_box2d_us"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["bodies"] = static_cast<double>(colliders.size());
}

// The floor of any drawn frame on this renderer: clear, copy one opaque full frame, present.
struct FrameFloor {
    SDL_Renderer* sdl;
    SDL_Texture* frame = nullptr;
    explicit FrameFloor(SDL_Renderer* r) : sdl(r) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        frame = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        std::vector<uint32_t> pixels(size_t(w) * h, 0xff1b1f3bu);
        SDL_UpdateTexture(frame, nullptr, pixels.data(), w * 4);
    }
    ~FrameFloor() { SDL_DestroyTexture(frame); }
    void Draw() {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, frame, nullptr, nullptr);
        SDL_RenderPresent(sdl);
    }
};

// A whole drawn frame (the game's frame, then drawing and presenting it) during a volley of n
// balls, against the floor measured in the same run.
void DrawnVolley(benchmark::State& state, std::unique_ptr<engine::Display> display) {
    const int n = static_cast<int>(state.range(0));
    if (!display) {
        state.SkipWithError("no display");
        return;
    }
    Game game;
    // Drawn from the start, so the timed frames find what earlier frames left, as in the game.
    game.Launch(n, 10, display.get());
    if (std::string bad = Game::CheckVolley(n, true); !bad.empty()) {
        state.SkipWithError(bad.c_str());
        return;
    }
    FrameFloor floor(display->GetRenderer().Sdl());
    std::vector<double> frames, floors, draws;
    // The bench's own lists never grow inside the loop, where they would sit among the counted.
    for (auto* list : {&frames, &floors, &draws}) list->reserve(state.max_iterations);
    long allocations = 0, quietFrames = 0;
    for (auto _ : state) {
        Game::TopUpBricks();
        const long before = gAllocations.load();
        auto t0 = Clock::now();
        engine::Engine::Frame(1.f / 60);
        auto drawn = Clock::now();
        display->DrawFrame();
        auto t1 = Clock::now();
        const long made = gAllocations.load() - before;
        allocations += made;
        quietFrames += made == 0;
        draws.push_back(Micros(t1 - drawn) / 1000);
        floor.Draw();
        auto t2 = Clock::now();
        frames.push_back(Micros(t1 - t0) / 1000);
        floors.push_back(Micros(t2 - t1) / 1000);
    }
    if (std::string bad = Game::CheckVolley(n, true); !bad.empty()) {
        state.SkipWithError(("after timing: " + bad).c_str());
        return;
    }
    // VOLLEY_BENCH_SHOT=DIR keeps a picture of each timed scene, to look at.
    if (const char* dir = std::getenv("VOLLEY_BENCH_SHOT"))
        display->SavePng(std::string(dir) + "/volley_" +
                         (display->IsHeadless() ? "software_" : "window_") + std::to_string(n) +
                         ".png");
    std::sort(frames.begin(), frames.end());
    std::sort(floors.begin(), floors.end());
    std::sort(draws.begin(), draws.end());
    state.counters["drawing_ms"] = draws[draws.size() / 2];
    double f = frames[frames.size() / 2], b = floors[floors.size() / 2];
    state.counters["frame_ms"] = f;
    state.counters["frame_p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["floor_ms"] = b;
    state.counters["ratio"] = b > 0 ? f / b : 0;
    state.counters["draw_calls"] = display->GetRenderer().DrawCalls();
    // The game's frame and the drawing, the bench's own top-ups left out.
    state.counters["allocs_per_frame"] = double(allocations) / double(frames.size());
    // Frames with none at all: the others are the volley's events (a faker's clone is a new ball).
    state.counters["alloc_free_frames"] = double(quietFrames) / double(frames.size());
}

void BM_GameScreenDrawnSoftware(benchmark::State& state) {
    DrawnVolley(state, engine::Display::CreateHeadless(720, 1280));
}

// The window's own renderer (software GL under Xvfb), without vsync so the figure is the cost.
void BM_GameScreenDrawnWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the window figure");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    DrawnVolley(state, engine::Display::CreateWindow("bench", 720, 1280));
}

BENCHMARK(BM_GameScreenDrawnSoftware)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameScreenDrawnWindow)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolleyFrameAgainstBareBox2D)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

VOLLEY_BENCHMARK_MAIN()
