/*
 * Owns the active and the persistent scene, and turns a registered name into a live scene by
 * running its builder. Direct and background loads both end in Build, which destroys the old
 * active scene, fills a new one and then activates its trees. They differ in pace: LoadScene runs
 * the load steps all at once, UpdateLoads one per call for each pending load. The registry, scenes
 * and queues sit in one state object behind S(), with no locking.
 */
#include "engine/scene.h"

#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {

struct SceneInfo {
    SceneManager::Builder builder;
    std::vector<SceneManager::LoadStep> loadSteps;
};

// A queued background load. The operation has its own allocation, so the pointer handed to the
// caller stays good when it moves to the finished list.
struct PendingLoad {
    std::string name;
    std::unique_ptr<AsyncOperation> op;
    size_t stepsDone = 0;
};

struct SceneState {
    std::map<std::string, SceneInfo> registry;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<std::unique_ptr<PendingLoad>> loads;
    // Finished loads are kept a little so callers holding the operation can read isDone.
    std::vector<std::unique_ptr<AsyncOperation>> finished;
};

// Built on first use, so a scene can be registered during static initialisation whatever the order
// of the source files.
SceneState& S() {
    static SceneState s;
    return s;
}

// Reads the root list afresh on each pass, since destroying one object may change it. The loop
// ends only because DestroyImmediate takes the root out of the list. The scene itself goes last,
// so it still exists while its objects are torn down.
void RemoveScene(std::unique_ptr<Scene>& scene) {
    if (!scene) return;
    while (!scene->Roots().empty()) World::DestroyImmediate(scene->Roots().back().get());
    scene.reset();
}

// An unknown name still removes the old scene and leaves an empty one with that name active, so
// the result is never null.
Scene* Build(const std::string& name) {
    SceneState& s = S();
    auto it = s.registry.find(name);
    RemoveScene(s.active);
    s.active = std::make_unique<Scene>(name);
    if (it == s.registry.end()) {
        Log::Error("LoadScene: no scene named " + name);
        return s.active.get();
    }
    // Awake waits until the whole scene exists, so references set by the builder are there.
    World::BeginBuild();
    it->second.builder(*s.active);
    World::EndBuild(nullptr);
    // Activation runs game code that may add, move or destroy roots, so the loop walks its own
    // list of references and skips those that have gone.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : s.active->Roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) World::ActivateTree(r.Get());
    return s.active.get();
}

}  // namespace

Scene::~Scene() = default;

// For "Menu/Play/Icon" the root must be named "Menu", and "Play/Icon" is looked up below it. Roots
// may share a name: one that lacks the rest of the path does not end the search.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : mRoots) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneManager::Register(const std::string& name, Builder builder,
                            std::vector<LoadStep> loadSteps) {
    S().registry[name] = {std::move(builder), std::move(loadSteps)};
}

bool SceneManager::IsRegistered(const std::string& name) { return S().registry.count(name) > 0; }

// The steps run while the old scene is still active; only Build removes it.
Scene* SceneManager::LoadScene(const std::string& name) {
    SceneState& s = S();
    auto it = s.registry.find(name);
    if (it != s.registry.end())
        for (auto& step : it->second.loadSteps) step();
    return Build(name);
}

// Only queues the load; an unknown name is logged later, by Build. The manager owns the returned
// operation: it is freed by the UpdateLoads call after the one that completes it, or by UnloadAll
// while still pending.
AsyncOperation* SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_unique<PendingLoad>();
    load->name = name;
    load->op = std::make_unique<AsyncOperation>();
    AsyncOperation* op = load->op.get();
    S().loads.push_back(std::move(load));
    return op;
}

void SceneManager::UpdateLoads() {
    SceneState& s = S();
    s.finished.clear();
    for (size_t i = 0; i < s.loads.size();) {
        PendingLoad& load = *s.loads[i];
        auto it = s.registry.find(load.name);
        // An unknown name counts as having no steps and goes on to Build, which logs it.
        size_t total = it == s.registry.end() ? 0 : it->second.loadSteps.size();
        if (load.stepsDone < total) {
            it->second.loadSteps[load.stepsDone++]();
        }
        // With four steps this gives 0.225, 0.45, 0.675 and 0.9.
        load.op->progress = total == 0 ? 0.9f : 0.9f * load.stepsDone / total;
        if (load.stepsDone >= total && load.op->allowSceneActivation) {
            // Taken off the queue before Build, because the builder may queue further loads and
            // reallocate the vector. i is not advanced, as the next load has moved into this slot.
            std::unique_ptr<PendingLoad> done = std::move(s.loads[i]);
            s.loads.erase(s.loads.begin() + i);
            Build(done->name);
            // Set after Build returns, so isDone means the new scene is there and its trees have
            // been activated.
            done->op->progress = 1;
            done->op->isDone = true;
            s.finished.push_back(std::move(done->op));
            continue;
        }
        ++i;
    }
}

// Creates an empty scene when there is none, so callers always get one; LoadedScenes creates
// nothing.
Scene* SceneManager::ActiveScene() {
    SceneState& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return s.active.get();
}

Scene* SceneManager::PersistentScene() {
    SceneState& s = S();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return s.persistent.get();
}

SceneManager::SceneList SceneManager::LoadedScenes() {
    SceneState& s = S();
    SceneList out;
    if (s.active) out.items[out.count++] = s.active.get();
    if (s.persistent) out.items[out.count++] = s.persistent.get();
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    while (object->Parent()) object = object->Parent();
    Scene* from = object->GetScene();
    Scene* to = PersistentScene();
    if (from == to) return;
    auto& list = from->mRoots;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() != object) continue;
        // Ownership leaves the list before the erase, which would otherwise destroy the object.
        std::unique_ptr<GameObject> owned = std::move(*it);
        list.erase(it);
        to->mRoots.push_back(std::move(owned));
        break;
    }
    object->mScene = to;
}

void SceneManager::UnloadAll() {
    SceneState& s = S();
    s.loads.clear();
    RemoveScene(s.active);
    RemoveScene(s.persistent);
}

void SceneManager::ClearRegistry() { S().registry.clear(); }

}  // namespace engine
