#pragma once
// The frame loop. One call of Frame() runs, in order: input; HTTP answers; background scene
// loads; zero or more fixed steps (fixed update, physics, contact callbacks, sequences waiting for
// the fixed step); update; sequences waiting for the next frame or for seconds; tweens; late
// update; draw; sequences waiting for the end of the frame; removal of destroyed objects.
#include <functional>

namespace engine {

class Engine {
  public:
    /// Advances the game clock by dt seconds and runs one frame.
    static void Frame(float dt);

    /// Physics: one fixed step of dt seconds, with its callbacks delivered after the step.
    static void SetPhysicsStep(std::function<void(float)> step);
    static void SetDraw(std::function<void()> draw);

    /// App pause and resume: OnApplicationPause on every active component. While paused a
    /// frame runs only the objects that run in the background (GameObject::RunsInBackground),
    /// the game clock, physics, sequences and tweens stand still and sounds wait, all carrying
    /// on where they were on resume.
    static void SetAppPaused(bool paused);
    static bool AppPaused();

    static void RequestQuit();
    static bool QuitRequested();

    /// Removes every scene and resets the clock, scheduler and tweens (end of a run, tests).
    static void Shutdown();
};

}  // namespace engine
