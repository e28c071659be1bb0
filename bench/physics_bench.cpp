// What a frame of physics costs during a volley, against the floor: bare Box2D stepping the same
// bodies. The field is 7 x 12.8 world units inside walls, with eight floors of six bricks and a
// pick-up each, a trigger along the bottom above a floor that keeps the balls in play, and a
// volley of balls at 12.8 units a second. A frame is two fixed steps of 1/120 s; ours includes
// the transform sync, the callbacks, the swept trigger test and the speed hold. The two take
// turns within each iteration, so load from the rest of the machine falls on both alike.
// Before and after timing, every ball of both worlds must be inside the field, or the figure
// would be of a world emptying out.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "bench_main.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics.h"

namespace {
using Clock = std::chrono::steady_clock;
using engine::GameObject;
using engine::Vec2;

constexpr float kStep = 1.f / 120.f;
constexpr float kSpeed = 12.8f;
constexpr float kBallRadius = 0.12f;
constexpr int kWall = 5, kBall = 8, kBrick = 9, kPickUp = 10;

struct Box {
    b2Vec2 centre, half;
};

// The same bodies for both worlds, in world units.
struct Layout {
    std::vector<Box> walls;
    std::vector<b2Vec2> bricks, pickUps;
    Box bottom;
    std::vector<std::pair<b2Vec2, b2Vec2>> balls;  // position, velocity
};

Layout MakeLayout(int balls) {
    Layout l;
    l.walls = {{{-0.2f, 6.4f}, {0.2f, 6.8f}},
               {{7.2f, 6.4f}, {0.2f, 6.8f}},
               {{3.5f, 13.0f}, {3.8f, 0.2f}},
               {{3.5f, -0.2f}, {3.8f, 0.2f}}};
    l.bottom = {{3.5f, 0.25f}, {3.5f, 0.05f}};
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 7; ++column) {
            b2Vec2 cell(0.5f + column, 11.5f - row);
            (column == (3 * row + 1) % 7 ? l.pickUps : l.bricks).push_back(cell);
        }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.3f, 6.7f), y(0.6f, 3.4f), angle(0.f, 6.2831853f);
    for (int i = 0; i < balls; ++i) {
        float a = angle(random);
        l.balls.push_back({{x(random), y(random)}, {kSpeed * std::cos(a), kSpeed * std::sin(a)}});
    }
    return l;
}

// Inside the walls, in world units.
bool InField(Vec2 p) { return p.x > 0 && p.x < 7 && p.y > 0 && p.y < 12.8f; }

// Stands in for the game's handlers on balls, bricks and pick-ups.
struct Counter : engine::Component {
    int* count;
    explicit Counter(int* c) : count(c) {}
    void OnCollisionEnter(const engine::Collision&) override { ++*count; }
    void OnTriggerEnter(engine::Collider&) override { ++*count; }
};

// Ours, in an object tree shaped like the game's: field under the canvas, board and launcher
// under the field, bricks under the board and balls under the launcher.
class OurField {
  public:
    OurField(const Layout& l, int* events) {
        engine::Physics::Reset();
        engine::Physics::SetLayerCollision(kBall, kBall, false);
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* field = Child(canvas, "Field", {10, 170});
        GameObject* board = Child(field, "Board", {0, 785});
        GameObject* gun = Child(Child(field, "Player", {300, 60}), "Gun", {0, 0});
        gun->GetTransform().localRotation = 30;  // aimed, as during a volley
        for (const Box& w : l.walls) Solid(field, w, kWall, false, nullptr);
        Solid(field, l.bottom, kWall, true, events);
        for (b2Vec2 b : l.bricks) Solid(board, {b, {0.49f, 0.49f}}, kBrick, false, events);
        for (b2Vec2 p : l.pickUps) {
            GameObject* o = Place(board, "PickUp", p, kPickUp);
            auto* circle = o->AddComponent<engine::CircleCollider2D>();
            circle->radius = 30;
            circle->isTrigger = true;
            o->AddComponent<Counter>(events);
        }
        for (auto& [at, v] : l.balls) {
            GameObject* o = Place(gun, "Ball", at, kBall);
            auto* body = o->AddComponent<engine::Rigidbody2D>();
            body->isBullet = true;
            body->freezeRotation = true;
            body->fixedSpeed = kSpeed;
            body->SetVelocity({v.x, v.y});
            o->AddComponent<engine::CircleCollider2D>()->radius = kBallRadius * 100;
            o->AddComponent<Counter>(events);
            mBalls.push_back(o);
        }
    }
    int BallsInField() const {
        int n = 0;
        for (GameObject* b : mBalls) n += InField(b->GetTransform().Position() / 100);
        return n;
    }
    ~OurField() { engine::Engine::Shutdown(); }
    void Frame() {
        engine::Physics::Step(kStep);
        engine::Physics::Step(kStep);
    }

