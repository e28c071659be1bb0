#pragma once
// --print-fps: counts frames and times their work, and once a second of real time reports
// "fps: N (X ms a frame, worst Y ms)".
#include <chrono>
#include <functional>
#include <string>

namespace app {

class FpsMeter {
  public:
    using Clock = std::chrono::steady_clock;

    /// print receives each report line (without a newline).
    explicit FpsMeter(std::function<void(const std::string&)> print);

    /// One frame's work (update and drawing, not the wait for the next beat) ended at `end`.
    void FrameDone(Clock::duration work, Clock::time_point end);

    /// The report of a second with these figures.
    static std::string Line(int frames, double meanMs, double worstMs);

  private:
    std::function<void(const std::string&)> mPrint;
    Clock::time_point mStart{};
    int mFrames = 0;
    double mTotalMs = 0, mWorstMs = 0;
};

}  // namespace app
