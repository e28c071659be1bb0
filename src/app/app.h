#pragma once
// Start-up and the run loop shared by the window and the headless runner.
#include "app/command_line.h"

namespace app {

/// Runs the program with parsed options; returns the exit code.
int Run(const Options& options);

}  // namespace app
