// The log's files stay small: they are moved aside at a size as logrotate would, and outside
// text goes into a line cut to its start and its length.
#include "engine/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/volley-log-XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/volley.log";
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::CloseFiles();
        Log::SetStderr(true);
        fs::remove_all(dir);
    }
    /// The numbers of the "line N" lines in a file, in order.
    static std::vector<int> Numbers(const std::string& file) {
        std::vector<int> numbers;
        std::ifstream in(file);
        for (std::string level, word; in >> level >> word;) {
            int n = 0;
            in >> n;
            numbers.push_back(n);
            in.ignore(1 << 20, '\n');
        }
        return numbers;
    }
    std::string dir, path;
};

TEST_F(LogFileTest, FileIsRotatedAtItsSizeKeepingTheLastTwo) {
    ASSERT_TRUE(files::WriteFile(path, std::string(1500, 'o') + "\n"));  // an earlier run's, full
    ASSERT_TRUE(Log::AddFile(path, {.maxBytes = 1000, .keep = 2}));
    const std::string padding(80, '.');
    for (int i = 1; i <= 40; ++i) Log::Info("line " + std::to_string(i) + " " + padding);
    Log::Flush();

    EXPECT_FALSE(fs::exists(path + ".3"));
    // Oldest to newest, no line lost across the files that are kept, none split.
    std::vector<int> all;
    for (const std::string& f : {path + ".2", path + ".1", path}) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(fs::exists(f));
        EXPECT_LT(fs::file_size(f), 1000u + 100u);
        const std::vector<int> numbers = Numbers(f);
        EXPECT_FALSE(numbers.empty());
        all.insert(all.end(), numbers.begin(), numbers.end());
    }
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), 40);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i], all[i - 1] + 1);
    EXPECT_GT(all.size(), 20u);
}

TEST_F(LogFileTest, AWarningReachesTheFileAtOnceWithEveryLineBeforeIt) {
    ASSERT_TRUE(Log::AddFile(path));
    for (int i = 1; i <= 3; ++i) Log::Info("line " + std::to_string(i));
    Log::Warning("line 4 went wrong");
    // Read while the file is still open: nothing but the warning pushed the lines out.
    EXPECT_EQ(Numbers(path), (std::vector<int>{1, 2, 3, 4}));
}

TEST(LogExcerpt, OutsideTextIsCutToItsFirstCharactersAndItsLength) {
    const std::string e = "\xc3\xa9";  // one character, two bytes
    const struct {
        const char* what;
        std::string text;
        std::string logged;
    } cases[] = {
        {"short", "0", "0"},
        {"exactly the limit", std::string(200, 'a'), std::string(200, 'a')},
        {"one over", std::string(201, 'a'), std::string(200, 'a') + "\xe2\x80\xa6 (201 bytes)"},
        {"huge", std::string(209715200, 'x'),
         std::string(200, 'x') + "\xe2\x80\xa6 (209715200 bytes)"},
        {"never splits a character",
         [&] {
             std::string s;
             for (int i = 0; i < 300; ++i) s += e;
             return s;
         }(),
         [&] {
             std::string s;
             for (int i = 0; i < 200; ++i) s += e;
             return s + "\xe2\x80\xa6 (600 bytes)";
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Log::Excerpt(c.text), c.logged);
    }
}

}  // namespace
}  // namespace engine
