#pragma once
// One weighted draw of the mediation, kept for the mediation debugger.
#include <string>

struct AdDrawRecord {
    bool made = false;
    long long total = 0;
    long long r = 0;
    std::string chosen;   // empty: nothing chosen
    bool forced = false;  // picked by the debugger's force, with no random draw
};
