/*
 * Keeps the registry of components and drives their lifecycle from Awake, OnEnable and Start to
 * OnDisable and OnDestroy. The state sits in one WorldState reached through W(). Marking something
 * for removal only queues it; Sweep later runs the closing hooks, erases the owning list entry and
 * compacts the registry. Until then a removed component leaves a null behind, so indices stay
 * stable and whoever walks the lists must skip nulls.
 */
#include "engine/world.h"

#include <algorithm>

#include "engine/scene.h"

namespace engine {
namespace {

struct WorldState {
    std::vector<Component*> components;
    std::vector<Component*> hooked[3];
    int buildDepth = 0;
    std::vector<Ref<GameObject>> builtRoots;
    std::vector<Ref<GameObject>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
    std::vector<Ref<Component>> awaitingStart;  // enabled, Start not yet run
    std::vector<Ref<Component>> spareStarts;    // an empty list with room, for RunStarts
    bool holes = false;                         // components left a null to compact
    uint64_t dooms = 0;
};

WorldState& W() {
    // Built on first use, so it exists even if a component registers during static initialisation.
    static WorldState w;
    return w;
}

void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (auto& child : o->Children()) CollectSubtree(child.get(), out);
}

}  // namespace

std::vector<Component*>& World::Components() { return W().components; }

namespace {
int HookSlot(uint8_t hook) {
    return hook == Component::kSkipUpdate ? 0 : hook == Component::kSkipLateUpdate ? 1 : 2;
}
}  // namespace

std::vector<Component*>& World::ForHook(uint8_t hook) { return W().hooked[HookSlot(hook)]; }

// Nulls the slot instead of erasing it, so a loop walking the list by index neither skips nor
// repeats a component. The slot must hold a component, since its back index is reset here.
void World::DropFromHook(uint8_t hook, size_t at) {
    int k = HookSlot(hook);
    Component* c = W().hooked[k][at];
    W().hooked[k][at] = nullptr;
    c->mHookIndex[k] = -1;
    W().holes = true;
}

// A new component enters all three hook lists and is dropped from one only when found not to need
// it.
void World::Register(Component* c) {
    c->mRegistryIndex = static_cast<int>(W().components.size());
    W().components.push_back(c);
    for (int k = 0; k < 3; ++k) {
        c->mHookIndex[k] = static_cast<int>(W().hooked[k].size());
        W().hooked[k].push_back(c);
    }
}

void World::Unregister(Component* c) {
    if (c->mRegistryIndex >= 0 && c->mRegistryIndex < static_cast<int>(W().components.size())) {
        W().components[c->mRegistryIndex] = nullptr;
        W().holes = true;
    }
    c->mRegistryIndex = -1;
    for (int k = 0; k < 3; ++k) {
        int i = c->mHookIndex[k];
        if (i >= 0 && i < static_cast<int>(W().hooked[k].size())) {
            W().hooked[k][i] = nullptr;
            W().holes = true;
        }
        c->mHookIndex[k] = -1;
    }
}

bool World::Deferring() { return W().buildDepth > 0; }

void World::BeginBuild() { ++W().buildDepth; }

void World::EndBuild(GameObject* root) {
    // Scopes nest: at depth 2 the inner call only lowers the count to 1, and the outermost call
    // activates the root it was given.
    if (--W().buildDepth > 0) return;
    if (root) ActivateTree(root);
}

void World::ActivateTree(GameObject* root) {
    if (root->ActiveInHierarchy()) root->PropagateActivation(true);
}

// Awake runs once even for a disabled component. The enable conditions are tested after it, so an
// Awake that disables its component also prevents OnEnable.
void World::Activate(Component& c) {
    if (!c.mAwoken) {
        c.mAwoken = true;
        c.Awake();
    }
    if (c.mEnabled && !c.mOnEnableCalled && c.mGameObject->ActiveInHierarchy()) {
        // Set before the hook runs, so a nested Activate from inside OnEnable does not call it
        // twice.
        c.mOnEnableCalled = true;
        if (!c.mStarted) W().awaitingStart.emplace_back(&c);
        c.OnEnable();
    }
}

