#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/tween.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

constexpr int kWall = 5, kBall = 8, kBrick = 9, kPickUp = 10;
constexpr float kRadius = 12;  // canvas units: 0.12 world units
constexpr float kPi = 3.14159265f;

// Remembers what its object was told.
struct Recorder : Component {
    std::vector<Collision> hits;
    std::vector<Collider*> entered;
    void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
    void OnTriggerEnter(Collider& other) override { entered.push_back(&other); }
    int Entries(const Collider* other) const {
        return static_cast<int>(std::count(entered.begin(), entered.end(), other));
    }
};

struct PhysicsTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        Physics::Reset();
        Physics::SetLayerCollision(kBall, kBall, false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics::Reset();  // the default matrix for whoever runs next
    }

    static GameObject* Box(const std::string& name, Vec2 centre, Vec2 size, int layer,
                           bool trigger = false, GameObject* parent = nullptr) {
        return BuildObject(name, parent, [&](GameObject& o) {
            o.SetLayer(layer);
            o.GetTransform().localPosition = centre;
            auto* box = o.AddComponent<BoxCollider2D>();
            box->size = size;
            box->isTrigger = trigger;
            o.AddComponent<Recorder>();
        });
    }

    static Rigidbody2D* Ball(Vec2 at, Vec2 velocity) {
        Rigidbody2D* body = nullptr;
        BuildObject("Ball", nullptr, [&](GameObject& o) {
            o.SetLayer(kBall);
            o.GetTransform().localPosition = at;
            body = o.AddComponent<Rigidbody2D>();
            body->isBullet = true;
            body->freezeRotation = true;
            body->fixedSpeed = velocity.Length();
            body->SetVelocity(velocity);
            o.AddComponent<CircleCollider2D>()->radius = kRadius;
            o.AddComponent<Recorder>();
        });
        return body;
    }

    // The play field: 7 x 12.8 world units inside walls 20 canvas units thick.
    static void Field() {
        Box("Left", {-10, 640}, {20, 1320}, kWall);
        Box("Right", {710, 640}, {20, 1320}, kWall);
        Box("Top", {350, 1290}, {740, 20}, kWall);
        Box("Bottom", {350, -10}, {740, 20}, kWall);
    }

    // Balls at rest along the bottom, enough to fill the main world and more, so the balls a
    // test makes next go into a world of their own beside it.
    static std::vector<GameObject*> Crowd(int n = 200) {
        std::vector<GameObject*> crowd;
        for (int i = 0; i < n; ++i) crowd.push_back(Ball({30.f + 3 * i, 40}, {0, 0})->gameObject());
        return crowd;
    }

    static Recorder& Log(GameObject* o) { return *o->GetComponent<Recorder>(); }
    static Recorder& Log(Component* c) { return Log(c->gameObject()); }
    static Collider& ColliderOf(GameObject* o) { return *o->GetComponent<Collider>(); }
    static Collider& ColliderOf(Component* c) { return ColliderOf(c->gameObject()); }
    static Vec2 At(Component* c) { return c->transform().Position(); }
};

struct BounceTest : PhysicsTest, ::testing::WithParamInterface<float> {};

