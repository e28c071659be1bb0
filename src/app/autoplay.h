#pragma once
// A bot that plays as a person would: from the home screen it presses play, whenever the
// launcher may aim it drags towards a brick it picks, and when a run is lost it continues if
// it has the coins, else retries. Now and then it looks around the way players do: the
// options, the quit window, the video offer, the pause dialog and the guide. Kept across
// scene loads; the whole of its play is one sequence.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/math.h"

namespace app {

class AutoPlayer : public engine::Component {
  public:
    void Start() override;
    /// "autoplay: turns=T runs=R best_floor=F balls=B coins=C"
    std::string Summary() const;

    int turns = 0;
    int runs = 0;
    int bestFloor = 0;

  private:
    engine::Task Play();
    /// Taps each name (or presses "back") in turn, letting the dialogs animate in between;
    /// a name that is not on screen is skipped.
    engine::Task Steps(std::vector<std::string> steps);
    /// Presses, moves over 0.12 s and releases: one shot.
    engine::Task Shoot(engine::Vec2 from, engine::Vec2 to);
    /// Where to drag for a shot at a live brick, or in a random direction.
    void PickAim(engine::Vec2& from, engine::Vec2& to) const;
    bool Tap(const std::string& name);
};

}  // namespace app
