#pragma once
// The volley program's options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;
    std::string dataDir;  // empty: the default folder
    std::optional<uint64_t> seed;
    std::string logFile;
    std::string screenshot;
    bool androidDevice = true;
    bool dumpPrefs = false;
    bool help = false;
    std::string script;
    bool autoplay = false;
    std::string dumpScene;
    bool printFps = false;
    std::string onlineParams;  // empty: the emulated service reads device/online_params.json
    std::string checkParams;   // non-empty: check this parameter file and exit
    bool json = false;         // --check-params prints JSON
    int simulate = 0;          // sessions to simulate; 0: play as usual
    std::string reportDir;
    int sessionMinutes = 20;
    std::string adNetworks;       // with simulate: the test networks' settings for every session
    std::string continueDataDir;  // non-empty: the simulated sessions continue this folder
    std::string sessionSummary;   // a session writes its counters here at exit
    int sessionDay = 0;           // with sessionSummary: the day its local clock starts on
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: a one-line reason
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();
/// $XDG_DATA_HOME/volley, else ~/.local/share/volley.
std::string DefaultDataDir();

}  // namespace app
