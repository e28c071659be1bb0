#include "game/pickup.h"

#include "engine/physics.h"
#include "engine/tween.h"
#include "game/board.h"
#include "game/layer_manager.h"
#include "game/new_ball.h"
#include "ui/ui_game.h"

void PlaceInCell(engine::Component& item, engine::GameObject* parent, int row, int column) {
    engine::Transform& t = item.transform();
    item.gameObject()->SetParent(parent);
    t.localPosition = {};
    t.localScale = {1, 1};
    t.SetAnchoredPosition({100.f * column, 100.f * row});
}

void PickUp::Init(engine::GameObject* parent, int row, int column) {
    mRow = row;
    mColumn = column;
    PlaceInCell(*this, parent, row, column);
    // Pops in as a brick does.
    transform().localScale = {0, 0};
    engine::Tweens::Scale(gameObject(), {1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
}

Board* PickUp::GameBoard() const {
    UIGame* game = mGame.Get();
    return game ? game->mBoard.Get() : nullptr;
}

NewBall* PickUp::BallOf(engine::Collider& other) {
    if (other.gameObject()->Layer() != LayerManager::Instance()->LayerBall) return nullptr;
    return other.gameObject()->GetComponent<NewBall>();
}

void PickUp::RemoveFromBoard() {
    if (Board* board = GameBoard()) board->RemoveOtherItem(mRow, mColumn);
    engine::Destroy(gameObject());
}
