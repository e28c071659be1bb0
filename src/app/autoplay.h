#pragma once
// A bot that plays as a person would: from the home screen it presses play, whenever the
// launcher may aim it drags towards a brick it picks, and when a run is lost it continues if
// it has the coins, else retries. Now and then it looks around the way players do: the
// options, the quit window, the video offer, the pause dialog and the guide. A page of the
// device over the game (a test ad, the store, the browser, the share sheet) it leaves as a
// person does: it waits for the page's way out (close, back, cancel; skip only when nothing
// else comes) and presses that, never the ad itself. Every press is made at the end of a frame
// and only where the named object is the one a finger there would hit, so a page that opens
// meanwhile takes no press meant for the game. Kept across scene loads; the whole of its play
// is one sequence.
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
    /// Waits for the end of the frame, then taps name when it is active and nothing covers it;
    /// *tapped tells whether it did.
    engine::Task Press(std::string name, bool* tapped = nullptr);
    bool Tap(const std::string& name);
    /// Leaves every full-screen page of the device by its own way out.
    engine::Task LeaveDevicePages();
};

}  // namespace app
