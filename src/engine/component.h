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
    // A class that does not override one of these is found out on its first call and then
    // skipped by the frame loop, so the hundreds of pictures and texts cost nothing there.
    virtual void Update() { mSkips |= kSkipUpdate; }
    virtual void LateUpdate() { mSkips |= kSkipLateUpdate; }
    virtual void FixedUpdate() { mSkips |= kSkipFixedUpdate; }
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
    int mHookIndex[3] = {-1, -1, -1};  // in the world's lists of Update, LateUpdate, FixedUpdate
    uint8_t mSkips = 0;

  public:
    static constexpr uint8_t kSkipUpdate = 1, kSkipLateUpdate = 2, kSkipFixedUpdate = 4;
    bool Skips(uint8_t hook) const { return (mSkips & hook) != 0; }
};

}  // namespace engine
