// Files, MD5, the shared random generator and the event bus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/event_bus.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/md5.h"
#include "engine/random.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Gives each test a folder path of its own under the system's temporary folder. The name joins the
// process id and the test's name, so tests running at the same time in separate processes do not
// touch each other's files.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        mRoot = (fs::temp_directory_path() /
                 ("volley-files-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
        // Removes what an earlier run with the same process id may have left. The root itself is
        // not created here, so a test calls CreateFolder() before it writes; that call also makes
        // the missing parents.
        fs::remove_all(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }
    std::string At(const std::string& relative) const { return mRoot + "/" + relative; }

    std::string mRoot;
};

TEST_F(FilesTest, WriteReplacesWholeFileAndLeavesNoTempBehind) {
    ASSERT_TRUE(files::CreateFolder(At("a/b")));
    EXPECT_TRUE(files::CreateFolder(At("a/b")));  // already there
    const std::string path = At("a/b/save.bin");
    // The explicit length of 5 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "x".
    const std::string binary("x\0y\n\xff", 5);
    // The long content goes first, so a write that failed to cut the file down to 5 bytes would
    // leave a tail of z and fail the comparison.
    ASSERT_TRUE(files::WriteFile(path, std::string(100000, 'z')));
    ASSERT_TRUE(files::WriteFile(path, binary));
    EXPECT_EQ(files::ReadFile(path), binary);
    // An existing empty file reads as an empty string, which callers can tell from the nullopt of
    // a missing one.
    ASSERT_TRUE(files::WriteFile(path, ""));
    EXPECT_EQ(files::ReadFile(path), "");
    // After three writes the folder holds just save.bin; a leftover temporary file would make the
    // count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(At("a/b")), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, ReportsWhatIsNotAFile) {
    ASSERT_TRUE(files::CreateFolder(At("folder")));
    LogCapture log;
    EXPECT_FALSE(files::IsFile(At("folder")));
    EXPECT_FALSE(files::IsFile(At("missing")));
    EXPECT_EQ(files::ReadFile(At("folder")), std::nullopt);
    EXPECT_EQ(files::ReadFile(At("missing")), std::nullopt);
    // WriteFile() does not create missing parent folders; it fails instead.
    EXPECT_FALSE(files::WriteFile(At("no/such/folder/f"), "x"));
    EXPECT_FALSE(files::WriteFile(At("folder"), "x"));  // cannot rename a file over a folder
    EXPECT_FALSE(files::DeleteFile(At("folder")));
    EXPECT_TRUE(fs::is_directory(At("folder")));
    EXPECT_TRUE(log.Contains("cannot write"));

    ASSERT_TRUE(files::WriteFile(At("f"), "x"));
    // A plain file in the way makes CreateFolder() fail, both as the last part of the path and as
    // a parent.
    EXPECT_FALSE(files::CreateFolder(At("f")));
    EXPECT_FALSE(files::CreateFolder(At("f/sub")));
    EXPECT_TRUE(files::DeleteFile(At("f")));
    EXPECT_FALSE(files::IsFile(At("f")));
    EXPECT_TRUE(files::DeleteFile(At("f")));  // already gone
    EXPECT_EQ(std::distance(fs::directory_iterator(At("folder")), fs::directory_iterator()), 0);
}

TEST(DataPathTest, KeepsWhatWasSet) {
    // The data path is shared by the whole process, so the old value is put back for later tests.
    // The check is an EXPECT, which lets the restoring line run even when it fails.
    const std::string before = files::DataPath();
    files::SetDataPath("/some/where");
    EXPECT_EQ(files::DataPath(), "/some/where");
    files::SetDataPath(before);
}

