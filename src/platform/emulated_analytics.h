#pragma once
// The emulated analytics service: it writes down what the game reports instead of sending it.
#include <string>

#include "platform/java_host.h"

namespace platform {

/// The analytics SDK class the game reports to.
inline constexpr const char* kAnalyticsClass = "com.umeng.analytics.MobclickAgent";

/// Appends every static call into `cls` that a method answers to `path`, one JSON line each:
/// {"class":…,"method":…,"args":[…]}, with objects written as their class name.
void RecordStaticCalls(JavaHost& host, const std::string& cls, const std::string& path);

/// Registers the analytics class on `host`, every call recorded in `path`.
void AddEmulatedAnalytics(JavaHost& host, const std::string& path);

}  // namespace platform
