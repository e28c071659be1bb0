/*
 * Calls Java-style classes and objects from C++ and checks what the installed host answers. The
 * fixture installs an emulated device that keeps its state in files below a temporary folder, so a
 * test can write what the device will read and read back what it wrote. Failing calls are held to
 * two promises at once: the caller gets a default value, and exactly one error is logged. The last
 * test stays outside the fixture because it has to install and remove the host itself.
 */
#include "platform/java_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/android_host.h"
#include "platform/java_host.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPackage = "com.example.volley";

// A file that cannot be opened gives an empty string, which Lines turns into an empty list, so a
// missing record shows up as a wrong line count.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A closing newline adds no empty entry: "a\nb\n" and "a\nb" both give two lines. Blank lines in
// the middle are kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The comparison adds 1 for an error and 0 for other levels, so warnings do not disturb the counts
// the tests expect.
int ErrorCount(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& [level, line] : log.Lines()) n += level == engine::LogLevel::Error;
    return n;
}

// The installed-packages walk exactly as the game makes it.
std::vector<std::string> InstalledPackages() {
    JavaObject manager = CurrentActivity().Call<JavaObject>("getPackageManager");
    const int flags =
        JavaClass("android.content.pm.PackageManager").GetStatic<int>("GET_META_DATA");
    JavaObject apps = manager.Call<JavaObject>("getInstalledApplications", flags);
    std::vector<std::string> names;
    // If an earlier step failed, size is asked of a null object and answers 0, so the result looks
    // like a device with no packages. Callers tell the two apart by counting errors.
    const int count = apps.Call<int>("size");
    for (int i = 0; i < count; ++i)
        names.push_back(apps.Call<JavaObject>("get", i).Get<std::string>("packageName"));
    return names;
}

// Gives each test its own emulated device in a folder named after the test, so files left by one
// test are not read by another.
class EmulatedDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDataDir = fs::path(::testing::TempDir()) / (std::string("java_bridge_") + info->name());
        // A run that was aborted before TearDown may have left files here, and the device would
        // read them as its own.
        fs::remove_all(mDataDir);
        auto host = AndroidHost::CreateEmulatedDevice(mDataDir.string(), kPackage);
        // Taken before the move, since afterwards the local pointer no longer holds the host.
        mHost = host.get();
        InstallJavaHost(std::move(host));
    }
    void TearDown() override {
        // The host is uninstalled before the folder it works in is deleted.
        InstallJavaHost(nullptr);
        fs::remove_all(mDataDir);
    }

    fs::path DeviceFile(const char* name) const { return mDataDir / "device" / name; }

    fs::path mDataDir;
    // Does not own the host, which InstallJavaHost takes over; use it only while that host is
    // installed.
    AndroidHost* mHost = nullptr;
};

// The cases share one device and run in order, each changing the file the previous one left. An
// answer remembered from an earlier call would fail at "rewritten", where three packages become
// one, or at "removed again".
TEST_F(EmulatedDeviceTest, InstalledPackagesAreExactlyTheFileReadAtEachCall) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file at all
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no file", std::nullopt, {}},
        {"blanks and spaces",
         "  com.a.first \n\n\t com.b.second\r\n   \ncom.c.third",
         {"com.a.first", "com.b.second", "com.c.third"}},
        {"rewritten", "com.d.only\n", {"com.d.only"}},
        {"only blanks", "\n  \n\t\n", {}},
        {"removed again", std::nullopt, {}},
    };
    // Opening an output stream creates a file but no folders, so the writes below need this one to
    // exist already.
    ASSERT_TRUE(fs::is_directory(mDataDir / "device"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = DeviceFile(AndroidHost::kInstalledPackagesFile);
        // The stream is a temporary that closes at the end of its statement, so the text is on
        // disk before the packages are read.
        if (c.file)
            std::ofstream(path) << *c.file;
        else
            fs::remove(path);
        engine::LogCapture log;
        EXPECT_EQ(InstalledPackages(), c.expected);
        // A missing or blank file is an ordinary empty device and must not be reported as an
        // error.
        EXPECT_EQ(ErrorCount(log), 0);
    }
}

