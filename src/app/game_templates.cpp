/*
 * Registers the builders of the objects on the playing field: the brick, four pick-ups, the ball
 * and the particle bursts. A builder receives a root and adds components to it; the brick and the
 * ball also store in their fields the parts they work with. Cell, Face, PickUpTemplate and Burst
 * hold what several builders share.
 */
#include "app/art.h"
#include "app/scenes.h"
#include "app/ui_builder.h"
#include "app/warning_flash.h"
#include "engine/particle_system.h"
#include "engine/physics.h"
#include "engine/templates.h"
#include "engine/texture.h"
#include "engine/tween_animation.h"
#include "game/new_add_ball.h"
#include "game/new_add_coin.h"
#include "game/new_ball.h"
#include "game/new_brick.h"
#include "game/new_double_life.h"
#include "game/new_faker.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vec2;

// Set on the root objects, so that balls, bricks and pick-ups can be told apart by layer.
constexpr int kLayerBall = 8, kLayerBrick = 9, kLayerPickUp = 10;

// The sprite goes on a child, so its size is independent of the root's layout and collider.
engine::SpriteRenderer* Face(GameObject* parent, const char* name, const char* texture, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* face = o->AddComponent<engine::SpriteRenderer>();
    face->sprite = engine::Sprite(engine::Textures::Get(texture));
    face->size = size;
    return face;
}

// Both anchors are the parent's lower left corner and the pivot is the middle, so a position is
// the centre of a 100 by 100 cell measured from that corner.
void Cell(GameObject& root, int layer) {
    root.SetLayer(layer);
    root.GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100});
}

template <class T>
void PickUpTemplate(GameObject& root, const char* texture) {
    Cell(root, kLayerPickUp);
    root.AddComponent<T>();
    Face(&root, "Face", texture, {72, 72});
    auto* trigger = root.AddComponent<engine::CircleCollider2D>();
    // Smaller than the 72-wide picture, whose half is 36, so a ball has to reach 6 units into it.
    // As a trigger it reports the touch without deflecting the ball.
    trigger->radius = 30;
    trigger->isTrigger = true;
}

// The sparks shrink from size to 3 over their lifetime. The bounds run from 14 to 706 in x and
// from 170 to 1090 in y.
void Burst(GameObject& root, engine::Color color, int count, float size) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    ps->count = count;
    ps->startColor = color;
    ps->startSize = size;
    ps->endSize = 3;
    ps->lifetime = 0.55f;
    ps->sprite = engine::Sprite(engine::Textures::Get("spark"));
    // The field's frame on the canvas, less a margin for the spark's size: debris stays in it.
    ps->bounds = {14, 170, 692, 920};
}

}  // namespace

void RegisterGameTemplates() {
    engine::Templates::Register("Prefabs/NewBrick", [](GameObject& root) {
        Cell(root, kLayerBrick);
        auto* brick = root.AddComponent<NewBrick>();
        brick->mFace = Face(&root, "Face", "brick", {94, 94});
        // On the warning floor the whole brick flashes red.
        engine::SpriteRenderer* red = Face(&root, "Warning", "brick", {94, 94});
        // With alpha 0 and the object inactive, a new brick shows no red until both change.
        red->color = {0.95f, 0.16f, 0.2f, 0};
        red->gameObject()->AddComponent<WarningFlash>()->face = red;
        red->gameObject()->SetActive(false);
        brick->mWarning = red->gameObject();
        // Numbers wider than this shrink (three digits and more), so that even at the warning
        // bounce's 1.5 x they stay on the 94-wide face; one or two digits keep the full size.
        engine::Text* rank = ui::Create(
            &root,
            ui::LabelDef{
                .name = "Rank", .text = "1", .size = {60, 96}, .fontSize = 40, .bold = true});
        rank->shrinkToFit = true;
        brick->mRankText = rank;
        auto* pulse = rank->gameObject()->AddComponent<engine::TweenAnimation>();
        pulse->property = engine::TweenProperty::Scale;
        // The number starts at 1.35 times its size and settles back; 60 x 1.35 = 81 stays inside
        // the 94-wide face.
        pulse->from = Vec2{1.35f, 1.35f};
        pulse->to = {1, 1};
        pulse->duration = 0.15f;
        brick->mTextScaleAnim = pulse;
        auto* box = root.AddComponent<engine::BoxCollider2D>();
        // Larger than the face yet under the 100 cell, which leaves 2 units between the boxes of
        // neighbouring bricks.
        box->size = {98, 98};
        brick->mCollider = box;
    });
    engine::Templates::Register("Prefabs/NewAddBall", [](GameObject& root) {
        PickUpTemplate<NewAddBall>(root, "pickup_addball");
    });
    engine::Templates::Register("Prefabs/NewAddCoin", [](GameObject& root) {
        PickUpTemplate<NewAddCoin>(root, "pickup_coin");
    });
    engine::Templates::Register("Prefabs/NewDoubleLife", [](GameObject& root) {
        PickUpTemplate<NewDoubleLife>(root, "pickup_doublelife");
    });
    engine::Templates::Register("Prefabs/NewFaker", [](GameObject& root) {
        PickUpTemplate<NewFaker>(root, "pickup_faker");
    });
    engine::Templates::Register("Prefabs/NewBall", [](GameObject& root) {
        root.SetLayer(kLayerBall);
        auto* ball = root.AddComponent<NewBall>();
        auto* body = root.AddComponent<engine::Rigidbody2D>();
        // Asks for continuous collision, the usual guard against a fast body passing through
        // another between two steps.
        body->isBullet = true;
        body->freezeRotation = true;
        ball->mRigibody = body;
        auto* circle = root.AddComponent<engine::CircleCollider2D>();
        circle->radius = kBallRadius;
        // One texture for the three looks, so drawing a mixed volley never switches textures.
        auto atlas = engine::Textures::Get("balls");
        auto look = [&](int i) {
            return engine::Sprite(atlas, {float(i * kBallCell + 1), 0, 48, 48});
        };
        ball->mDefaultSprit = look(0);
        ball->mDoubleLifeSprit = look(1);
        ball->mFakerSprit = look(2);
        // The picture reaches 4 units beyond the collider on each side. Face gives it the whole
        // "balls" texture, so the next line has to cut it down to one look.
        ball->mFace = Face(&root, "Face", "balls", {2 * kBallRadius + 8, 2 * kBallRadius + 8});
        ball->mFace->sprite = ball->mDefaultSprit;
    });
    // A brick bursts bigger than a pick-up: 16 sparks from size 20 against 12 from size 16.
    engine::Templates::Register("Prefabs/ef_hit_blockbreak", [](GameObject& root) {
        Burst(root, {1, 1, 1, 1}, 16, 20);
    });
    engine::Templates::Register("Prefabs/ef_hit_addballbreak",
                                [](GameObject& root) { Burst(root, ui::Hex(0x7cf29c), 12, 16); });
    engine::Templates::Register("Prefabs/ef_hit_addcoinbreak",
                                [](GameObject& root) { Burst(root, ui::Hex(0xffd23f), 12, 16); });
}

}  // namespace app
