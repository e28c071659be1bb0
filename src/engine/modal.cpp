/*
 * Enabled modals enter themselves in one static list of weak references and leave it when disabled
 * or destroyed. Top searches that list afresh at each call, so a change in draw order takes effect
 * at once, and Reaches walks up the parents to compare with its result.
 */
#include "engine/modal.h"

#include <algorithm>
#include <vector>

#include "engine/draw_order.h"
#include "engine/game_object.h"

namespace engine {
namespace {

std::vector<Ref<Modal>>& Open() {
    static std::vector<Ref<Modal>> open;
    return open;
}

}  // namespace

GameObject* Modal::Top() {
    auto& open = Open();
    std::erase_if(open, [](const Ref<Modal>& m) { return !m; });
    GameObject* top = nullptr;
    for (auto& ref : open) {
        GameObject* o = ref->gameObject();
        if (!ref->IsActiveAndEnabled() || o->IsDoomed()) continue;
        // Replaces the candidate when this one is drawn later, and so lies above it.
        if (!top || DrawnBefore(*top, *o)) top = o;
    }
    return top;
}

bool Modal::Reaches(const GameObject* o) {
    GameObject* top = Top();
    if (!top) return true;
    // With a modal open, a null o skips the loop and is not reached.
    for (; o; o = o->Parent())
        if (o == top) return true;
    return false;
}

void Modal::OnEnable() {
    auto& open = Open();
    // Keeps a repeated enable from listing the modal twice.
    if (std::find(open.begin(), open.end(), Ref<Modal>(this)) == open.end())
        open.emplace_back(this);
}

void Modal::OnDisable() { std::erase(Open(), Ref<Modal>(this)); }
void Modal::OnDestroy() { std::erase(Open(), Ref<Modal>(this)); }

}  // namespace engine
