#pragma once
// --check-params: what a file of online parameters comes to in the game, and its mistakes, one
// diagnostic a line in a compiler's style.
#include <string>

namespace app {

/// Prints the values and diagnostics of the parameter file (as JSON with json); 0 without
/// errors, 1 with, 2 when the file cannot be read.
int CheckParamsFile(const std::string& file, bool json);

}  // namespace app
