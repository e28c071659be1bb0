#pragma once
// Every active object as one flat JSON array in tree order, for tests and for looking.
#include <string>

namespace app {

std::string DumpScene();
bool WriteSceneDump(const std::string& path);

}  // namespace app
