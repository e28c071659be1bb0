/*
 * Answers the local time from the installed callback, or from the system clock while none is set.
 */
#include "platform/local_clock.h"

namespace platform {
namespace {
std::function<LocalTime()> gClock;
}

LocalTime LocalNow() { return gClock ? gClock() : std::chrono::system_clock::now(); }

void InstallLocalClock(std::function<LocalTime()> clock) { gClock = std::move(clock); }

}  // namespace platform
