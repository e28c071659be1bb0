#pragma once
// The device's local date and time: the system clock, unless a run installs its own (a test
// that keeps it to game time, say).
#include <chrono>
#include <functional>

namespace platform {

using LocalTime = std::chrono::system_clock::time_point;

LocalTime LocalNow();
/// Replaces the clock; an empty one puts the system clock back.
void InstallLocalClock(std::function<LocalTime()> clock);

}  // namespace platform
