// Replays the fuzz seeds and every input a fuzz target ever crashed on through the same checks
// the fuzzers run, so a found crash stays covered in the ordinary suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "fuzz_targets.h"

namespace fuzz {
// Test names and failures show the target's name.
void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }
}  // namespace fuzz

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = VOLLEY_FUZZ_DIR;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzReplay : public testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzReplay, SeedsAndFoundCrashesPassTheCheck) {
    const fuzz::Target& target = GetParam();
    int replayed = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = kFuzzDir / folder / target.name;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_EQ(target.check(ReadAll(entry.path())), "") << entry.path();
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no seeds under " << (kFuzzDir / "corpus" / target.name);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(fuzz::kTargets),
                         [](const testing::TestParamInfo<fuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

TEST(FuzzReplay, EverySeedOrCrashFolderBelongsToATarget) {
    std::set<std::string> names;
    for (const fuzz::Target& t : fuzz::kTargets) names.insert(t.name);
    for (const char* folder : {"corpus", "regressions"}) {
        if (!fs::is_directory(kFuzzDir / folder)) continue;
        for (const auto& entry : fs::directory_iterator(kFuzzDir / folder))
            EXPECT_TRUE(names.count(entry.path().filename().string()))
                << entry.path() << " has no check";
    }
}

}  // namespace
