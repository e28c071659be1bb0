#pragma once
// A bot that plays as a person would: from the home screen it presses play, whenever the
// launcher may aim it drags towards a brick it picks, and when a run is lost it continues if
// it has the coins, else retries. Now and then it looks around the way players do: the
// options, the quit window, the video offer, the pause dialog and the guide. Kept across
// scene loads.
#include <deque>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace app {

class AutoPlayer : public engine::Component {
public:
    void Update() override;
    /// "autoplay: turns=T runs=R best_floor=F balls=B coins=C"
    std::string Summary() const;

    int turns = 0;
    int runs = 0;
    int bestFloor = 0;

private:
    bool Tap(const std::string& name);
    void Aim();
    /// Taps (or "back") to make one after another, each after the last has settled.
    std::deque<std::string> mSteps;
    bool mHomeToured = false;
    bool mAskedWhilePoor = false;
    int mLastTourTurn = -1;
    double mWaitUntil = 0;
    bool mDragging = false;
    engine::Vec2 mFrom, mTo;
    double mDragStart = 0;
};

}  // namespace app
