#pragma once
// Behaviour attached to a GameObject, with the usual hooks. The engine calls them; game code
// overrides the ones it needs.
#include <cstdint>

#include "engine/coroutine.h"
#include "engine/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return mGameObject; }
    Transform& transform() const;

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    /// Enabled, awake and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;  // defined in game_object.h

    /// Runs the sequence's first step now; the rest follow the clock. The sequence belongs to
    /// this component's object and dies when the object is deactivated or destroyed.
    CoroutineId StartCoroutine(Task task);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnApplicationPause(bool) {}

private:
    friend class GameObject;
    friend struct World;
    GameObject* mGameObject = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mOnEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    int mRegistryIndex = -1;
};

}  // namespace engine
