/*
 * Keeps the tree of game objects, in which a parent or, for roots, the scene owns each object
 * through a unique_ptr. Changes to the tree or to an active flag first update the cached hierarchy
 * flags and then, if the effective state changed, run the component hooks over the subtree. Those
 * hooks may alter the tree again, so the walk holds weak references and not pointers. Destroy only
 * marks its target through World.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* o, Scene* scene) {
    return o->Parent()
               ? const_cast<std::vector<std::unique_ptr<GameObject>>&>(o->Parent()->Children())
               : const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene->Roots());
}

// Works only while the object still has its old parent, which selects the list to search. The
// caller must store the result, or the object is deleted with it.
std::unique_ptr<GameObject> Detach(GameObject* o, Scene* scene) {
    auto& list = SiblingsOf(o, scene);
    auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

}  // namespace

GameObject::GameObject(std::string name) : mName(std::move(name)) {}

int GameObject::DrawLayer() const {
    int layer = 0;
    // The highest layer on the way to the root wins: 2 under a parent with 5 gives 5. Starting
    // from 0 hides negative layers.
    for (const GameObject* o = this; o; o = o->mParent) layer = std::max(layer, o->mDrawLayer);
    return layer;
}

bool GameObject::RunsInBackground() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (o->mRunInBackground) return true;
    return false;
}

GameObject::~GameObject() {
    // Children first, then our components, so nothing below outlives what it hangs from.
    mChildren.clear();
    mComponents.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        raw->mParent = parent;
        // No activation hooks are needed here, since the new object has no components yet;
        // AttachComponent activates each one as it arrives.
        raw->mActiveInHierarchy = parent->mActiveInHierarchy;
        parent->mChildren.push_back(std::move(owned));
    } else {
        Scene* scene = SceneManager::ActiveScene();
        raw->mScene = scene;
        scene->mRoots.push_back(std::move(owned));
    }
    return raw;
}

void GameObject::RefreshHierarchyFlags() {
    bool active = mActive && (!mParent || mParent->mActiveInHierarchy);
    // Children depend on this object only through this flag, so an unchanged value ends the
    // descent. A child switched off itself also stops it there.
    if (active == mActiveInHierarchy) return;
    mActiveInHierarchy = active;
    for (auto& child : mChildren) child->RefreshHierarchyFlags();
}

void GameObject::SetActive(bool active) {
    if (mActive == active) return;
    // Read before the flags change: under an inactive parent both readings are false, so only
    // mActive changes and no hook runs.
    bool wasActive = ActiveInHierarchy();
    mActive = active;
    RefreshHierarchyFlags();
    bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) PropagateActivation(isActive);
}

void GameObject::PropagateActivation(bool becameActive) {
    if (World::Deferring()) return;
    // Walk a snapshot so hooks may add or reorder children. The snapshots live at the ends of
    // two lists kept for every walk: one a hook starts stacks its own after ours and takes it
    // off again, so pooled objects going on and off allocate nothing once the lists have grown.
    static std::vector<Ref<GameObject>> objects;
    static std::vector<Ref<Component>> comps;
    const size_t first = objects.size();
    objects.emplace_back(this);
    // The list grows while it is walked, putting parents before their children. Indexing is
    // required because emplace_back may move the storage. Children switched off themselves are
    // left out, as their effective state did not change.
    for (size_t i = first; i < objects.size(); ++i) {
        GameObject* o = objects[i].Get();
        if (!o) continue;
        for (auto& child : o->mChildren)
            if (child->mActive) objects.emplace_back(child.get());
    }
    const size_t end = objects.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* o = objects[i].Get();
        if (!o) continue;
        const size_t firstComp = comps.size();
        for (auto& c : o->mComponents) comps.emplace_back(c.get());
        const size_t endComp = comps.size();
        for (size_t k = firstComp; k < endComp; ++k) {
            // Looked up again for each component, because an earlier hook may have destroyed it or
            // made the list reallocate.
            Component* c = comps[k].Get();
            if (!c) continue;
            if (becameActive) {
                // An earlier hook may have switched the object off again, so its state is checked
                // just before each activation.
                if (o->ActiveInHierarchy()) World::Activate(*c);
            } else {
                World::Deactivate(*c);
            }
        }
        comps.resize(firstComp);
    }
    // Trims back to where this walk began, leaving the entries of an outer walk intact.
    objects.resize(first);
    // Runs once, after the whole subtree has been deactivated.
    if (!becameActive) Scheduler::StopInactiveOwners();
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == mParent) return;
    // Walks up from the new parent; meeting this object there would close a loop cut off from
    // every root.
    for (GameObject* p = parent; p; p = p->mParent)
        if (p == this) {
            Log::Error("SetParent: an object cannot become its own descendant");
            return;
        }
    // Taken before the move, since the local position is relative to the old parent. With plain
    // offsets, a child at 5 under a parent at 10 is at 15; under a parent at 20 it becomes -5.
    Vec2 world = mTransform.Position();
    bool wasActive = ActiveInHierarchy();
    // Must also come before the move: an object that becomes a root stays in the scene it was in.
    Scene* scene = GetScene();
    std::unique_ptr<GameObject> owned = Detach(this, scene);
    if (parent) {
        mParent = parent;
        // Only roots carry the scene; GetScene climbs to the root to find it, so moving a subtree
        // needs no update below this object.
        mScene = nullptr;
        parent->mChildren.push_back(std::move(owned));
    } else {
        mParent = nullptr;
        mScene = scene;
        scene->mRoots.push_back(std::move(owned));
    }
    if (keepWorld) mTransform.SetPosition(world);
    if (parent && parent->IsDoomed()) World::NoteDoomed();
    RefreshHierarchyFlags();
    bool isActive = ActiveInHierarchy();
    if (wasActive != isActive) PropagateActivation(isActive);
}

int GameObject::SiblingIndex() const {
    auto& list = SiblingsOf(const_cast<GameObject*>(this), GetScene());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetAsLastSibling() {
    auto& list = SiblingsOf(this, GetScene());
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    // Moves the object to the end and keeps the order of the others: moving a in a, b, c gives b,
    // c, a.
    std::rotate(it, it + 1, list.end());
}

Scene* GameObject::GetScene() const {
    const GameObject* o = this;
    while (o->mParent) o = o->mParent;
    return o->mScene;
}

GameObject* GameObject::Find(std::string_view path) const {
    size_t slash = path.find('/');
    // For "Panel/Button" the head is "Panel" and the rest is searched inside that child. Without a
    // slash the head is the whole path.
    std::string_view head = path.substr(0, slash);
    for (auto& child : mChildren) {
        if (child->mName != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name, so a failed search in one goes on to the next. The last part
        // is a bare name by then and may match deeper down.
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    if (slash == std::string_view::npos) {
        // A bare name also matches deeper descendants, nearest first.
        for (auto& child : mChildren)
            if (GameObject* found = child->Find(path)) return found;
    }
    return nullptr;
}

std::string GameObject::Path() const { return mParent ? mParent->Path() + "/" + mName : mName; }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Set before registration and activation, so the component can reach its object from its first
    // hook.
    c->mGameObject = this;
    // Graphics are also listed by raw pointer; mComponents remains the owner.
    if (auto* g = dynamic_cast<Graphic*>(c)) mGraphics.push_back(g);
    mComponents.push_back(std::move(component));
    World::Register(c);
    // While World is deferring, the component is registered but not activated here, just as
    // PropagateActivation does nothing then.
    if (!World::Deferring() && ActiveInHierarchy()) World::Activate(*c);
}

void Destroy(GameObject* object) {
    if (object) World::MarkDestroyed(object);
}

void Destroy(Component* component) {
    if (component) World::MarkDestroyed(component);
}

}  // namespace engine