// A minute of play in the field, bare and then with three floors of bricks: no ball leaves the
// field or gets into a brick, every ball keeps its speed, and off the bare walls both components
// of its velocity, so none ends up sliding along one axis.
TEST_P(BounceTest, BallsStayInTheFieldAndKeepTheirSpeed) {
    const float speed = GetParam();
    Field();
    for (bool withBricks : {false, true}) {
        SCOPED_TRACE(withBricks ? "bricks" : "bare walls");
        std::vector<Vec2> bricks;
        for (int row = 0; withBricks && row < 3; ++row)
            for (int column = 0; column < 7; ++column)
                if (column != (2 * row + 1) % 7)
                    bricks.push_back({50.f + 100 * column, 750.f + 200 * row});
        std::vector<GameObject*> objects;
        for (Vec2 b : bricks) objects.push_back(Box("Brick", b, {98, 98}, kBrick));
        std::vector<Rigidbody2D*> balls;
        std::vector<Vec2> start;
        // Shallow angles too: a lost restitution shows first as a ball sliding along a wall.
        for (int i = 0; i < 40; ++i) {
            float radians = (2.f + 86.f * i / 39.f + (i % 4) * 90.f) * kPi / 180;
            Vec2 v = Vec2{std::cos(radians), std::sin(radians)} * speed;
            balls.push_back(Ball({60.f + 14 * i, 100.f + 12 * i}, v));
            objects.push_back(balls.back()->gameObject());
            start.push_back(v);
        }
        float worstSpeed = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Frames(1);
            for (Rigidbody2D* b : balls) {
                Vec2 p = At(b);
                ASSERT_TRUE(p.x > kRadius - 2 && p.x < 700 - kRadius + 2 && p.y > kRadius - 2 &&
                            p.y < 1280 - kRadius + 2)
                    << "left the field at " << p.x << ", " << p.y << " on frame " << frame;
                for (Vec2 c : bricks) {
                    float dx = std::max(std::abs(p.x - c.x) - 49, 0.f);
                    float dy = std::max(std::abs(p.y - c.y) - 49, 0.f);
                    ASSERT_GT(dx * dx + dy * dy, (kRadius - 2) * (kRadius - 2))
                        << "inside the brick at " << c.x << ", " << c.y << " on frame " << frame;
                }
                worstSpeed = std::max(worstSpeed, std::abs(b->velocity().Length() - speed) / speed);
            }
        }
        EXPECT_LT(worstSpeed, 1e-3f);
        for (size_t i = 0; !withBricks && i < balls.size(); ++i) {
            Vec2 v = balls[i]->velocity();
            EXPECT_NEAR(std::abs(v.x), std::abs(start[i].x), 0.01f * speed) << "ball " << i;
            EXPECT_NEAR(std::abs(v.y), std::abs(start[i].y), 0.01f * speed) << "ball " << i;
        }
        for (GameObject* o : objects) Destroy(o);
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, BounceTest, ::testing::Values(8.f, 12.8f, 26.f));

TEST_F(PhysicsTest, TheMatrixDecidesWhetherBallsMeetBalls) {
    for (bool collide : {false, true}) {
        SCOPED_TRACE(collide ? "balls collide" : "balls pass through");
        Physics::SetLayerCollision(kBall, kBall, collide);
        EXPECT_EQ(Physics::LayersCollide(kBall, kBall), collide);
        Rigidbody2D* left = Ball({200, 600}, {8, 0});
        Rigidbody2D* right = Ball({500, 600}, {-8, 0});
        Frames(30);
        EXPECT_EQ(At(left).x > At(right).x, !collide);
        EXPECT_EQ(Log(left).hits.size(), collide ? 1u : 0u);
        if (collide) {
            EXPECT_EQ(Log(left).hits[0].gameObject, right->gameObject());
            EXPECT_EQ(Log(left).hits[0].layer, kBall);
            EXPECT_NEAR(Log(left).hits[0].normal.x, -1, 1e-3);  // from the other toward us
            EXPECT_LT(left->velocity().x, 0);
        }
        Destroy(left->gameObject());
        Destroy(right->gameObject());
        Frames(1);
    }
}

// Box2D has 16 category bits: with a few layers in use they carry the matrix, and with more than
// 16 the matrix must still hold for every one of them.
TEST_F(PhysicsTest, TheMatrixHoldsForEveryLayerInUseBeyondSixteen) {
    constexpr int kTop = 31;
    for (int used : {4, 20}) {
        SCOPED_TRACE(std::to_string(used) + " ball layers");
        Physics::Reset();
        for (int layer = 0; layer < used; ++layer)
            Physics::SetLayerCollision(layer, kTop, layer % 2 == 0);
        GameObject* top = Box("Top", {350, 600}, {740, 20}, kTop);
        std::vector<Rigidbody2D*> balls;
        for (int layer = 0; layer < used; ++layer) {
            balls.push_back(Ball({50.f + 30 * layer, 500}, {0, 8}));
            balls.back()->gameObject()->SetLayer(layer);
        }
        Frames(30);
        for (int layer = 0; layer < used; ++layer) {
            SCOPED_TRACE(layer);
            EXPECT_EQ(At(balls[layer]).y < 600, layer % 2 == 0);
            EXPECT_EQ(Log(balls[layer]).hits.size(), layer % 2 == 0 ? 1u : 0u);
        }
        for (Rigidbody2D* b : balls) Destroy(b->gameObject());
        Destroy(top);
        Frames(1);
    }
}