TEST(Md5Test, MatchesReferenceVectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : cases) EXPECT_EQ(Md5Hex(input), digest) << input;
    // The lengths are passed so the zero bytes reach the hash. Two zeros and one zero must differ,
    // which shows that the digest goes by the string's size and does not stop at a zero byte.
    EXPECT_EQ(Md5Hex(std::string("\0\0", 2)), Md5Hex(std::string("\0\0", 2)));
    EXPECT_NE(Md5Hex(std::string("\0\0", 2)), Md5Hex(std::string("\0", 1)));
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    // Mixes the integer, unit and float draws with a shuffle, 158 values in all. One draw more or
    // less anywhere in the replay would shift what follows it.
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Value());
            values.push_back(Random::Range(-2.0f, 2.0f));
        }
        std::vector<int> deck{1, 2, 3, 4, 5, 6, 7, 8};
        std::shuffle(deck.begin(), deck.end(), Random::Generator());
        values.insert(values.end(), deck.begin(), deck.end());
        return values;
    };
    Random::Seed(42);
    const std::vector<float> first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    // Without a second seed, a Seed() that ignored its argument would still pass.
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, StaysInRange) {
    Random::Seed(7);
    struct Case {
        int min, max;
    };
    // The integer range excludes max, and a range with max at or below min yields min, so {5, 3}
    // gives 5. The last case has a width that does not fit in an int.
    for (const Case c : {Case{5, 5}, Case{5, 3}, Case{0, 1}, Case{-3, 3}, Case{INT_MIN, INT_MAX}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            if (c.max <= c.min) {
                ASSERT_EQ(v, c.min);
            } else {
                ASSERT_TRUE(v >= c.min && v < c.max) << v;
            }
            seen.insert(v);
        }
        // The width is taken in long long because INT_MAX - INT_MIN overflows an int. Only narrow
        // ranges reach the int subtraction below: -3..3 must show all six values from -3 to 2, and
        // 5..3 counts as one.
        if (c.max - static_cast<long long>(c.min) <= 6) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(std::max(1, c.max - c.min)));
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Value();
        ASSERT_TRUE(v >= 0.0f && v < 1.0f) << v;
        const float r = Random::Range(-1.5f, 0.5f);
        // Unlike Value(), which stays below 1, the float range may return its upper end.
        ASSERT_TRUE(r >= -1.5f && r <= 0.5f) << r;
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(Random::Range(3.0f, 1.0f), 3.0f);
}

// The bus is one object shared by all tests. Listeners here capture a test's locals by reference,
// so they must be gone before another test broadcasts.
class EventBusTest : public ::testing::Test {
  protected:
    void TearDown() override { mBus.Clear(); }
    EventBus& mBus = EventBus::Get();
};

TEST_F(EventBusTest, DeliversToListenersOfTheBroadcastType) {
    std::vector<std::string> calls;
    mBus.AddListener<int>("score", [&](int v) { calls.push_back("int " + std::to_string(v)); });
    mBus.AddListener<const std::string&>(
        "score", [&](const std::string& v) { calls.push_back("text " + v); });
    mBus.AddListener("score", [&] { calls.push_back("plain"); });
    mBus.AddListener<int>("other", [&](int) { calls.push_back("other"); });

    LogCapture log;
    mBus.Broadcast("score", 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"int 5"}));
    // The text and plain listeners of "score" do not match an int, and each is logged as skipped.
    // The listener of "other" is not considered, so the count is 2.
    EXPECT_EQ(log.Count("skipped"), 2);
    EXPECT_TRUE(log.Contains("score")) << "the log names the event";

    calls.clear();
    mBus.Broadcast("score", "hi");  // a literal reaches std::string listeners
    mBus.Broadcast("score");
    mBus.Broadcast("nobody listens", 1.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"text hi", "plain"}));
}

TEST_F(EventBusTest, BroadcastWalksASnapshot) {
    std::vector<std::string> calls;
    int second = 0;
    int late = 0;
    // The ids are captured by reference: `second` gets its value only after this listener is
    // added, but before the broadcast reads it.
    mBus.AddListener("tick", [&] {
        calls.push_back("first");
        mBus.RemoveListener("tick", second);
        late = mBus.AddListener("tick", [&] { calls.push_back("late"); });
    });
    second = mBus.AddListener("tick", [&] { calls.push_back("second"); });
    const int self = mBus.AddListener("tick", [&] { calls.push_back("third"); });

    mBus.Broadcast("tick");
    // "second" is removed before its turn and is not called although the walk had begun; "late"
    // joined during the walk and waits for the next broadcast.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    mBus.RemoveListener("tick", self);
    mBus.RemoveListener("tick", self);  // twice is harmless
    mBus.RemoveListener("tick", late);
    mBus.Broadcast("tick");
    // "first" runs again and adds another "late", which again is too new for this walk.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(EventBusTest, ClearDuringBroadcastStopsTheWalk) {
    int calls = 0;
    mBus.AddListener<int>("hit", [&](int) {
        ++calls;
        // Drops the running listener along with the one still waiting, so the second broadcast
        // finds nobody and the count stays at 1.
        mBus.Clear();
    });
    mBus.AddListener<int>("hit", [&](int) { ++calls; });
    mBus.Broadcast("hit", 1);
    mBus.Broadcast("hit", 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