  private:
    std::vector<GameObject*> mBalls;
    static GameObject* Child(GameObject* parent, const char* name, Vec2 at) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().localPosition = at;
        return o;
    }
    // An object whose world position is the layout's (world units).
    static GameObject* Place(GameObject* parent, const char* name, b2Vec2 at, int layer) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetLayer(layer);
        o->GetTransform().SetPosition({at.x * 100, at.y * 100});
        return o;
    }
    static void Solid(GameObject* parent, const Box& b, int layer, bool trigger, int* events) {
        GameObject* o = Place(parent, "Box", b.centre, layer);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->size = {b.half.x * 200, b.half.y * 200};
        box->isTrigger = trigger;
        if (events) o->AddComponent<Counter>(events);
    }
};

// The floor: the same bodies and fixtures straight in a b2World, no listener.
class BareField {
  public:
    explicit BareField(const Layout& l) : mWorld(b2Vec2(0, 0)) {
        mWorld.SetAllowSleeping(false);
        for (const Box& w : l.walls) Add(b2_staticBody, w, false);
        Add(b2_staticBody, l.bottom, true);
        for (b2Vec2 b : l.bricks) Add(b2_staticBody, {b, {0.49f, 0.49f}}, false);
        for (b2Vec2 p : l.pickUps) {
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            Fixture(Body(b2_staticBody, p), circle, true, 0xffff);
        }
        for (auto& [at, v] : l.balls) {
            b2Body* body = Body(b2_dynamicBody, at);
            body->SetBullet(true);
            body->SetFixedRotation(true);
            body->SetLinearVelocity(v);
            b2CircleShape circle;
            circle.m_radius = kBallRadius;
            Fixture(body, circle, false, 0xffff & ~(1 << kBall));
            mBalls.push_back(body);
        }
    }
    int BallsInField() const {
        int n = 0;
        for (b2Body* b : mBalls) n += InField({b->GetPosition().x, b->GetPosition().y});
        return n;
    }
    void Frame() {
        engine::Physics::SetBox2dProfile(true);  // as plain Box2D: it times every island
        mWorld.Step(kStep, 8, 3);
        mWorld.Step(kStep, 8, 3);
        engine::Physics::SetBox2dProfile(false);
    }

  private:
    std::vector<b2Body*> mBalls;
    b2Body* Body(b2BodyType type, b2Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        return mWorld.CreateBody(&def);
    }
    void Add(b2BodyType type, const Box& b, bool sensor) {
        b2PolygonShape box;
        box.SetAsBox(b.half.x, b.half.y);
        Fixture(Body(type, b.centre), box, sensor, 0xffff);
    }
    static void Fixture(b2Body* body, const b2Shape& shape, bool sensor, uint16 mask) {
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = 0;
        def.restitution = 1;
        def.restitutionThreshold = 0;
        def.density = 1;
        def.isSensor = sensor;
        def.filter.categoryBits =
            static_cast<uint16>(body->GetType() == b2_dynamicBody ? 1 << kBall : 1);
        def.filter.maskBits = mask;
        body->CreateFixture(&def);
    }
    b2World mWorld;
};

// Per-iteration times, so the median is a real frame, not a batch average.
class FrameTimes {
  public:
    void Add(Clock::duration d) {
        mMillis.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    double At(double quantile) {
        if (mMillis.empty()) return 0;
        std::sort(mMillis.begin(), mMillis.end());
        const auto index = static_cast<size_t>(quantile * static_cast<double>(mMillis.size()));
        return mMillis[std::min(mMillis.size() - 1, index)];
    }

  private:
    std::vector<double> mMillis;
};

void BM_VolleyAgainstBareBox2D(benchmark::State& state) {
    const Layout layout = MakeLayout(static_cast<int>(state.range(0)));
    int events = 0;
    OurField ours(layout, &events);
    BareField bare(layout);
    for (int i = 0; i < 60; ++i) {  // a second of play first: balls spread over the field
        ours.Frame();
        bare.Frame();
    }
    const int n = static_cast<int>(state.range(0));
    auto check = [&](const char* when) {
        if (ours.BallsInField() == n && bare.BallsInField() == n) return true;
        state.SkipWithError((std::string(when) + ": balls in the field, ours " +
                             std::to_string(ours.BallsInField()) + ", bare " +
                             std::to_string(bare.BallsInField()) + " of " + std::to_string(n))
                                .c_str());
        return false;
    };
    if (!check("before timing")) return;
    events = 0;
    FrameTimes ourTimes, bareTimes;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = Clock::now();
            if ((turn == 0) == oursFirst) {
                ours.Frame();
                ourTimes.Add(Clock::now() - start);
            } else {
                bare.Frame();
                bareTimes.Add(Clock::now() - start);
            }
        }
        oursFirst = !oursFirst;
    }
    if (!check("after timing")) return;
    const double ourMedian = ourTimes.At(0.5), bareMedian = bareTimes.At(0.5);
    state.counters["ours_ms"] = ourMedian;
    state.counters["ours_p99_ms"] = ourTimes.At(0.99);
    state.counters["box2d_ms"] = bareMedian;
    state.counters["box2d_p99_ms"] = bareTimes.At(0.99);
    state.counters["ratio"] = bareMedian > 0 ? ourMedian / bareMedian : 0;
    state.counters["events_per_frame"] =
        static_cast<double>(events) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_VolleyAgainstBareBox2D)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace

VOLLEY_BENCHMARK_MAIN()
