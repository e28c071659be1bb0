/*
 * Keeps a table of builder functions by path and runs them to make object trees, bracketing the
 * build with World::BeginBuild and World::EndBuild.
 */
#include "engine/templates.h"

#include <map>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {
// Created on first use, so static initialisers elsewhere can register in any order. std::less<>
// lets find take a string_view without making a string.
std::map<std::string, Templates::Builder, std::less<>>& Registry() {
    static std::map<std::string, Templates::Builder, std::less<>> r;
    return r;
}
}  // namespace

GameObject* BuildObject(std::string name, GameObject* parent,
                        const std::function<void(GameObject&)>& build) {
    World::BeginBuild();
    GameObject* root = GameObject::Create(std::move(name), parent);
    build(*root);
    World::EndBuild(root);
    return root;
}

namespace Templates {

void Register(const std::string& path, Builder builder) { Registry()[path] = std::move(builder); }

bool Exists(std::string_view path) { return Registry().find(path) != Registry().end(); }

GameObject* Instantiate(std::string_view path, GameObject* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Log::Error("Instantiate: no template at " + std::string(path));
        return nullptr;
    }
    // "Prefabs/NewBall" names the root "NewBall"; a path without a slash is used whole.
    size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return BuildObject(std::move(name), parent, it->second);
}

void Clear() { Registry().clear(); }

}  // namespace Templates
}  // namespace engine
