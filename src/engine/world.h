#pragma once
// Engine-internal bookkeeping of live components, deferred activation and deferred removal.
#include <cstdint>
#include <vector>

#include "engine/game_object.h"

namespace engine {

struct World {
    /// Components in creation order; removed ones leave a null until the next sweep.
    static std::vector<Component*>& Components();
    /// The components that may run a hook (kSkipUpdate, kSkipLateUpdate or kSkipFixedUpdate),
    /// in creation order; one found to skip it is dropped as it is met (ForHook).
    static std::vector<Component*>& ForHook(uint8_t hook);
    static void DropFromHook(uint8_t hook, size_t at);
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
    /// Counts objects marked for removal, and moves under a marked parent, so a scan for doomed
    /// objects runs only when this changed.
    static uint64_t Dooms();
    static void NoteDoomed();
    static void MarkDestroyed(Component* c);
    /// Removes everything marked, calling OnDisable and OnDestroy first.
    static void Sweep();
    /// Removes an object and its subtree now (scene unload, shutdown).
    static void DestroyImmediate(GameObject* o);
};

}  // namespace engine
