/*
 * Links a component to the scheduler, which runs its coroutines under the component as owner, and
 * to the world, which it leaves on destruction.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

Component::~Component() {
    Scheduler::StopOwner(this);
    World::Unregister(this);
}

Transform& Component::transform() const { return mGameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // In these cases only the flag changes here, and neither Activate nor Deactivate is called.
    if (!mGameObject || !mGameObject->ActiveInHierarchy() || World::Deferring()) return;
    if (enabled)
        World::Activate(*this);
    else
        World::Deactivate(*this);
}

CoroutineId Component::StartCoroutine(Task task) { return Scheduler::Start(this, std::move(task)); }
void Component::StopCoroutine(CoroutineId id) { Scheduler::Stop(id); }
void Component::StopAllCoroutines() { Scheduler::StopOwner(this); }

}  // namespace engine
