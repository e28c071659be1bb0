#pragma once
// Scenes: named sets of root objects built in code. One scene is active at a time, plus a
// persistent scene for objects kept across scene loads. A scene can load in the background
// with its activation held back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name) : mName(std::move(name)) {}
    ~Scene();
    const std::string& Name() const { return mName; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return mRoots; }
    /// A root by name, or a "Root/Child" path.
    GameObject* Find(std::string_view path) const;

  private:
    friend class GameObject;
    friend struct World;
    friend class SceneManager;
    std::string mName;
    std::vector<std::unique_ptr<GameObject>> mRoots;
};

/// A background scene load. progress stops at 0.9 until activation is allowed.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;
    using LoadStep = std::function<void()>;

    /// Registers a scene by name. loadSteps are done one per frame by a background load before
    /// the builder runs (preparing the pictures, fonts and sounds the scene uses).
    static void Register(const std::string& name, Builder builder,
                         std::vector<LoadStep> loadSteps = {});
    static bool IsRegistered(const std::string& name);

    /// Replaces the active scene at once (the old one is removed first).
    static Scene* LoadScene(const std::string& name);
    /// Starts a background load that replaces the active scene when done.
    static AsyncOperation* LoadSceneAsync(const std::string& name);
    /// Advances background loads; the frame loop calls it once a frame.
    static void UpdateLoads();

    static Scene* ActiveScene();
    static Scene* PersistentScene();
    /// The active scene, then the persistent one, those that exist; held by value, so asking
    /// every frame costs nothing.
    struct SceneList {
        Scene* items[2] = {};
        int count = 0;
        Scene* const* begin() const { return items; }
        Scene* const* end() const { return items + count; }
        size_t size() const { return size_t(count); }
    };
    static SceneList LoadedScenes();
    static void DontDestroyOnLoad(GameObject* object);

    /// Removes every scene, the persistent one too (shutdown and tests).
    static void UnloadAll();
    static void ClearRegistry();
};

/// The first active component of type T in the loaded scenes.
template <class T>
T* FindObjectOfType() {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->Roots())
            if (auto* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& root : s->Roots()) root->GetComponentsInChildren(out);
    return out;
}

}  // namespace engine
