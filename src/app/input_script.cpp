/*
 * Turns the text of an input script into commands and plays them into the engine's input queue.
 * ParseScript checks each line and appends one command for it; ScriptPlayer::Update then runs,
 * once a frame, the commands whose time has come. A drag lives on in mDrags over several frames,
 * and a wait holds back everything behind it and moves the later times on through mHeld. Taps and
 * waits find their objects by name through FindActiveByName.
 */
#include "app/input_script.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/time.h"

namespace app {
namespace {

// The suffix has to start right after a slash, so "UIContinue/BtnRetry" matches
// "Canvas/UIContinue/BtnRetry" but not "Canvas/OldUIContinue/BtnRetry".
bool EndsWithPath(const std::string& path, const std::string& suffix) {
    if (path == suffix) return true;
    return path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           path[path.size() - suffix.size() - 1] == '/';
}

// Depth first, a parent before its children. An inactive object ends the search of its whole
// branch, while a destroyed one is passed over but its children are still looked at.
engine::GameObject* Search(engine::GameObject* o, const std::string& name) {
    if (!o->ActiveSelf()) return nullptr;
    if (!o->IsDestroyed() && (o->Name() == name || EndsWithPath(o->Path(), name))) return o;
    for (auto& child : o->Children())
        if (auto* found = Search(child.get(), name)) return found;
    return nullptr;
}

// Pixels past float's range would turn into infinities that fling the finger off the screen.
bool FitFloat(const std::vector<double>& v) {
    for (double x : v)
        if (std::fabs(x) > std::numeric_limits<float>::max()) return false;
    return true;
}

}  // namespace

// Appends to out without clearing it, and stops at the first bad line, so after a failure out
// still holds the commands of the lines before it. error may be null.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string* error) {
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why + " (" + raw + ")";
        return false;
    };
    while (std::getline(lines, raw)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line. A '#' cuts the line
        // anywhere, so an object name in a script cannot contain one.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream in(line);
        std::string first;
        if (!(in >> first)) continue;  // blank or comment
        ScriptCommand c;
        c.line = number;
        try {
            size_t used = 0;
            c.at = std::stod(first, &used);
            // stod stops quietly at the first character it cannot use, so used catches "1.5x". It
            // also accepts "inf" and "nan", which isfinite turns away; text that is no number at
            // all throws and ends in the catch below.
            if (used != first.size() || !std::isfinite(c.at) || c.at < 0)
                return fail("a time in seconds comes first");
        } catch (...) {
            return fail("a time in seconds comes first");
        }
        std::string verb;
        if (!(in >> verb)) return fail("a command follows the time");
        // Reads the rest of the line into v. n is only the least count wanted, so callers test for
        // too many themselves.
        auto numbers = [&](int n, std::vector<double>& v) {
            v.clear();
            double x;
            while (in >> x) v.push_back(x);
            if (!in.eof()) return false;
            return static_cast<int>(v.size()) >= n;
        };
        std::vector<double> v;
        if (verb == "drag") {
            if (!numbers(4, v) || v.size() > 5) return fail("drag takes X1 Y1 X2 Y2 [DURATION]");
            // The duration in v[4] goes through the same check, though it is kept as a double.
            if (!FitFloat(v)) return fail("a number out of range");
            c.kind = ScriptCommand::Kind::Drag;
            c.a = {float(v[0]), float(v[1])};
            c.b = {float(v[2]), float(v[3])};
            if (v.size() == 5) c.duration = v[4];
            if (c.duration < 0) return fail("a drag's duration is not negative");
        } else if (verb == "down" || verb == "move" || verb == "up") {
            if (!numbers(2, v) || v.size() != 2) return fail(verb + " takes X Y");
            if (!FitFloat(v)) return fail("a number out of range");
            c.kind = verb == "down"   ? ScriptCommand::Kind::Down
                     : verb == "move" ? ScriptCommand::Kind::Move
                                      : ScriptCommand::Kind::Up;
            c.a = {float(v[0]), float(v[1])};
        } else if (verb == "tap") {
            if (!(in >> c.name)) return fail("tap takes a name");
            std::string extra;
            if (in >> extra) return fail("tap takes one name");
            c.kind = ScriptCommand::Kind::Tap;
        } else if (verb == "wait") {
            if (!(in >> c.name)) return fail("wait takes a name and maybe seconds");
            std::vector<double> t;
            // With a least count of 0 a bare "wait NAME" passes, and the command keeps its default
            // timeout of 10.
            if (!numbers(0, t) || t.size() > 1 || (t.size() == 1 && t[0] < 0))
                return fail("wait takes a name and maybe seconds");
            if (t.size() == 1) c.timeout = t[0];
            c.kind = ScriptCommand::Kind::Wait;
        } else if (verb == "key") {
            std::string key, extra;
            if (!(in >> key) || (key != "back" && key != "ads") || (in >> extra))
                return fail("key takes back or ads");
            c.kind = key == "back" ? ScriptCommand::Kind::Back : ScriptCommand::Kind::AdsKey;
        } else if (verb == "pause" || verb == "resume") {
            std::string extra;
            if (in >> extra) return fail(verb + " takes nothing");
            c.kind = verb == "pause" ? ScriptCommand::Kind::Pause : ScriptCommand::Kind::Resume;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        out.push_back(c);
    }
    return true;
}

