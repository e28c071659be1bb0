// The input-script grammar: a script that parses holds only commands a run can play out.
#include "app/input_script.h"

#include <cmath>
#include <string>
#include <vector>

#include "fuzz_targets.h"

std::string fuzz::InputScript(std::string_view data) {
    std::vector<app::ScriptCommand> commands;
    std::string error;
    if (!app::ParseScript(std::string(data), commands, &error)) {
        if (error.rfind("line ", 0) != 0) return "a rejected script without its line: " + error;
        return {};
    }
    int line = 0;
    for (const app::ScriptCommand& c : commands) {
        const std::string where = "line " + std::to_string(c.line) + ": ";
        if (c.line <= line) return where + "out of order";
        line = c.line;
        // A time or duration that is not a finite number stalls the player for good.
        if (!std::isfinite(c.at) || c.at < 0) return where + "time " + std::to_string(c.at);
        if (!std::isfinite(c.duration) || c.duration < 0)
            return where + "duration " + std::to_string(c.duration);
        for (float v : {c.a.x, c.a.y, c.b.x, c.b.y})
            if (!std::isfinite(v)) return where + "a coordinate that is not a finite number";
        if (c.kind == app::ScriptCommand::Kind::Tap && c.name.empty())
            return where + "tap without a name";
    }
    return {};
}
