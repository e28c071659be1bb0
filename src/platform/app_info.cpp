/*
 * Holds one process-wide AppInfo; its strings are empty until set.
 */
#include "platform/app_info.h"

namespace platform {
namespace {
AppInfo gInfo;
}

void SetAppInfo(AppInfo info) { gInfo = std::move(info); }
const AppInfo& GetAppInfo() { return gInfo; }

}  // namespace platform
