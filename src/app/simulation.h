#pragma once
// --simulate: seeded headless sessions of this same program with the bot, several at once, each
// writing its summary; then one report of them all, report.json and report.html.
#include "app/command_line.h"

namespace app {

/// Runs the sessions the options ask for and writes the report; the exit code.
int RunSimulation(const Options& options);

}  // namespace app
