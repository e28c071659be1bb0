/*
 * Parents an item to the board, then resets and anchors it: row 2, column 3 lands at (300, 200).
 */
#include "game/board_grid.h"

void PlaceInCell(engine::Component& item, engine::GameObject* parent, int row, int column) {
    engine::Transform& t = item.transform();
    item.gameObject()->SetParent(parent);
    t.localPosition = {};
    t.localScale = {1, 1};
    t.SetAnchoredPosition({100.f * column, 100.f * row});
}
