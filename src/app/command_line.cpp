/*
 * Turns the program's arguments into an Options value or a one-line error. ParseCommandLine walks
 * the arguments once, taking values through a local helper and whole numbers through ParseNumber,
 * and leaves at the first argument it cannot accept. Rules that tie two options together wait
 * until the walk is over. Usage is the help text, and DefaultDataDir supplies the folder it names.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>

namespace app {
namespace {

// True only when the whole text is one number that fits T. "12x" fails because parsing stops at
// the x, and a value too large for T fails through ec. A minus sign is accepted only for signed
// types, so "-1" fails for the uint64_t seed but parses for the frame count, where the caller has
// to test the range.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// The data folder is worked out on each call, so the text shows the path for the current
// environment. The other defaults are plain text here and must be changed together with those in
// Options.
std::string Usage() {
    return "usage: volley [options]\n"
           "  --headless            no window and no audio device; 1/60 s of game time a frame\n"
           "  --frames N            quit after N frames\n"
           "  --data-dir DIR        the persistent data folder (default " +
           DefaultDataDir() +
           ")\n"
           "  --seed N              seed of the shared random generator\n"
           "  --log FILE            also write the debug log to FILE\n"
           "  --screenshot FILE     write a PNG of the last frame drawn\n"
           "  --device android|desktop  run as the emulated Android device (default) or a plain "
           "desktop\n"
           "  --dump-prefs          print the preference store as one JSON object and exit\n"
           "  --script FILE         drive the run with an input script (SECONDS COMMAND ... a "
           "line)\n"
           "  --autoplay            let a bot play; prints a summary line at exit\n"
           "  --dump-scene FILE     at exit, write every active object as a JSON array\n"
           "  --print-fps           once a second, print the frame rate and frame times\n"
           "  --online-params FILE  the emulated online-parameter service answers from FILE\n"
           "                        (a JSON object, name -> text) instead of "
           "device/online_params.json\n"
           "  --check-params FILE   print what the parameter file comes to in the game and its\n"
           "                        mistakes, one a line; exit 1 on an error (--json: as JSON)\n"
           "  --simulate N          play N seeded headless sessions with the bot, in parallel\n"
           "    --report DIR        where report.json and report.html go (needed)\n"
           "    --session-minutes M game minutes a session (default 20)\n"
           "    --ad-networks FILE  the test networks' settings (as device/adnetworks.json) for\n"
           "                        every session\n"
           "    --continue-data DIR the sessions continue this player's folder, one after\n"
           "                        another, instead of a fresh folder each\n"
           "  --session-summary FILE  at exit, write this run's ad and play counters as JSON; its\n"
           "                        local clock then runs on game time from a fixed date\n"
           "    --session-day N     ... N days after that date (default 0)\n"
           "  --help                list the options\n";
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset, here and for HOME; otherwise the path
    // would begin at "/volley".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/volley";
    const char* home = std::getenv("HOME");
    // Without a home folder the path is relative to the working directory: ./.local/share/volley.
    return std::string(home && *home ? home : ".") + "/.local/share/volley";
}

// The caller must look at error before using options: after an early return they hold whatever was
// read up to that point. A repeated option overwrites its earlier value.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current one and moves i past it, so the loop does not read
        // it again as an option. On failure error is already set and the caller just returns. The
        // argument may begin with a dash: --frames -5 gets as far as the range test.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames takes a whole number of frames, not '" + v + "'";
                return r;
            }
            o.frames = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--seed") {
            uint64_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n)) {
                r.error = "--seed takes a whole number, not '" + v + "'";
                return r;
            }
            o.seed = n;
        } else if (a == "--log") {
            if (!value(o.logFile)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--device") {
            if (!value(v)) return r;
            if (v == "android") {
                o.androidDevice = true;
            } else if (v == "desktop") {
                o.androidDevice = false;
            } else {
                r.error = "--device is android or desktop, not '" + v + "'";
                return r;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--print-fps") {
            o.printFps = true;
        } else if (a == "--dump-scene") {
            if (!value(o.dumpScene)) return r;
        } else if (a == "--online-params") {
            if (!value(o.onlineParams)) return r;
        } else if (a == "--check-params") {
            if (!value(o.checkParams)) return r;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--simulate" || a == "--session-minutes") {
            int n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1) {
                // a still refers to the option itself, although value has moved i on to the
                // number.
                r.error = a + " takes a whole number from 1, not '" + v + "'";
                return r;
            }
            (a == "--simulate" ? o.simulate : o.sessionMinutes) = n;
        } else if (a == "--report") {
            if (!value(o.reportDir)) return r;
        } else if (a == "--ad-networks") {
            if (!value(o.adNetworks)) return r;
        } else if (a == "--continue-data") {
            if (!value(o.continueDataDir)) return r;
        } else if (a == "--session-summary") {
            if (!value(o.sessionSummary)) return r;
        } else if (a == "--session-day") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.sessionDay) || o.sessionDay < 0) {
                r.error = "--session-day takes a whole number from 0, not '" + v + "'";
                return r;
            }
        } else if (a == "--dump-prefs") {
            o.dumpPrefs = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop so that the two options may come in either order. simulate is at
    // least 1 once given, so non-zero means it was asked for.
    if (o.simulate && o.reportDir.empty()) r.error = "--simulate needs --report DIR";
    // When both rules are broken, this message replaces the one above.
    if (o.json && o.checkParams.empty()) r.error = "--json goes with --check-params";
    return r;
}

}  // namespace app
