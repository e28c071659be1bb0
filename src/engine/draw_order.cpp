#include "engine/draw_order.h"

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// The scene's place among the loaded ones, then the sibling index at each level from the root.
std::vector<int> TreePosition(const GameObject& o) {
    std::vector<int> path;
    for (const GameObject* p = &o; p; p = p->Parent()) path.push_back(p->SiblingIndex());
    const auto& scenes = SceneManager::LoadedScenes();
    auto it = std::find(scenes.begin(), scenes.end(), o.GetScene());
    path.push_back(static_cast<int>(it - scenes.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

namespace draw_order_detail {
namespace {
std::vector<std::unique_ptr<Later>> gPool;
size_t gInUse = 0;
}  // namespace

LaterLease::LaterLease() {
    if (gInUse == gPool.size()) gPool.push_back(std::make_unique<Later>());
    mLater = gPool[gInUse++].get();
    mLater->pending.clear();
}

LaterLease::~LaterLease() { --gInUse; }
}  // namespace draw_order_detail

bool DrawnBefore(const GameObject& a, const GameObject& b) {
    const int la = a.DrawLayer(), lb = b.DrawLayer();
    if (la != lb) return la < lb;
    return TreePosition(a) < TreePosition(b);
}

}  // namespace engine
