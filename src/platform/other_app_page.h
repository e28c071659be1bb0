#pragma once
// A page of another app on the emulated device (the store, the browser): while it is open the
// game is in the background, as on a phone. The pause notice goes out from the frame after the
// page opens and the resume from the frame it closes, as a phone delivers them after the other
// app has come or gone.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace platform {

class OtherAppPage : public engine::Component {
  public:
    /// Returns to the game: the page closes and the app resumes.
    void Back();
    bool Closing() const { return mClosing; }

    /// Another app goes on while the game waits in the background under it.
    void Awake() override;
    void Update() override;

  protected:
    /// This page replaces old, which is closed: the game stays in the background under the
    /// new page instead of coming back for a frame.
    void TakeOver(OtherAppPage* old);
    /// Said once, when Back is first asked for.
    virtual void OnBack() {}
    /// The app's bar along the top, with its "< Back" button (named backName) that calls Back;
    /// returns the bar for the page to fill.
    engine::GameObject* CreateTopBar(engine::Color bar, const std::string& backName,
                                     engine::Color backFace, engine::Color ink);

  private:
    bool mPaused = false;  // this page sent the pause notice
    bool mClosing = false;
};

}  // namespace platform
