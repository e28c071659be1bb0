#pragma once
// The emulated alarm plugin: the app's own Android class that posts local notifications. On the
// desktop it keeps the pending notifications in a JSON file of the device folder instead:
//   [{"index":0,"ticker":…,"title":…,"content":…,"seconds":86400,"due":<Unix seconds>}, …]
// sorted by index; scheduling an index again replaces it.
#include <functional>
#include <string>

#include "platform/java_host.h"

namespace platform {

inline constexpr const char* kAlarmPluginClass = "com.torvane.notification.AlarmReceiver";

/// The current Unix time in seconds.
using UnixClock = std::function<long long()>;

/// Registers the plugin class on `host` (constructor, static "startAlarm" and "cleanAlarm"),
/// keeping its notifications in `path`. `now` defaults to the system clock.
void AddEmulatedAlarmPlugin(JavaHost& host, const std::string& path, UnixClock now = {});

}  // namespace platform
