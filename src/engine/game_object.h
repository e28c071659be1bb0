#pragma once
// A named node of a scene: layer, active flag, transform, children and components.
// The scene owns root objects, an object owns its children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Scene;
class Graphic;

class GameObject final : public Object {
  public:
    /// Creates an object under parent, or as a root of the active scene when parent is null.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    int Layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    /// Draw layer: the object and everything below it that sets none are drawn, and hit by the
    /// pointer, in that layer's turn: lower layers first, tree order within a layer. A layer
    /// can only raise what is below it; one at or under the inherited layer changes nothing.
    static constexpr int kInheritLayer = -1;
    void SetDrawLayer(int layer) { mDrawLayer = layer; }
    int OwnDrawLayer() const { return mDrawLayer; }
    /// The layer the object is drawn in: the highest set on it or above it, 0 when none.
    int DrawLayer() const;

    /// Objects of the host rather than of the app (another app's page over it, the hand that
    /// drives it): they go on updating and take the pointer while the app is in the background.
    void SetRunInBackground(bool on) { mRunInBackground = on; }
    /// Set on the object or on one above it.
    bool RunsInBackground() const;

    /// Clips what is drawn below it to a rect of its local space (a field whose bricks slide in,
    /// debris that sprays); an empty rect clips nothing. Layers raised below it leave the clip.
    void SetClipRect(Rect local) { mClipRect = local; }
    const Rect& ClipRect() const { return mClipRect; }
    bool ClipsChildren() const { return mClipRect.w > 0 && mClipRect.h > 0; }

    bool ActiveSelf() const { return mActive; }
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool active);
    /// Marked by Destroy; the object still exists until the end of the frame.
    bool IsDestroyed() const { return mDestroyed; }
    /// Marked itself, or under a marked object: gone from the screen already.
    bool IsDoomed() const {
        for (const GameObject* o = this; o; o = o->mParent)
            if (o->mDestroyed) return true;
        return false;
    }

    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    GameObject* Parent() const { return mParent; }
    /// Moves the object under a new parent (null: a root of its scene). keepWorld keeps its
    /// world position, otherwise its local values stay as they are.
    void SetParent(GameObject* parent, bool keepWorld = false);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return mChildren; }
    int SiblingIndex() const;
    void SetAsLastSibling();
    Scene* GetScene() const;

    /// A descendant by name or by "A/B/C" path below this object; active or not.
    GameObject* Find(std::string_view path) const;
    /// "Root/Child/Object" from the scene root.
    std::string Path() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : mChildren)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : mChildren) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }
    /// The components that draw, in component order: the renderer's list, kept as they come
    /// and go so drawing never searches the components.
    const std::vector<Graphic*>& Graphics() const { return mGraphics; }

  private:
    friend class Graphic;
    friend struct World;
    friend class Scene;
    friend class SceneManager;
    GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component);
    void PropagateActivation(bool becameActive);

    std::string mName;
    int mLayer = 0;
    int mDrawLayer = kInheritLayer;
    bool mRunInBackground = false;
    Rect mClipRect;
    bool mActive = true;
    bool mActiveInHierarchy = true;  // kept up to date by SetActive and SetParent
    void RefreshHierarchyFlags();
    bool mDestroyed = false;
    Transform mTransform{this};
    GameObject* mParent = nullptr;
    Scene* mScene = nullptr;
    std::vector<std::unique_ptr<GameObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
    std::vector<Graphic*> mGraphics;
};

inline bool Component::IsActiveAndEnabled() const {
    return mEnabled && mAwoken && mGameObject && mGameObject->ActiveInHierarchy();
}

/// Marks an object (with its children) or a component for removal at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

}  // namespace engine
