#pragma once
// What the four pick-ups share: their cell, the template they come from, and the function that
// tells the board their cell is cleared.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/templates.h"
#include "game/board_grid.h"

class NewBall;
namespace engine {
class Collider;
}

class PickUp : public engine::Component {
  public:
    int mRow = 0;
    int mColumn = 0;
    CellCleared mCellCleared;  // handed in by the board that creates the pick-up

    /// Places the pick-up in its cell of the board.
    void Init(engine::GameObject* parent, int row, int column);

  protected:
    /// The ball behind a collider entering the trigger, or null for any other layer.
    static NewBall* BallOf(engine::Collider& other);
    /// Clears the cell and removes the object.
    void RemoveFromBoard();
};
