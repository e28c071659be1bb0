#include "app/drag_hint.h"

namespace app {

void DragHint::Update() {
    if (!content || !board) return;
    // A cell is 100 units tall, centred on its position.
    bool clear = true;
    for (auto& item : board->Children())
        if (item->ActiveSelf() && item->GetTransform().Position().y - 50 <= top) clear = false;
    if (content->ActiveSelf() != clear) content->SetActive(clear);
}

}  // namespace app
