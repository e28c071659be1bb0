/*
 * Sorts what crosses the line by layer, then by component. Pick-ups remove themselves, while a
 * brick stays and only its row goes to the GameOver hook.
 */
#include "game/dead_line_check.h"

#include "engine/physics.h"
#include "game/game_hooks.h"
#include "game/layer_manager.h"
#include "game/new_add_ball.h"
#include "game/new_add_coin.h"
#include "game/new_brick.h"
#include "game/new_double_life.h"
#include "game/new_faker.h"

void DeadLineCheck::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* o = other.gameObject();
    LayerManager* layers = LayerManager::Instance();
    if (o->Layer() != layers->LayerBrick && o->Layer() != layers->LayerProperty) return;
    // NewDoubleLife and NewFaker have no such check in their own removal, so without this one
    // their cell could be cleared twice.
    if (o->IsDestroyed()) return;
    if (auto* p = o->GetComponent<NewAddBall>()) {
        p->AddBallDead();
    } else if (auto* p = o->GetComponent<NewAddCoin>()) {
        p->AddCoinDead();
    } else if (auto* p = o->GetComponent<NewDoubleLife>()) {
        p->DoubleLifeDead();
    } else if (auto* p = o->GetComponent<NewFaker>()) {
        p->FakerDead();
    } else if (auto* brick = o->GetComponent<NewBrick>()) {
        GameHooks::Call(GameHooks::Get().GameOver, brick->mRow);
    }
}
