// The game's own cost of a frame during a volley (fixed steps with the game's callbacks,
// updates, sequences, tweens; no drawing), against bare Box2D stepping the same bodies in the
// same run. The real main scene is loaded headless; the field is full of bricks that never
// break and pick-ups, and every ball keeps bouncing back up at the bottom (a second life that
// never runs out), so the volley stays in the air while it is measured.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "app/scenes.h"
#include "core/data_user.h"
#include "core/singleton.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/renderer.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/physics.h"
#include "engine/pref_store.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/board.h"
#include "game/new_ball.h"
#include "game/new_brick.h"
#include "game/player.h"
#include "game/widget_pool.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"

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
            fixture.isSensor = c->isTrigger;
            fixture.restitution = 1;
            fixture.friction = 0;
            fixture.restitutionThreshold = 0;
            fixture.density = 1;
            // The same collision matrix as the game's: balls never touch balls.
            int layer = c->gameObject()->Layer();
            fixture.filter.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
            fixture.filter.maskBits = 0;
            for (int other = 0; other < 16; ++other)
                if (engine::Physics::LayersCollide(layer, other)) fixture.filter.maskBits |= static_cast<uint16_t>(1u << other);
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
        world.Step(1.f / 120, 8, 3);
        world.Step(1.f / 120, 8, 3);
    }
};

struct Game {
    std::string dir;
    Game() {
        dir = std::filesystem::temp_directory_path() / ("volley-game-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::files::SetDataPath(dir);
        engine::InstallPrefs(engine::PrefStore::Open(dir + "/prefs.sqlite3"));
        engine::Audio::Init(true);
        engine::Random::Seed(3);
        // Eight full floors resting near the top, the newest with pick-ups.
        BoardRows rows(8, std::vector<int>{1, 1, 0, 1, 1, 0, 1});
        rows[7] = {2, 1, 3, 1, 5, 1, 6};
        DataUser::Instance()->dataUserSave.boardList = std::make_shared<BoardRows>(rows);
        app::RegisterScenes();
        engine::SceneManager::LoadScene("MainScene");
        Run(2);
        UIControl::gUIControl->uiHome->ShowGame();
        Run(90);
        for (auto& row : Board()->mBrickList)
            for (auto& b : row)
                if (b) b->mRank = 1 << 30;
    }
    ~Game() {
        engine::Engine::Shutdown();
        ResetSingletons();
        engine::Physics::Reset();
        engine::InstallPrefs(nullptr);
        std::filesystem::remove_all(dir);
    }
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine::Engine::Frame(1.f / 60);
    }
    static ::Board* Board() { return UIControl::gUIControl->uiGame->mBoard.Get(); }
    void Launch(int n) {
        Player* player = UIControl::gUIControl->uiGame->mPlayer.Get();
        for (int i = 0; i < n; ++i) {
            NewBall* ball = WidgetPool::Instance()->PopBall();
            float angle = 15 + 150.f * i / n;
            ball->InitForNormal(player->mGun.Get(), {1, 1}, player->GetNewBalllVelocity(angle) * 1.6f, nullptr);
            ball->mHp = 1 << 30;
            ball->Shoot();
        }
        Run(180);  // let the volley spread over the field
    }
};

void BM_VolleyFrameAgainstBareBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Game game;
    game.Launch(n);
    std::vector<engine::Collider*> colliders = engine::FindObjectsOfType<engine::Collider>();
    BareWorld bare(colliders);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engine::Engine::Frame(1.f / 60);
        auto t1 = Clock::now();
        bare.Frame();
        auto t2 = Clock::now();
        ours.push_back(Micros(t1 - t0));
        theirs.push_back(Micros(t2 - t1));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    double o = ours[ours.size() / 2], b = theirs[theirs.size() / 2];
    state.counters["game_frame_us"] = o;
    state.counters["bare_box2d_us"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["bodies"] = static_cast<double>(colliders.size());
}

// A whole frame as the window draws it, on SDL's software renderer (the slowest case): the
// game's frame plus drawing the field with the volley in flight.
void BM_VolleyFrameDrawn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto display = engine::Display::CreateHeadless(720, 1280);
    Game game;
    game.Launch(n);
    for (auto _ : state) {
        engine::Engine::Frame(1.f / 60);
        display->DrawFrame();
    }
}

BENCHMARK(BM_VolleyFrameDrawn)->Arg(0)->Arg(500)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolleyFrameAgainstBareBox2D)->Arg(50)->Arg(200)->Arg(1000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
