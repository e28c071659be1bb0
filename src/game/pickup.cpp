#include "game/pickup.h"

#include "engine/physics.h"
#include "game/board.h"
#include "game/layer_manager.h"
#include "game/new_ball.h"
#include "ui/ui_control.h"
#include "ui/ui_game.h"

void PickUp::Init(engine::GameObject* parent, int row, int column) {
    engine::Transform& t = transform();
    gameObject()->SetParent(parent);
    t.localPosition = {};
    t.localScale = {1, 1};
    mRow = row;
    mColumn = column;
    t.SetAnchoredPosition({100.f * column, 100.f * row});
}

UIGame* PickUp::Game() {
    UIControl* root = UIControl::gUIControl.Get();
    return root ? root->uiGame.Get() : nullptr;
}

Board* PickUp::GameBoard() {
    UIGame* game = Game();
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