// Scenes and their roots are searched in the order they are listed, so where several active
// objects share a name the first one wins. Null when none matches.
engine::GameObject* FindActiveByName(const std::string& name) {
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (auto& root : scene->Roots())
            if (auto* found = Search(root.get(), name)) return found;
    return nullptr;
}

// Uses the middle of the rect and not the object's origin: a local rect at x -50 and 100 wide
// gives local x 0. object must not be null.
engine::Vec2 ScreenCentre(engine::GameObject* object) {
    const engine::Transform& t = object->GetTransform();
    engine::Rect r = t.LocalRect();
    return engine::Screen::CanvasToScreen(t.LocalToWorld({r.x + r.w / 2, r.y + r.h / 2}));
}

// Returns true once the wait is over, whether the object turned up or the time ran out; a timeout
// is logged and the script goes on. A negative mWaitStart means no wait is running, so the first
// call starts the clock and the last one resets it.
bool ScriptPlayer::Wait(const ScriptCommand& c, double now) {
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (mWaitStart < 0) mWaitStart = real;
    const bool found = FindActiveByName(c.name) != nullptr;
    if (!found && real - mWaitStart < c.timeout) {
        // A headless frame takes no time: give the real world a moment, so waiting for a
        // download does not race through minutes of game time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
    }
    if (!found)
        engine::Log::Error("script line " + std::to_string(c.line) + ": waited " +
                           std::to_string(c.timeout) + " s for " + c.name);
    // Set, not added, because now - c.at already contains the earlier holds. A wait at 2 that ends
    // at 7 makes mHeld 5, so a command at 3 runs at 8. A second wait at 4 starts at 9, and if it
    // ends at 10, mHeld becomes 6.
    mHeld = now - c.at;
    mWaitStart = -1;
    return true;
}

void ScriptPlayer::Update() {
    using engine::Input;
    const double now = engine::Time::unscaledTime;
    // Commands run in the order of the script, not sorted by time: one with an earlier time than
    // its predecessor runs straight after it. The 1e-9 keeps a rounding error in the sum from
    // costing a frame.
    while (mNext < commands.size() && commands[mNext].at + mHeld <= now + 1e-9) {
        // mNext has not moved yet, so an unfinished wait is tried again next frame. The break
        // leaves only this loop, and drags already under way go on below.
        if (commands[mNext].kind == ScriptCommand::Kind::Wait && !Wait(commands[mNext], now)) break;
        const ScriptCommand& c = commands[mNext++];
        switch (c.kind) {
            case ScriptCommand::Kind::Drag:
                Input::QueueDown(c.a);
                // Stored as a copy, so its start can be shifted without touching the script, and a
                // wait that ends later does not move a drag in progress.
                mDrags.push_back({c});
                mDrags.back().command.at += mHeld;  // its own time, after any wait
                break;
            case ScriptCommand::Kind::Wait:
                break;
            case ScriptCommand::Kind::Down:
                Input::QueueDown(c.a);
                break;
            case ScriptCommand::Kind::Move:
                Input::QueueMove(c.a);
                break;
            case ScriptCommand::Kind::Up:
                Input::QueueUp(c.a);
                break;
            case ScriptCommand::Kind::Back:
                Input::QueueKey(engine::Key::Back);
                break;
            case ScriptCommand::Kind::AdsKey:
                Input::QueueKey(engine::Key::F9);
                break;
            case ScriptCommand::Kind::Pause:
            case ScriptCommand::Kind::Resume: {
                // Here back means into the background: Pause gives true, Resume false.
                bool back = c.kind == ScriptCommand::Kind::Pause;
                if (toBackground)
                    toBackground(back);
                else
                    engine::Engine::SetAppPaused(back);
                break;
            }
            case ScriptCommand::Kind::Tap:
                if (engine::GameObject* o = FindActiveByName(c.name)) {
                    engine::Vec2 p = ScreenCentre(o);
                    Input::QueueDown(p);
                    Input::QueueUp(p);
                } else {
                    engine::Log::Error("script line " + std::to_string(c.line) +
                                       ": no active object named " + c.name);
                }
                break;
        }
    }
    // Drags move the finger a step every frame, then lift it at the end point.
    for (auto it = mDrags.begin(); it != mDrags.end();) {
        const ScriptCommand& c = it->command;
        // A duration of 0 counts as finished, which also avoids dividing by it. A drag started at
        // 8 with duration 0.2 has t = 0.25 at 8.05, a quarter of the way from a to b.
        double t = c.duration <= 0 ? 1 : (now - c.at) / c.duration;
        if (t >= 1) {
            Input::QueueMove(c.b);
            Input::QueueUp(c.b);
            it = mDrags.erase(it);
            continue;
        }
        Input::QueueMove(engine::Vec2::Lerp(c.a, c.b, static_cast<float>(t)));
        ++it;
    }
}

}  // namespace app
