#pragma once
// The board's grid: a cell is 100 units square, row 0 at the board's origin. Bricks and pick-ups
// are placed in it and tell the board when their cell is cleared.
#include <functional>

#include "engine/component.h"
#include "engine/game_object.h"

/// Handed in by the board to what it places: clears that cell of its saved codes.
using CellCleared = std::function<void(int row, int column)>;

/// Puts a cell's object under the board at (100 * column, 100 * row), scale one.
void PlaceInCell(engine::Component& item, engine::GameObject* parent, int row, int column);
