#pragma once
// The order things are drawn in, shared by the renderer and the pointer's raycast so that what
// is seen on top is what is hit: draw layer by draw layer from the lowest, tree order within a
// layer (active scene first, then the persistent one).
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"

namespace engine {

namespace draw_order_detail {

/// Subtrees raised to a later layer, waiting for its turn, in the order they were met.
struct Later {
    std::vector<std::pair<int, GameObject*>> pending;
    std::vector<GameObject*> batch;
};

/// A Later kept between walks, so a frame's walk allocates nothing; a walk started inside
/// another gets one of its own.
class LaterLease {
  public:
    LaterLease();
    ~LaterLease();
    LaterLease(const LaterLease&) = delete;
    LaterLease& operator=(const LaterLease&) = delete;
    Later& Get() { return *mLater; }

  private:
    Later* mLater;
};

/// enter(o) is called for every active object in order and returns false to skip what is
/// below it; leave(o) follows its subtree (for clip rects).
template <class Enter, class Leave>
void Walk(GameObject& o, int layer, Later& later, Enter& enter, Leave& leave) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (o.OwnDrawLayer() > layer) {
        later.pending.emplace_back(o.OwnDrawLayer(), &o);
        return;
    }
    if (!enter(o)) return;
    // Objects are scattered over the heap: ask for all the children before visiting the first.
    for (auto& child : o.Children())
        for (int line = 0; line < 4; ++line)
            __builtin_prefetch(reinterpret_cast<const char*>(child.get()) + line * 64);
    for (auto& child : o.Children()) Walk(*child, layer, later, enter, leave);
    leave(o);
}

template <class Enter, class Leave>
void Drain(Later& later, Enter& enter, Leave& leave) {
    while (!later.pending.empty()) {
        int layer = later.pending.front().first;
        for (auto& [l, o] : later.pending) layer = std::min(layer, l);
        later.batch.clear();
        for (auto& [l, o] : later.pending)
            if (l == layer) later.batch.push_back(o);
        std::erase_if(later.pending, [layer](const auto& p) { return p.first == layer; });
        // Walking may raise more (always to higher layers), so the batch is walked by index.
        for (size_t i = 0; i < later.batch.size(); ++i) {
            GameObject* o = later.batch[i];
            if (!enter(*o)) continue;
            for (auto& child : o->Children()) Walk(*child, layer, later, enter, leave);
            leave(*o);
        }
    }
}

}  // namespace draw_order_detail

/// Visits the active objects of every loaded scene in draw order.
template <class Enter, class Leave>
void VisitInDrawOrder(Enter enter, Leave leave) {
    draw_order_detail::LaterLease lease;
    draw_order_detail::Later& later = lease.Get();
    for (Scene* scene : SceneManager::LoadedScenes())
        for (auto& root : scene->Roots()) draw_order_detail::Walk(*root, 0, later, enter, leave);
    draw_order_detail::Drain(later, enter, leave);
}

/// The same for one subtree, from the layer its root is drawn in.
template <class Enter, class Leave>
void VisitInDrawOrder(GameObject& root, Enter enter, Leave leave) {
    draw_order_detail::LaterLease lease;
    draw_order_detail::Later& later = lease.Get();
    const int layer = root.DrawLayer();
    if (root.ActiveInHierarchy() && enter(root)) {
        for (auto& child : root.Children())
            draw_order_detail::Walk(*child, layer, later, enter, leave);
        leave(root);
    }
    draw_order_detail::Drain(later, enter, leave);
}

/// Whether a is drawn before b: a lower layer, or the same layer and earlier in tree order.
bool DrawnBefore(const GameObject& a, const GameObject& b);

}  // namespace engine