// A ball crossing a pick-up anywhere, however shallow the graze, enters it exactly once, and
// both sides hear of it; a ball that clears it does not.
TEST_F(PhysicsTest, TriggersFireOncePerPassOnBothSidesEvenForGrazes) {
    GameObject* pickUp = BuildObject("PickUp", nullptr, [](GameObject& o) {
        o.SetLayer(kPickUp);
        o.GetTransform().localPosition = {350, 640};
        auto* circle = o.AddComponent<CircleCollider2D>();
        circle->radius = 30;
        circle->isTrigger = true;
        o.AddComponent<Recorder>();
    });
    struct Case {
        float depth;  // canvas units the ball's edge reaches into the pick-up
        int entries;
    };
    const Case cases[] = {{-1, 0}, {0.05f, 1}, {0.2f, 1}, {1, 1}, {4, 1}, {15, 1}, {42, 1}};
    for (float speed : {12.8f, 26.f}) {
        Log(pickUp).entered.clear();  // the last speed's balls are gone
        std::vector<std::pair<Rigidbody2D*, int>> balls;
        for (const Case& c : cases)
            for (int phase = 0; phase < 12; ++phase)  // where in a step the graze falls
                balls.emplace_back(
                    Ball({100.f + phase * speed / 120 * 100 / 12, 640 + 30 + kRadius - c.depth},
                         {speed, 0}),
                    c.entries);
        Frames(60);
        for (auto& [ball, entries] : balls) {
            SCOPED_TRACE("speed " + std::to_string(speed) + ", height " +
                         std::to_string(At(ball).y));
            EXPECT_EQ(Log(ball).Entries(&ColliderOf(pickUp)), entries);
            EXPECT_EQ(Log(pickUp).Entries(&ColliderOf(ball)), entries);
            // Back through the pick-up: a second pass, a second entry.
            ball->SetVelocity({-speed, 0});
        }
        Frames(60);
        for (auto& [ball, entries] : balls) {
            EXPECT_EQ(Log(ball).Entries(&ColliderOf(pickUp)), 2 * entries);
            EXPECT_EQ(Log(pickUp).Entries(&ColliderOf(ball)), 2 * entries);
            Destroy(ball->gameObject());
        }
        Frames(1);
    }
}

// Stops every ball it sees, the way a landing does.
struct Catcher : Component {
    void OnTriggerEnter(Collider& other) override {
        if (Rigidbody2D* body = other.attachedRigidbody()) body->SetVelocity({});
    }
};

TEST_F(PhysicsTest, AThinTriggerAlongTheBottomCatchesEveryBall) {
    GameObject* bottom = Box("BottomBorder", {350, 100}, {700, 2}, kWall, true);
    bottom->AddComponent<Catcher>();
    std::vector<Rigidbody2D*> balls;
    for (float speed : {8.f, 12.8f, 26.f})
        for (int i = 0; i < 40; ++i) {
            float radians = (-10.f - 160.f * i / 39.f) * kPi / 180;
            Vec2 dir{std::cos(radians), std::sin(radians)};
            float target = 40.f + 620.f * ((i * 7) % 40) / 39.f;
            float run = (300.f + i) / -dir.y;  // from 300 units above the line
            balls.push_back(Ball(Vec2{target, 101 + kRadius} - dir * run, dir * speed));
        }
    Frames(240);
    for (Rigidbody2D* ball : balls) {
        EXPECT_EQ(Log(bottom).Entries(&ColliderOf(ball)), 1);
        EXPECT_EQ(ball->velocity(), Vec2{});  // the stop made inside the callback held
        EXPECT_NEAR(At(ball).y, 102, 12);     // caught on the line, not below it
    }
}