void World::Deactivate(Component& c) {
    if (!c.mOnEnableCalled) return;
    c.mOnEnableCalled = false;
    c.OnDisable();
}

void World::RunStarts() {
    // Only what was enabled since the last call; Starts may enable more, which wait for the next.
    // Two lists trade places, so neither loses its room from frame to frame.
    std::vector<Ref<Component>> pending = std::move(W().spareStarts);
    pending.swap(W().awaitingStart);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        // A component enabled, disabled and enabled again before its first Start is queued twice;
        // mStarted makes the second entry a no-op.
        if (!c || c->mStarted) continue;
        // Dropping the entry loses nothing, because Activate queues the component again while
        // mStarted is false.
        if (!c->mOnEnableCalled) continue;  // disabled again before its first frame
        c->mStarted = true;
        c->Start();
    }
    pending.clear();
    W().spareStarts = std::move(pending);
}

void World::MarkDestroyed(GameObject* o) {
    // Keeps an object from being queued twice or counted twice in dooms.
    if (o->mDestroyed) return;
    o->mDestroyed = true;
    ++W().dooms;
    W().doomedObjects.emplace_back(o);
}

uint64_t World::Dooms() { return W().dooms; }
void World::NoteDoomed() { ++W().dooms; }

void World::MarkDestroyed(Component* c) { W().doomedComponents.emplace_back(c); }

void World::DestroyImmediate(GameObject* o) {
    std::vector<GameObject*> all;
    CollectSubtree(o, all);
    // Held as Refs because a hook may remove other components of the subtree; those are skipped
    // below. Every OnDisable comes before the first OnDestroy.
    std::vector<Ref<Component>> comps;
    for (GameObject* g : all)
        for (auto& c : g->Components()) comps.emplace_back(c.get());
    for (auto& c : comps)
        if (c) Deactivate(*c);
    for (auto& c : comps)
        if (c && c->mAwoken) c->OnDestroy();
    // OnDestroy may have removed the object itself (a nested immediate removal).
    Ref<GameObject> ref(o);
    if (!ref) return;
    Scene* scene = o->GetScene();
    // The owner's list holds the object, so erasing its entry there is what removes it: the
    // parent's children, or the scene's roots for a top-level object.
    auto& list = o->mParent ? o->mParent->mChildren : scene->mRoots;
    auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
    if (it != list.end()) list.erase(it);
}

void World::Sweep() {
    WorldState& w = W();
    // Removing may mark more objects (OnDestroy hooks), so walk until both queues are empty.
    while (!w.doomedObjects.empty() || !w.doomedComponents.empty()) {
        // The queue is moved out first, so hooks that mark more components append to a fresh list
        // and not to the one being walked.
        auto comps = std::move(w.doomedComponents);
        w.doomedComponents.clear();
        for (auto& c : comps) {
            Component* comp = c.Get();
            if (!comp) continue;
            Deactivate(*comp);
            if (comp->mAwoken) comp->OnDestroy();
            // The hooks above may have removed the component themselves, so it is checked again
            // before its owner is read.
            if (!c) continue;
            GameObject* owner = comp->mGameObject;
            auto& list = owner->mComponents;
            auto it =
                std::find_if(list.begin(), list.end(), [comp](auto& p) { return p.get() == comp; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(w.doomedObjects);
        w.doomedObjects.clear();
        for (auto& o : objs)
            if (GameObject* obj = o.Get()) DestroyImmediate(obj);
    }
    if (!w.holes) return;
    w.holes = false;
    std::erase(w.components, nullptr);
    // Compacting shifts positions, so the back indices are rewritten: [A, null, B] becomes [A, B]
    // and B's index goes from 2 to 1.
    for (size_t i = 0; i < w.components.size(); ++i)
        w.components[i]->mRegistryIndex = static_cast<int>(i);
    for (int k = 0; k < 3; ++k) {
        std::erase(w.hooked[k], nullptr);
        for (size_t i = 0; i < w.hooked[k].size(); ++i)
            w.hooked[k][i]->mHookIndex[k] = static_cast<int>(i);
    }
}

}  // namespace engine
