#pragma once
// Input scripts: one command a line, "SECONDS COMMAND ...", seconds from the start of the
// program on the frame clock, which goes on counting while the app is in the background (so a
// "resume" comes), coordinates in screen pixels (origin bottom left, y up).
//   drag X1 Y1 X2 Y2 [DURATION]   down X Y   move X Y   up X Y   tap NAME   key back|ads
//   wait NAME [SECONDS]: holds the script, its clock stopped, until NAME is active or SECONDS
//   of real time (default 10) have passed, for what arrives in real time, such as downloads.
//   pause   resume   (the app goes to the background and comes back)
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace app {

struct ScriptCommand {
    enum class Kind { Drag, Down, Move, Up, Tap, Back, AdsKey, Pause, Resume, Wait };
    int line = 0;
    double at = 0;
    Kind kind = Kind::Tap;
    engine::Vec2 a, b;
    double duration = 0.2;
    std::string name;
    double timeout = 10;  // wait: real seconds
};

/// Parses a whole script; on a malformed line returns false with "line N: why" in *error.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error);

/// The first active object named name, or whose path ends with name ("UIContinue/BtnRetry").
engine::GameObject* FindActiveByName(const std::string& name);
/// Screen pixel at the centre of an object's rect.
engine::Vec2 ScreenCentre(engine::GameObject* object);

/// Plays a parsed script against the clock; kept across scene loads.
class ScriptPlayer : public engine::Component {
  public:
    std::vector<ScriptCommand> commands;
    /// Sends the app to the background (true) or brings it back; empty: the engine's pause
    /// notices alone.
    std::function<void(bool)> toBackground;
    void Update() override;
    bool Finished() const { return mNext >= commands.size() && mDrags.empty(); }

  private:
    struct ActiveDrag {
        ScriptCommand command;
        bool released = false;
    };
    /// A wait holds on; the clock of later commands moves on by the time it held.
    bool Wait(const ScriptCommand& c, double now);
    size_t mNext = 0;
    std::vector<ActiveDrag> mDrags;
    double mHeld = 0;        // script seconds spent waiting so far
    double mWaitStart = -1;  // real seconds when the current wait began
};

}  // namespace app
