#pragma once
// Object templates: builders registered by path ("Prefabs/NewBall") that make a fresh object
// tree under a parent. Awake and OnEnable run after the builder has set every field.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_object.h"

namespace engine {

namespace Templates {
using Builder = std::function<void(GameObject& root)>;
void Register(const std::string& path, Builder builder);
bool Exists(std::string_view path);
/// Builds the template under parent (null: a root of the active scene). The root is named
/// after the path's last segment. Unknown paths log an error and give null.
GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
void Clear();
}  // namespace Templates

template <class T>
T* Instantiate(std::string_view path, GameObject* parent = nullptr) {
    GameObject* o = Templates::Instantiate(path, parent);
    return o ? o->GetComponent<T>() : nullptr;
}

/// Runs a build function with Awake deferred until it returns, then activates the result.
GameObject* BuildObject(std::string name, GameObject* parent,
                        const std::function<void(GameObject&)>& build);

}  // namespace engine
