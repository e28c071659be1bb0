#pragma once
// Start-up and the run loop shared by the window and the headless runner.
#include "app/command_line.h"

namespace app {

struct Session;

/// Runs the program with parsed options: start-up, one Step a frame, and the exit; returns the
/// exit code.
int Run(const Options& options);

/// One frame of a started session: the window's events, the engine's frame and its bookkeeping.
/// False once the run should end (a signal, a quit, the --frames count). The window's loop
/// and any outer loop that owns the pace (a browser's animation frame) call this.
bool Step(Session& session);

}  // namespace app