// The board's tween carries its bricks, alone or on kinematic bodies; balls that meet the
// bricks while they move bounce off them where they are, and the bricks hear of it. Also when
// the balls sit in a world of their own, which holds copies of the bricks.
TEST_F(PhysicsTest, BricksRideTheBoardsTweenAndBallsBounceOffThem) {
    for (int run = 0; run < 4; ++run) {
        const bool kinematic = run % 2 == 1, crowded = run >= 2;
        SCOPED_TRACE(kinematic ? "bricks on kinematic bodies" : "bricks alone");
        SCOPED_TRACE(crowded ? "beside a crowd" : "alone");
        std::vector<GameObject*> crowd = crowded ? Crowd() : std::vector<GameObject*>{};
        GameObject* board = GameObject::Create("Board");
        board->GetTransform().localPosition = {0, 800};
        std::vector<GameObject*> bricks;
        std::vector<Rigidbody2D*> balls;
        for (int column = 0; column < 3; ++column) {
            float x = 150.f + 200 * column;
            bricks.push_back(Box("Brick", {x, 0}, {98, 98}, kBrick, false, board));
            if (kinematic)
                bricks.back()->AddComponent<Rigidbody2D>()->bodyType = BodyType::Kinematic;
            balls.push_back(Ball({x, 500.f - 20 * column}, {0, 12.8f}));
        }
        Tweens::LocalMoveY(board, 700, 0.5f);  // one floor down
        float deepest = -1000;
        for (int frame = 0; frame < 40; ++frame) {
            // Physics sees the board where the last frame's tween left it.
            std::vector<float> bottoms;
            for (GameObject* b : bricks) bottoms.push_back(b->GetTransform().Position().y - 49);
            Frames(1);
            for (size_t i = 0; i < balls.size(); ++i)
                deepest = std::max(deepest, At(balls[i]).y + kRadius - bottoms[i]);
        }
        EXPECT_LT(deepest, 0.5f);  // never inside a brick
        for (size_t i = 0; i < balls.size(); ++i) {
            EXPECT_NEAR(balls[i]->velocity().y, -12.8f, 1e-3f);
            ASSERT_EQ(Log(bricks[i]).hits.size(), 1u);
            const Collision& hit = Log(bricks[i]).hits[0];
            EXPECT_EQ(hit.layer, kBall);
            EXPECT_EQ(hit.rigidbody, balls[i]);
            EXPECT_EQ(hit.gameObject, balls[i]->gameObject());
            EXPECT_NEAR(hit.normal.y, 1, 1e-3);
            EXPECT_GT(hit.point.y, 650);
            EXPECT_LT(hit.point.y, 752);
            ASSERT_EQ(Log(balls[i]).hits.size(), 1u);
            EXPECT_EQ(Log(balls[i]).hits[0].gameObject, bricks[i]);
            EXPECT_NEAR(Log(balls[i]).hits[0].normal.y, -1, 1e-3);
        }
        RaycastHit hit = Physics::Raycast({150, 0}, {0, 1}, 1000, 1u << kBrick);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject, bricks[0]);
        EXPECT_NEAR(hit.point.y, 651, 0.5f);
        EXPECT_NEAR(hit.distance, 651, 0.5f);
        Destroy(board);
        for (Rigidbody2D* b : balls) Destroy(b->gameObject());
        for (GameObject* o : crowd) Destroy(o);
        Frames(1);
    }
}

