#pragma once
// What the four pick-ups share: their cell, the template they come from, and the path to the
// board and the UI root.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/templates.h"

class Board;
class UIGame;
class NewBall;
namespace engine {
class Collider;
}

/// Puts a cell's object under the board at (100 * column, 100 * row), scale one.
void PlaceInCell(engine::Component& item, engine::GameObject* parent, int row, int column);

class PickUp : public engine::Component {
  public:
    int mRow = 0;
    int mColumn = 0;
    engine::Ref<UIGame> mGame;  // handed in by the board that creates the pick-up

    /// Places the pick-up in its cell of the board.
    void Init(engine::GameObject* parent, int row, int column);

  protected:
    Board* GameBoard() const;
    /// The ball behind a collider entering the trigger, or null for any other layer.
    static NewBall* BallOf(engine::Collider& other);
    /// Clears the cell and removes the object.
    void RemoveFromBoard();
};
