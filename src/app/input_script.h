#pragma once
// Input scripts: one command a line, "SECONDS COMMAND ...", seconds of game time from the
// start of the program, coordinates in screen pixels (origin bottom left, y up).
//   drag X1 Y1 X2 Y2 [DURATION]   down X Y   move X Y   up X Y   tap NAME   key back
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace app {

struct ScriptCommand {
    enum class Kind { Drag, Down, Move, Up, Tap, Back };
    int line = 0;
    double at = 0;
    Kind kind = Kind::Tap;
    engine::Vec2 a, b;
    double duration = 0.2;
    std::string name;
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
    void Update() override;
    bool Finished() const { return mNext >= commands.size() && mDrags.empty(); }

private:
    struct ActiveDrag {
        ScriptCommand command;
        bool released = false;
    };
    size_t mNext = 0;
    std::vector<ActiveDrag> mDrags;
};

}  // namespace app
