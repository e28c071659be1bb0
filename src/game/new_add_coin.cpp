/*
 * A ball's touch pays one coin, then runs the removal that the dead line calls by itself without
 * paying.
 */
#include "game/new_add_coin.h"

#include "core/data_user.h"
#include "game/game_hooks.h"
#include "game/speaker.h"

void NewAddCoin::OnTriggerEnter(engine::Collider& other) {
    if (BallOf(other)) AddCoinHit();
}

void NewAddCoin::AddCoinHit() {
    // A second ball entering before the object is gone must not pay again.
    if (gameObject()->IsDestroyed()) return;
    if (Speaker* s = Speaker::Instance()) s->PlayHitCoin();
    DataUser::Instance()->AddCoin();  // the game screen's texts follow the coin notice
    AddCoinDead();
}

void NewAddCoin::AddCoinDead() {
    if (gameObject()->IsDestroyed()) return;
    GameHooks::Call(GameHooks::Get().ShowAddCoinBreakEffect, transform().Position());
    RemoveFromBoard();
}
