#include "app/drag_hint.h"

#include "engine/scene.h"
#include "game/new_brick.h"
#include "game/pickup.h"

namespace app {

void DragHint::Update() {
    if (!content) return;
    // A cell is 100 units tall, centred on its position.
    bool clear = true;
    for (NewBrick* brick : engine::FindObjectsOfType<NewBrick>())
        clear = clear && brick->transform().Position().y - 50 > top;
    for (PickUp* item : engine::FindObjectsOfType<PickUp>())
        clear = clear && item->transform().Position().y - 50 > top;
    if (content->ActiveSelf() != clear) content->SetActive(clear);
}

}  // namespace app
