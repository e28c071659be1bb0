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

/// The game-analytics agent class (sessions, events, levels).
inline constexpr const char* kGameAgentClass = "com.umeng.analytics.game.UMGameAgent";
/// The online-parameter agent class.
inline constexpr const char* kOnlineConfigClass = "com.umeng.onlineconfig.OnlineConfigAgent";

/// Registers the analytics classes on `host`, every static call recorded in `path`, and the
/// online-parameter agent. Once "updateOnlineConfig" has been called the agent answers
/// "getConfigParams" from the JSON object in `paramsPath`, read again whenever the file changes,
/// so an edit is seen like a refreshed service; before that, and for a name it does not have,
/// it answers null.
void AddEmulatedAnalytics(JavaHost& host, const std::string& path, const std::string& paramsPath);

}  // namespace platform