TEST_F(EmulatedDeviceTest, ActivityAnswersPackageNameAndMovesToBack) {
    JavaObject activity = CurrentActivity();
    EXPECT_EQ(activity.Ref()->ClassName(), "android.app.Activity");
    EXPECT_EQ(activity.Call<std::string>("getPackageName"), kPackage);

    int minimised = 0;
    // The callback refers to a local, so moveTaskToBack must not be called once this test body has
    // returned.
    mHost->SetOnMoveToBack([&] { ++minimised; });
    EXPECT_TRUE(activity.Call<bool>("moveTaskToBack", true));
    activity.Call("moveTaskToBack", false);
    EXPECT_EQ(mHost->MoveToBackCount(), 2);
    EXPECT_EQ(minimised, 2);
}

TEST_F(EmulatedDeviceTest, AnalyticsEventsAreAppendedAsJsonLines) {
    JavaClass analytics("com.umeng.analytics.MobclickAgent");
    // Holds a quote, a backslash, a newline, a tab and the byte 0xff, which is not valid UTF-8. An
    // unescaped newline would split the record, and the count of two lines below would fail.
    const std::string tricky = "say \"hi\"\\ \n\t\xff";
    analytics.CallStatic("onEvent", CurrentActivity(), "level_start", std::string("3"));
    analytics.CallStatic("onEvent", CurrentActivity(), "quote", tricky);

    const auto lines = Lines(ReadText(DeviceFile(AndroidHost::kAnalyticsFile)));
    ASSERT_EQ(lines.size(), 2u);
    // An object argument is recorded as its class name, while strings are recorded by value.
    EXPECT_EQ(lines[0], R"({"class":"com.umeng.analytics.MobclickAgent","method":"onEvent",)"
                        R"("args":["android.app.Activity","level_start","3"]})");
    // With exceptions off, malformed text gives a discarded value, so the test can print the
    // offending line.
    const auto second = nlohmann::json::parse(lines[1], nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(second.is_discarded()) << lines[1];
    // The bad byte is replaced; everything before it survives.
    EXPECT_EQ(second["args"][2].get<std::string>().rfind("say \"hi\"\\ \n\t", 0), 0u);
}

TEST_F(EmulatedDeviceTest, FailedCallsLogOneErrorAndAnswerDefaults) {
    struct Case {
        const char* name;
        std::function<bool()> callAnswersDefault;
        std::vector<const char*> logged;  // all in the one error line
    };
    // These are obtained before the loop so that each capture sees only the errors of its own
    // case.
    JavaClass manager("android.content.pm.PackageManager");
    JavaClass analytics("com.umeng.analytics.MobclickAgent");
    JavaObject activity = CurrentActivity();
    const Case cases[] = {
        {"unknown class",
         [] { return JavaClass("com.nope.Missing").CallStatic<int>("run") == 0; },
         {"com.nope.Missing", "run"}},
        {"unknown static method",
         [&] { return manager.CallStatic<std::string>("fly", 1).empty(); },
         {"android.content.pm.PackageManager.fly", "(int)"}},
        {"arguments of other types",
         [&] {
             // The int in the last place matches no onEvent overload, so the call must leave no
             // analytics file behind.
             analytics.CallStatic("onEvent", CurrentActivity(), "key", 7);
             return !fs::exists(DeviceFile(AndroidHost::kAnalyticsFile));
         },
         {"com.umeng.analytics.MobclickAgent.onEvent", "(android.app.Activity, String, int)"}},
        {"unknown static field",
         [&] { return manager.GetStatic<int>("NOPE") == 0; },
         {"PackageManager.NOPE"}},
        {"static field of another type",
         [&] { return manager.GetStatic<std::string>("GET_META_DATA").empty(); },
         {"GET_META_DATA", "int", "String"}},
        {"set a static field to another type",
         [&] {
             // The refused write logs the one error; the read after it succeeds and shows the old
             // value still in place.
             manager.SetStatic("GET_META_DATA", "loud");
             return manager.GetStatic<int>("GET_META_DATA") == 128;
         },
         {"GET_META_DATA", "int", "String"}},
        {"result of another type",
         [&] { return activity.Call<int>("getPackageName") == 0; },
         {"android.app.Activity.getPackageName", "String", "int"}},
        {"unknown method",
         [&] { return activity.Call<JavaObject>("finishAll").IsNull(); },
         {"android.app.Activity.finishAll"}},
        {"unknown field",
         [&] { return !activity.Get<bool>("mFinished"); },
         {"android.app.Activity.mFinished"}},
        {"index out of range",
         [&] {
             // No package file was written, so the list is empty and index 0 is already out of
             // bounds. The two calls leading here succeed and log nothing.
             JavaObject apps = activity.Call<JavaObject>("getPackageManager")
                                   .Call<JavaObject>("getInstalledApplications", 0);
             return apps.Call<JavaObject>("get", 0).IsNull();
         },
         {"java.util.List.get", "out of bounds"}},
        {"null object",
         [] { return JavaObject().Call<std::string>("toString").empty(); },
         {"null object", "toString"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_TRUE(c.callAnswersDefault());
        ASSERT_EQ(ErrorCount(log), 1);
        for (const char* text : c.logged) EXPECT_TRUE(log.Contains(text)) << text;
    }
}

TEST_F(EmulatedDeviceTest, NewStaticMethodsPickTheOverloadByArgumentTypes) {
    // Registering is enough to make the class callable, and the lambda's parameter types become
    // the overload's signature.
    GetJavaHost()->RegisterStaticMethod("demo.Calc", "add", [](int a, int b) { return a + b; });
    GetJavaHost()->RegisterStaticMethod("demo.Calc", "add",
                                        [](std::string a, std::string b) { return a + b; });
    JavaClass calc("demo.Calc");
    EXPECT_EQ(calc.CallStatic<int>("add", 2, 3), 5);
    EXPECT_EQ(calc.CallStatic<std::string>("add", "ab", std::string("cd")), "abcd");

    engine::LogCapture log;
    EXPECT_EQ(calc.CallStatic<int>("add", 2LL, 3), 0);  // Java's long is not an int
    EXPECT_TRUE(log.Contains("demo.Calc.add(long, int)"));
}

TEST(JavaBridgeWithoutHostTest, EveryCallLogsAndAnswersDefaults) {
    const fs::path dataDir = fs::path(::testing::TempDir()) / "java_bridge_without_host";
    InstallJavaHost(AndroidHost::CreateEmulatedDevice(dataDir.string(), kPackage));
    // Outlives its host on purpose, to show that an object obtained earlier gives defaults too.
    JavaObject staleActivity = CurrentActivity();  // kept past its host
    InstallJavaHost(nullptr);
    fs::remove_all(dataDir);

    JavaClass analytics("com.umeng.analytics.MobclickAgent");
    const std::function<bool()> calls[] = {
        [] { return CurrentActivity().IsNull(); },
        [] {
            return JavaClass("android.content.pm.PackageManager").GetStatic<int>("GET_META_DATA") ==
                   0;
        },
        [&] {
            // The folder is already deleted, so its absence afterwards shows that the call wrote
            // nothing.
            analytics.CallStatic("onEvent", staleActivity, "key", "value");
            return !fs::exists(dataDir);
        },
        [&] { return staleActivity.Call<std::string>("getPackageName").empty(); },
        [&] { return staleActivity.Call<JavaObject>("getPackageManager").IsNull(); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(i);
        engine::LogCapture log;
        EXPECT_TRUE(calls[i]());
        EXPECT_EQ(ErrorCount(log), 1);
        EXPECT_TRUE(log.Contains("no Android host"));
    }
}

}  // namespace
}  // namespace platform
