#pragma once
// The simulation's report as one page that opens offline: SVG charts drawn here, no script and
// nothing fetched.
#include <string>

#include "engine/json_record.h"

namespace app {

std::string ReportHtml(const engine::Json& report);

}  // namespace app
