/*
 * Turns a list of delays into numbered notifications titled with the app's display name; the call
 * without arguments gets its list from schedule.
 */
#include "services/alarm_receiver.h"

#include "engine/log.h"
#include "engine/random.h"
#include "platform/app_info.h"
#include "services/notification_util.h"

void AlarmReceiver::SetNotifications() {
    if (schedule) SetNotifications(schedule());
}

void AlarmReceiver::SetNotifications(const std::vector<int>& hours) {
    engine::Log::Info("SetNotifications timespan count: " + std::to_string(hours.size()));
    // Stored before the util check, so ScheduledHours returns this list even when no util exists.
    mScheduledHours = hours;
    NotificationUtil* util = NotificationUtil::Instance();
    if (!util) return;
    const std::string& title = platform::GetAppInfo().displayName;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        const int h = hours[i];
        // The double factor keeps a large hour count from overflowing int.
        const double seconds = h * 3600.0;
        const std::string& text =
            h < 120 ? kRandomTexts[engine::Random::Range(0, static_cast<int>(kRandomTexts.size()))]
                    : kNewModeText;
        util->NotificationMessage(static_cast<int>(i), text, title, text, seconds);
    }
}