// A line that sees only bricks and pick-ups: the board's move carries them into it.
TEST_F(PhysicsTest, AStaticLineSeesWhatTheBoardCarriesIntoIt) {
    constexpr int kLine = 12;
    for (int layer = 0; layer < Physics::kLayerCount; ++layer)
        Physics::SetLayerCollision(kLine, layer, layer == kBrick || layer == kPickUp);
    GameObject* line = Box("DeadLine", {350, 100}, {700, 20}, kLine, true);
    GameObject* board = GameObject::Create("Board");
    board->GetTransform().localPosition = {0, 250};
    GameObject* brick = Box("Brick", {150, 0}, {98, 98}, kBrick, false, board);
    GameObject* pickUp = Box("PickUp", {350, 0}, {60, 60}, kPickUp, true, board);
    Box("Above", {550, 200}, {98, 98}, kBrick, false, board);
    Rigidbody2D* ball = Ball({650, 300}, {0, -12.8f});
    Frames(30);
    EXPECT_TRUE(Log(line).entered.empty());
    Tweens::LocalMoveY(board, 130, 0.5f);
    Frames(40);
    EXPECT_EQ(Log(line).entered, (std::vector<Collider*>{&ColliderOf(brick), &ColliderOf(pickUp)}));
    EXPECT_EQ(Log(brick).entered, (std::vector<Collider*>{&ColliderOf(line)}));
    EXPECT_EQ(Log(pickUp).entered, (std::vector<Collider*>{&ColliderOf(line)}));
    EXPECT_TRUE(Log(ball).entered.empty());
}

TEST_F(PhysicsTest, SwitchingAnObjectOffTakesItsColliderOutAndOnPutsItBackWhereItIsNow) {
    enum class Off { Object, Parent, Component };
    for (Off how : {Off::Object, Off::Parent, Off::Component}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject* parent = GameObject::Create("Board");
        GameObject* brick = Box("Brick", {350, 600}, {100, 100}, kBrick, false, parent);
        auto toggle = [&](bool on) {
            if (how == Off::Object) brick->SetActive(on);
            if (how == Off::Parent) parent->SetActive(on);
            if (how == Off::Component) brick->GetComponent<BoxCollider2D>()->SetEnabled(on);
        };
        const int bodies = Physics::BodyCount();
        EXPECT_NEAR(Physics::Raycast({350, 0}, {0, 1}, 2000).point.y, 550, 0.5f);
        toggle(false);
        EXPECT_FALSE(Physics::Raycast({350, 0}, {0, 1}, 2000));
        EXPECT_EQ(Physics::BodyCount(), bodies - 1);
        Rigidbody2D* ball = Ball({350, 300}, {0, 12.8f});
        Frames(30);
        EXPECT_GT(At(ball).y, 650);  // flew through where the brick was
        EXPECT_TRUE(Log(ball).hits.empty());
        brick->GetTransform().localPosition = {350, 400};
        toggle(true);
        EXPECT_NEAR(Physics::Raycast({350, 0}, {0, 1}, 2000).point.y, 350, 0.5f);
        Destroy(parent);
        Destroy(ball->gameObject());
        Frames(1);
        EXPECT_EQ(Physics::BodyCount(), bodies - 1);
    }
    Box("Wall", {0, 0}, {10, 10}, kWall);
    Ball({100, 100}, {1, 0});
    Engine::Shutdown();
    EXPECT_EQ(Physics::BodyCount(), 0);
}

