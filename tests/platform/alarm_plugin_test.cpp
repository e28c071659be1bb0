// The emulated alarm plugin, reached the way the game reaches it: a new object of the plugin
// class through the Java bridge, then its static methods.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "platform/android_host.h"
#include "platform/emulated_alarm_plugin.h"
#include "platform/java_bridge.h"
#include "platform/java_host.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Seconds, like the delays, so due times can be written out: 1'766'000'000 plus 24 * 3600 is the
// 1766086400 expected in the first test.
constexpr long long kNow = 1'766'000'000;

class AlarmPluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/volley-alarm-XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/alarms.json";
        auto host = std::make_unique<JavaHost>();
        // The clock is a lambda that reads the member when called, so a test moves time just by
        // changing it. It holds a pointer to the fixture, which is why TearDown uninstalls the
        // host while the fixture still exists.
        AddEmulatedAlarmPlugin(*host, path, [this] { return now; });
        InstallJavaHost(std::move(host));
    }
    void TearDown() override {
        InstallJavaHost(nullptr);
        fs::remove_all(dir);
    }
    // The text goes in as both ticker and content, and the delay counts from the clock's present
    // value. A new plugin object is made per call, so pending alarms have to live outside the
    // object.
    static void Start(int index, const std::string& text, int seconds) {
        NewJavaObject(kAlarmPluginClass)
            .CallStatic("startAlarm", index, text, "Volley", text, seconds);
    }
    static void Clean(int index) {
        NewJavaObject(kAlarmPluginClass).CallStatic("cleanAlarm", index);
    }
    // Exceptions are off in this parse: a missing or broken file gives a discarded value, which
    // then fails the comparison instead of throwing.
    json Alarms() const {
        std::ifstream in(path);
        return json::parse(in, nullptr, false);
    }
    // Keeps the order of the file, so comparing the result checks the sorting as well as the set
    // of indexes.
    std::vector<int> Indexes() const {
        std::vector<int> out;
        for (const json& a : Alarms()) out.push_back(a["index"]);
        return out;
    }

    std::string dir, path;
    long long now = kNow;
};

TEST_F(AlarmPluginTest, KeepsOneEntryPerIndexSortedWithItsDueTime) {
    Start(2, "c", 120 * 3600);
    Start(0, "a", 24 * 3600);
    now += 10;
    Start(1, "b", 72 * 3600);
    EXPECT_EQ(Alarms()[0], json::parse(R"({"index":0,"ticker":"a","title":"Volley","content":"a",
                                           "seconds":86400,"due":1766086400})"));
    // The clock had moved 10 seconds before index 1 was started, so its due time shows that the
    // clock is read per call.
    EXPECT_EQ(Alarms()[1]["due"], kNow + 10 + 72 * 3600);
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));

    // The next launch schedules the same indexes again: each replaces its pending one.
    now += 3600;
    Start(0, "again", 60);
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Alarms()[0]["ticker"], "again");
    EXPECT_EQ(Alarms()[0]["due"], now + 60);

    Clean(1);
    Clean(7);  // nothing pending there: nothing changes
    EXPECT_EQ(Indexes(), (std::vector<int>{0, 2}));
    // A finished write leaves no temporary file beside the list.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(AlarmPluginTest, AFailedWriteLeavesThePreviousListWhole) {
    Start(0, "kept", 60);
    const json before = Alarms();
    // A folder where the temporary file goes: the write cannot happen, the rename must not.
    fs::create_directory(path + ".tmp");
    // With a file inside, the folder cannot be cleared away by a plain remove, which takes only
    // empty directories.
    std::ofstream(path + ".tmp/x") << "x";
    engine::LogCapture log;
    Start(1, "lost", 60);
    // Cancelling rewrites the list too, so it has to fail the same way and leave index 0 pending.
    Clean(0);
    EXPECT_EQ(Alarms(), before);
    EXPECT_TRUE(log.Contains("Alarm plugin: cannot write"));
}

TEST_F(AlarmPluginTest, AnUnreadableFileIsReplacedAndStrayEntriesDropped) {
    // What the file holds before index 5 is started, and the indexes expected after. In the last
    // case index 3 stays though it has only a ticker, while the entry without an index, the bare 7
    // and the index given as text are dropped.
    struct Case {
        const char* file;
        std::vector<int> after;
    };
    for (const Case& c :
         {Case{"{not json", {5}}, Case{R"({"index":1})", {5}},
          Case{R"([{"index":3,"ticker":"t"},{"ticker":"no index"},7,{"index":"9"}])", {3, 5}}}) {
        SCOPED_TRACE(c.file);
        std::ofstream(path) << c.file;
        // A new capture per case, so an earlier case's message cannot satisfy the check.
        engine::LogCapture log;
        Start(5, "new", 60);
        EXPECT_EQ(Indexes(), c.after);
        EXPECT_TRUE(log.Contains("Alarm plugin:"));
    }
}

TEST(AlarmPluginDevice, TheEmulatedDeviceKeepsAlarmsInItsFolderAndTheBridgeSaysWhatIsMissing) {
    char tmpl[] = "/tmp/volley-alarm-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    InstallJavaHost(AndroidHost::CreateEmulatedDevice(dir, "com.example.volley"));
    JavaObject plugin = NewJavaObject(kAlarmPluginClass);
    ASSERT_FALSE(plugin.IsNull());
    EXPECT_EQ(plugin.Ref()->ClassName(), kAlarmPluginClass);
    plugin.CallStatic("startAlarm", 0, "t", "Volley", "c", 86400);
    std::ifstream in(dir + "/device/" + AndroidHost::kAlarmsFile);
    EXPECT_EQ(json::parse(in, nullptr, false).size(), 1u);

    // Starts after the call that worked, so it holds what the failing calls below report.
    engine::LogCapture log;
    EXPECT_TRUE(NewJavaObject("com.example.Nothing").IsNull());
    // The method is looked up by its argument types as well as its name, which is why the expected
    // message spells out the whole signature.
    plugin.CallStatic("startAlarm", 0, "wrong", "argument", "types", 1.5);  // a double, not an int
    JavaObject().CallStatic("cleanAlarm", 0);
    EXPECT_TRUE(log.Contains("no class com.example.Nothing"));
    EXPECT_TRUE(
        log.Contains("no static method com.torvane.notification.AlarmReceiver.startAlarm(int, "
                     "String, String, String, double)"));
    EXPECT_TRUE(log.Contains("null object for static cleanAlarm"));
    // There is no fixture here, so the test takes down its own host before it removes the folder.
    InstallJavaHost(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
