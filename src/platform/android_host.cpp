/*
 * Builds the Java side of an emulated device out of objects whose methods are lambdas. The
 * constructor makes the device folder, creates the activity and its package manager, publishes the
 * activity as a static field and as the current one, then adds the alarm and analytics services
 * with their file paths. The activity's lambdas hold the shared State rather than the host, so
 * what they count and call is what the host's accessors read and set.
 */
#include "platform/android_host.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log.h"
#include "platform/emulated_alarm_plugin.h"
#include "platform/emulated_analytics.h"

namespace platform {

// Held by shared pointer in the host and in the activity's lambdas; a call made after the host is
// gone still finds it.
struct AndroidHost::State {
    std::string packageName;
    std::string deviceDir;
    int moveToBackCount = 0;
    std::function<void()> onMoveToBack;
};

namespace {

constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";

// Cuts white space from both ends: in "  com.a.b\r" first is 2 and the last kept index 8, giving 7
// characters. The "\r" matters for files with Windows line ends. Text of white space alone gives
// an empty string.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A missing file means nothing else is installed.
std::vector<JavaValue> ReadInstalledApplications(const std::string& path) {
    std::vector<JavaValue> apps;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::string name = Trim(line);
        // Blank lines are skipped, so they do not become applications without a name.
        if (name.empty()) continue;
        auto info = std::make_shared<EmulatedObject>("android.content.pm.ApplicationInfo");
        info->Field("packageName", std::move(name));
        apps.emplace_back(std::move(info));
    }
    return apps;
}

// The lambda keeps its own copy of the path, so the manager needs neither the host nor its State.
JavaRef MakePackageManager(const std::string& deviceDir) {
    auto manager = std::make_shared<EmulatedObject>(kPackageManagerClass);
    const std::string path = deviceDir + "/" + AndroidHost::kInstalledPackagesFile;
    manager->Method("getInstalledApplications", [path](int /*flags*/) {
        return MakeJavaList(ReadInstalledApplications(path));
    });
    return manager;
}

}  // namespace

std::unique_ptr<AndroidHost> AndroidHost::CreateEmulatedDevice(
    const std::string& dataDir, const std::string& packageName,
    const std::string& onlineParamsPath) {
    return std::make_unique<AndroidHost>(dataDir, packageName, onlineParamsPath);
}

AndroidHost::AndroidHost(const std::string& dataDir, const std::string& packageName,
                         const std::string& onlineParamsPath)
    : mState(std::make_shared<State>()) {
    mState->packageName = packageName;
    mState->deviceDir = (std::filesystem::path(dataDir) / "device").string();
    std::error_code error;
    std::filesystem::create_directories(mState->deviceDir, error);
    // A failure is only logged and construction goes on; the error_code overload keeps
    // create_directories from throwing for it.
    if (error)
        engine::Log::Error("Android host: cannot create " + mState->deviceDir + ": " +
                           error.message());

    auto activity = std::make_shared<EmulatedObject>("android.app.Activity");
    JavaRef manager = MakePackageManager(mState->deviceDir);
    // The manager is captured, so repeated calls return the same object.
    activity->Method("getPackageManager", [manager] { return manager; });
    activity->Method("getPackageName", [state = mState] { return state->packageName; });
    activity->Method("moveTaskToBack", [state = mState](bool /*nonRoot*/) {
        // Counted before the handler runs, so the handler already sees the new count, and moves
        // are counted with no handler set.
        ++state->moveToBackCount;
        // Calls a copy, so the handler may replace itself through SetOnMoveToBack while it runs.
        if (auto handler = state->onMoveToBack) handler();
        return true;
    });
    // The static field takes a copy of the reference first; the next call moves activity away and
    // leaves it null.
    RegisterStaticField(kPlayerClass, "currentActivity", JavaRef(activity));
    SetCurrentActivity(std::move(activity));
    RegisterStaticField(kPackageManagerClass, "GET_META_DATA", 128);
    AddEmulatedAlarmPlugin(*this, mState->deviceDir + "/" + kAlarmsFile);
    AddEmulatedAnalytics(
        *this, mState->deviceDir + "/" + kAnalyticsFile,
        onlineParamsPath.empty() ? mState->deviceDir + "/" + kOnlineParamsFile : onlineParamsPath);
}

const std::string& AndroidHost::DeviceDir() const { return mState->deviceDir; }

int AndroidHost::MoveToBackCount() const { return mState->moveToBackCount; }

void AndroidHost::SetOnMoveToBack(std::function<void()> handler) {
    mState->onMoveToBack = std::move(handler);
}

}  // namespace platform
