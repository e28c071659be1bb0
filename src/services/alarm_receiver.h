#pragma once
// Schedules the return reminders of a launch: one notification per delay the ad layer gives,
// counted from now. The ad layer calls SetNotifications once its configuration has arrived:
//   AlarmReceiver::Instance()->SetNotifications();
#include <functional>
#include <string>
#include <vector>

#include "core/singleton.h"

class AlarmReceiver : public Singleton<AlarmReceiver> {
  public:
    /// The texts of reminders under 120 hours; one is drawn per reminder.
    static inline const std::vector<std::string> kRandomTexts = {
        "Long time no see, we miss you.",
        "Got tired? Now is the time to relax!",
        "Boring day,let's kill the time!",
        "You got a gift, come to check it out.",
    };
    /// The text of reminders 120 hours or more ahead.
    static inline const std::string kNewModeText =
        "There are new game mode unlocked, come to play it!";

    /// The delays in hours to schedule: the ad layer's reminder schedule, handed in when it
    /// starts.
    std::function<std::vector<int>()> schedule;

    /// Schedules the delays that schedule gives; nothing without one.
    void SetNotifications();
    /// Schedules one notification per delay in hours, at positions 0 ... n-1.
    void SetNotifications(const std::vector<int>& hours);

    /// The delays in hours the last SetNotifications scheduled, for diagnostics.
    const std::vector<int>& ScheduledHours() const { return mScheduledHours; }

  private:
    std::vector<int> mScheduledHours;
};
