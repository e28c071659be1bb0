/*
 * Init records the cell that RemoveFromBoard later reports as cleared, and BallOf turns a collider
 * into a ball or null. When to remove is left to the derived pick-ups.
 */
#include "game/pickup.h"

#include "engine/physics.h"
#include "engine/tween.h"
#include "game/layer_manager.h"
#include "game/new_ball.h"

void PickUp::Init(engine::GameObject* parent, int row, int column) {
    mRow = row;
    mColumn = column;
    PlaceInCell(*this, parent, row, column);
    // Pops in as a brick does.
    transform().localScale = {0, 0};
    engine::Tweens::Scale(gameObject(), {1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
}

NewBall* PickUp::BallOf(engine::Collider& other) {
    if (other.gameObject()->Layer() != LayerManager::Instance()->LayerBall) return nullptr;
    return other.gameObject()->GetComponent<NewBall>();
}

void PickUp::RemoveFromBoard() {
    // Without this call the saved floor would keep the code of a pick-up that is gone.
    if (mCellCleared) mCellCleared(mRow, mColumn);
    engine::Destroy(gameObject());
}
