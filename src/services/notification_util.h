#pragma once
// Posts and cancels local notifications through the app's own alarm plugin on the Android host.
// Off the device every call does nothing.
#include <string>

#include "core/singleton.h"

class NotificationUtil : public Singleton<NotificationUtil> {
  public:
    /// The alarm plugin's Java class.
    static inline const std::string notificationClassName =
        "com.torvane.notification.AlarmReceiver";

    /// Asks the plugin to post a notification after `sec` seconds (the fraction is dropped).
    void NotificationMessage(int index, const std::string& ticker, const std::string& title,
                             const std::string& content, double sec);
    /// Asks the plugin to cancel the pending notification `index`.
    void CleanNotification(int index);
};
