#include "engine/engine.h"

#include "engine/coroutine.h"
#include "engine/http_client.h"
#include "engine/input.h"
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

template <class Fn>
void ForEachActive(Fn&& fn, uint8_t hook = 0) {
    auto& list = World::Components();
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && !c->Skips(hook) && c->IsActiveAndEnabled()) fn(*c);
    }
}

}  // namespace

void Engine::Frame(float dt) {
    EngineState& s = S();
    ++Time::frameCount;
    Time::deltaTime = dt;
    Time::time += dt;

    Input::BeginFrame();
    PumpHttp();  // network answers arrive with the input, on this thread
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
}

void Engine::SetPhysicsStep(std::function<void(float)> step) { S().physicsStep = std::move(step); }
void Engine::SetDraw(std::function<void()> draw) { S().draw = std::move(draw); }

void Engine::SetAppPaused(bool paused) {
    if (S().paused == paused) return;
    S().paused = paused;
    ForEachActive([paused](Component& c) { c.OnApplicationPause(paused); });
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
    S().quit = false;
}

}  // namespace engine
