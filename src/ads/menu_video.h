#pragma once
// The menu-switch video's clock: the local time of the last menu video (saved as "lastDT") and
// of the last pause, against the configured number of minutes.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_config.h"

class MenuVideo {
  public:
    using LocalTime = std::chrono::system_clock::time_point;

    explicit MenuVideo(const std::shared_ptr<AdConfig>& conf);

    /// The local clock; tests drive it. Empty: the device's.
    std::function<LocalTime()> clock;
    LocalTime pauseDT = LocalTime::min();
    LocalTime lastDT = LocalTime::min();

    LocalTime Now() const;
    void OnPause() { pauseDT = Now(); }
    /// After a resume: true when the app was away for at least the configured minutes.
    bool IsDueAfterPause() const;
    /// True, and the new stamp saved, when the last menu video is more than the configured
    /// minutes ago, videos are wanted and videoReady says one is loaded.
    bool TakeTurn(const std::function<bool()>& videoReady);
    /// Forgets the last menu video, saved stamp included: the next turn is due at once.
    void Forget();
    /// The stamp of the last menu video, this run's or the saved one; min when there is none.
    LocalTime LastShown() const;

    /// Minutes from a to b, fractional; the minimum time point counts as long ago.
    static double MinutesBetween(LocalTime a, LocalTime b);
    static std::string FormatLocalTime(LocalTime t);
    static bool ParseLocalTime(const std::string& text, LocalTime& out);

  private:
    const std::shared_ptr<AdConfig>& mConf;
};
