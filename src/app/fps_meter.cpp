#include "app/fps_meter.h"

#include <cmath>
#include <cstdio>

namespace app {

FpsMeter::FpsMeter(std::function<void(const std::string&)> print) : mPrint(std::move(print)) {}

std::string FpsMeter::Line(int frames, double meanMs, double worstMs) {
    char text[96];
    std::snprintf(text, sizeof text, "fps: %d (%.1f ms a frame, worst %.1f ms)", frames, meanMs,
                  worstMs);
    return text;
}

void FpsMeter::FrameDone(Clock::duration work, Clock::time_point end) {
    if (mStart == Clock::time_point{}) {
        mStart = end;  // counting starts at the end of the first frame
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(work).count();
    ++mFrames;
    mTotalMs += ms;
    mWorstMs = std::max(mWorstMs, ms);
    if (end - mStart < std::chrono::seconds(1)) return;
    // Frames per second of real time, even when the second ran a little over.
    const double seconds = std::chrono::duration<double>(end - mStart).count();
    mPrint(Line(int(std::lround(mFrames / seconds)), mTotalMs / mFrames, mWorstMs));
    mStart = end;
    mFrames = 0;
    mTotalMs = mWorstMs = 0;
}

}  // namespace app
