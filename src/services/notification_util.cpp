#include "services/notification_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/device.h"
#include "platform/java_bridge.h"

namespace {

// The plugin takes whole seconds, the fraction dropped toward zero. Delays come from the online
// parameters, so one past the int range is held at its end instead of overflowing.
int WholeSeconds(double sec) {
    if (std::isnan(sec)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(sec, lo, hi)));
}

}  // namespace

void NotificationUtil::NotificationMessage(int index, const std::string& ticker,
                                           const std::string& title, const std::string& content,
                                           double sec) {
    if (!platform::IsAndroid()) return;
    platform::JavaObject plugin = platform::NewJavaObject(notificationClassName);
    plugin.CallStatic("startAlarm", index, ticker, title, content, WholeSeconds(sec));
}

void NotificationUtil::CleanNotification(int index) {
    if (!platform::IsAndroid()) return;
    platform::JavaObject plugin = platform::NewJavaObject(notificationClassName);
    plugin.CallStatic("cleanAlarm", index);
}
