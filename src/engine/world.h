#pragma once
// Engine-internal bookkeeping of live components, deferred activation and deferred removal.
#include <vector>

#include "engine/game_object.h"

namespace engine {

struct World {
    /// Components in creation order; removed ones leave a null until the next sweep.
    static std::vector<Component*>& Components();
    static void Register(Component* c);
    static void Unregister(Component* c);

    /// While a build scope is open, Awake and OnEnable wait until it closes, so a template's
    /// builder can set fields first.
    static bool Deferring();
    static void BeginBuild();
    static void EndBuild(GameObject* root);
    /// Awake and OnEnable, in tree order, for every component of an active subtree.
    static void ActivateTree(GameObject* root);

    static void Activate(Component& c);    // Awake (once) and OnEnable when due
    static void Deactivate(Component& c);  // OnDisable when OnEnable ran
    static void RunStarts();

    static void MarkDestroyed(GameObject* o);
    static void MarkDestroyed(Component* c);
    /// Removes everything marked, calling OnDisable and OnDestroy first.
    static void Sweep();
    /// Removes an object and its subtree now (scene unload, shutdown).
    static void DestroyImmediate(GameObject* o);
};

}  // namespace engine
