#pragma once
// The few calls the game makes upward, to the screen a run is played on and to the UI root, by
// their names there. The app wires them when it builds the main scene, so the game includes no
// UI header; unwired, as in a test of the game alone, a call does nothing and a read gives null.
#include <functional>
#include <utility>

#include "engine/math.h"

class NewBall;

struct GameHooks {
    /// The one set of hooks; the main scene wires it each time it is built.
    static GameHooks& Get();

    // The game screen.
    std::function<int*()> mCurrentBallsNum;  // the balls the player owns
    std::function<void(int)> UpdateState;
    std::function<void()> CloseDragGuide;
    std::function<void()> ShowCheckPoint;
    std::function<void(int)> GameOver;
    // The run's launcher.
    std::function<void(NewBall*)> CreateFakerBall;
    // The UI root.
    std::function<int*()> mBallSpeed;
    std::function<void(engine::Vec2, engine::Color)> ShowBrickBreakEffect;
    std::function<void(engine::Vec2)> ShowAddBallBreakEffect;
    std::function<void(engine::Vec2)> ShowAddCoinBreakEffect;

    /// Calls hook when it is wired.
    template <class F, class... Args>
    static void Call(const std::function<F>& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
    /// What hook points at, or null when it is unwired or its owner is gone.
    static int* Read(const std::function<int*()>& hook) { return hook ? hook() : nullptr; }
};