// Balls spread over several worlds: each counts once, a ray finds the nearest of them whatever
// world holds it, and once the matrix lets balls meet they all meet each other again.
TEST_F(PhysicsTest, SpreadBallsCountOnceAreFoundByRaysAndMeetWhenTheMatrixSaysSo) {
    const int before = Physics::BodyCount();
    std::vector<GameObject*> crowd = Crowd();
    Frames(1);
    EXPECT_EQ(Physics::BodyCount(), before + 200);
    Box("Brick", {350, 900}, {98, 98}, kBrick);  // copied into every world
    EXPECT_EQ(Physics::BodyCount(), before + 201);
    // Along the bottom row: the first ball the ray meets, from either side.
    RaycastHit hit = Physics::Raycast({0, 40}, {1, 0}, 1000, 1u << kBall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject, crowd.front());
    hit = Physics::Raycast({700, 40}, {-1, 0}, 1000, 1u << kBall);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject, crowd.back());

    // Worlds fill one at a time (32 balls each): the two end up in different ones.
    Rigidbody2D* left = Ball({200, 600}, {8, 0});
    std::vector<GameObject*> more = Crowd(55);
    Rigidbody2D* right = Ball({500, 600}, {-8, 0});
    Frames(10);
    // The crowd lies on top of itself: gone before balls may meet.
    for (GameObject* o : crowd) Destroy(o);
    for (GameObject* o : more) Destroy(o);
    Frames(1);
    Physics::SetLayerCollision(kBall, kBall, true);
    Frames(30);
    EXPECT_LT(At(left).x, At(right).x);
    ASSERT_EQ(Log(left).hits.size(), 1u);
    EXPECT_EQ(Log(left).hits[0].gameObject, right->gameObject());
    EXPECT_EQ(Physics::BodyCount(), before + 3);
}

TEST_F(PhysicsTest, ADestroyedObjectStopsCollidingAtOnce) {
    GameObject* brick = Box("Brick", {350, 600}, {98, 98}, kBrick);
    Rigidbody2D* ball = Ball({350, 530}, {0, 12.8f});  // hits within the next frame
    Destroy(brick);
    Frames(1);
    EXPECT_GT(ball->velocity().y, 0);
    EXPECT_TRUE(Log(ball).hits.empty());
}

// Destroys whatever enters it and notes any callback that reaches it once destroyed.
struct Destroyer : Component {
    int* received;
    int* afterDeath;
    Destroyer(int* r, int* d) : received(r), afterDeath(d) {}
    void OnTriggerEnter(Collider& other) override {
        ++*received;
        if (gameObject()->IsDestroyed()) ++*afterDeath;
        Destroy(other.gameObject());
    }
};

TEST_F(PhysicsTest, ACallbackThatDestroysAnObjectStopsLaterCallbacksToIt) {
    int received = 0, afterDeath = 0;
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 3; ++i)
        objects.emplace_back(BuildObject("Mine", nullptr, [&](GameObject& o) {
            o.GetTransform().localPosition = {300.f + 10 * i, 300};
            o.AddComponent<Rigidbody2D>();
            auto* c = o.AddComponent<CircleCollider2D>();
            c->radius = 30;
            c->isTrigger = true;
            o.AddComponent<Destroyer>(&received, &afterDeath);
        }));
    Frames(1);
    // Three pairs overlap: six deliveries, but each one destroys its other side.
    EXPECT_EQ(afterDeath, 0);
    EXPECT_GE(received, 2);
    EXPECT_LE(received, 3);
    EXPECT_EQ(std::count_if(objects.begin(), objects.end(), [](auto& o) { return !o; }), 3 - 1);
}

// Box2D's timer is ours: the library's own steps read no clock unless the profile is asked for.
// Fails if its calls stop reaching our definitions.
TEST(Box2dProfileTest, TheLibraryTimesItsStepsOnlyWhenAskedTo) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's Box2D has no clock behind its timer";
#endif
    b2World world(b2Vec2(0, 0));
    b2CircleShape circle;
    circle.m_radius = 0.1f;
    for (int i = 0; i < 300; ++i) {  // enough work that a step takes well over a microsecond
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(i % 20) * 0.15f, static_cast<float>(i / 20) * 0.15f);
        def.linearVelocity.Set(1, 2);
        world.CreateBody(&def)->CreateFixture(&circle, 1);
    }
    world.Step(1.f / 120, 8, 3);
    EXPECT_EQ(world.GetProfile().step, 0);
    EXPECT_EQ(world.GetProfile().solve, 0);
    Physics::SetBox2dProfile(true);
    world.Step(1.f / 120, 8, 3);
    Physics::SetBox2dProfile(false);
    EXPECT_GT(world.GetProfile().step, 0);
    EXPECT_GT(world.GetProfile().solve, 0);
}

}  // namespace
