#include "app/fps_meter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using namespace std::chrono_literals;

// Frames on a 1/60 s beat, with one slow frame: one report per second of real time.
TEST(FpsMeterTest, ReportsOncePerSecondWithMeanAndWorstWork) {
    std::vector<std::string> lines;
    FpsMeter meter([&](const std::string& line) { lines.push_back(line); });
    auto t = FpsMeter::Clock::time_point{} + 100s;
    const auto beat = std::chrono::duration_cast<FpsMeter::Clock::duration>(1s) / 60;
    for (int i = 0; i < 150; ++i) {
        t += beat;
        meter.FrameDone(i == 30 ? 28ms : 4ms, t);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "fps: 60 (4.4 ms a frame, worst 28.0 ms)");
    EXPECT_EQ(lines[1], "fps: 60 (4.0 ms a frame, worst 4.0 ms)");
}

}  // namespace
}  // namespace app
