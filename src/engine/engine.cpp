#include "engine/engine.h"

#include "engine/audio.h"
#include "engine/coroutine.h"
#include "engine/event_system.h"
#include "engine/http_client.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/pref_store.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/world.h"

namespace engine {
namespace {

struct EngineState {
    std::function<void(float)> physicsStep;
    std::function<void()> draw;
    double fixedAccumulator = 0;
    bool paused = false;
    bool quit = false;
};

EngineState& S() {
    static EngineState s;
    return s;
}

// Each hook runs with its component named to Input, which routes the reads around modal
// objects. backgroundOnly: the app is in the background and only the host's objects run.
// A hook walks only the components that may run it, not every picture and text.
template <class Fn>
void ForEachActive(Fn&& fn, uint8_t hook = 0, bool backgroundOnly = false) {
    auto& list = hook ? World::ForHook(hook) : World::Components();
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (c->Skips(hook)) {
            World::DropFromHook(hook, i);
            continue;
        }
        if (!c->IsActiveAndEnabled()) continue;
        if (backgroundOnly && !c->gameObject()->RunsInBackground()) continue;
        Input::SetReader(c);
        fn(*c);
        Input::SetReader(nullptr);
    }
}

// In the background the run stands still: no physics, sequences, tweens or game updates, and
// the game clock waits. The host's own objects (another app's page, the hand driving a script)
// go on, their sequences on the frame clock, as does the network; the pointer reaches only them.
void BackgroundFrame() {
    World::RunStarts();
    ForEachActive([](Component& c) { c.Update(); }, Component::kSkipUpdate, true);
    if (EventSystem* events = EventSystem::Current();
        events && !events->gameObject()->RunsInBackground())
        events->Update();
    Scheduler::Resume(WaitKind::NextFrame, true);
    ForEachActive([](Component& c) { c.LateUpdate(); }, Component::kSkipLateUpdate, true);
    if (S().draw) S().draw();
    Scheduler::Resume(WaitKind::EndOfFrame, true);
    World::Sweep();
}

}  // namespace

void Engine::Frame(float dt) {
    EngineState& s = S();
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;

    const bool background = s.paused;
    Time::deltaTime = background ? 0 : dt;
    if (!background) Time::time += dt;

    Input::BeginFrame();
    PumpHttp();  // network answers arrive with the input, on this thread
    if (background) {
        BackgroundFrame();
        if (PrefStore* prefs = Prefs()) prefs->CommitDue();
        return;
    }
    SceneManager::UpdateLoads();
    World::RunStarts();

    s.fixedAccumulator += dt;
    const double step = Time::fixedDeltaTime;
    while (s.fixedAccumulator + 1e-7 >= step) {
        s.fixedAccumulator -= step;
        Time::deltaTime = Time::fixedDeltaTime;
        ForEachActive([](Component& c) { c.FixedUpdate(); }, Component::kSkipFixedUpdate);
        if (s.physicsStep) s.physicsStep(Time::fixedDeltaTime);
        Scheduler::Resume(WaitKind::FixedStep);
        World::RunStarts();
    }
    if (s.fixedAccumulator < 0) s.fixedAccumulator = 0;
    Time::deltaTime = dt;

    ForEachActive([](Component& c) { c.Update(); }, Component::kSkipUpdate);
    Scheduler::Resume(WaitKind::NextFrame);
    Tweens::Update(dt);
    ForEachActive([](Component& c) { c.LateUpdate(); }, Component::kSkipLateUpdate);
    if (s.draw) s.draw();
    Scheduler::Resume(WaitKind::EndOfFrame);
    World::Sweep();
    if (PrefStore* prefs = Prefs()) prefs->CommitDue();
}

void Engine::SetPhysicsStep(std::function<void(float)> step) { S().physicsStep = std::move(step); }
void Engine::SetDraw(std::function<void()> draw) { S().draw = std::move(draw); }

void Engine::SetAppPaused(bool paused) {
    if (S().paused == paused) return;
    S().paused = paused;
    if (paused) Log::Flush();  // a paused app may be killed without another word
    Audio::SetPaused(paused);
    EventSystem::SetHostOnly(paused);
    ForEachActive([paused](Component& c) { c.OnApplicationPause(paused); });
    // A paused app may be killed without another word: what it saved, its pause included, is
    // on disk before the pause returns.
    if (paused)
        if (PrefStore* prefs = Prefs()) prefs->Flush();
}

bool Engine::AppPaused() { return S().paused; }
void Engine::RequestQuit() { S().quit = true; }
bool Engine::QuitRequested() { return S().quit; }

void Engine::Shutdown() {
    SceneManager::UnloadAll();
    World::Sweep();
    Scheduler::Clear();
    Tweens::Clear();
    DropHttpRequests();
    Input::Reset();
    Time::Reset();
    S().fixedAccumulator = 0;
    S().paused = false;
    EventSystem::SetHostOnly(false);
    S().quit = false;
}

}  // namespace engine
