#pragma once
// The emulated Android device the desktop build runs on: the current activity, its package
// manager, and the SDK services the game calls. Its files live in <dataDir>/device/.
#include <functional>
#include <memory>
#include <string>

#include "platform/java_host.h"

namespace platform {

class AndroidHost : public JavaHost {
  public:
    /// One package name a line; read at each getInstalledApplications call.
    static constexpr const char* kInstalledPackagesFile = "installed_packages.txt";
    /// What the analytics service was told, one JSON line per call.
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    /// The online parameters the emulated service hands out: one JSON object, name -> text.
    static constexpr const char* kOnlineParamsFile = "online_params.json";
    /// The notifications the alarm plugin has pending: a JSON array sorted by index.
    static constexpr const char* kAlarmsFile = "alarms.json";
    /// The engine's Java player class, whose static "currentActivity" is the host activity.
    static constexpr const char* kPlayerClass = "com.torvane.engine.GamePlayer";

    /// The emulated device for a data folder; creates <dataDir>/device/. The online-parameter
    /// service answers from onlineParamsPath when one is given, else from the device folder's file.
    static std::unique_ptr<AndroidHost> CreateEmulatedDevice(
        const std::string& dataDir, const std::string& packageName,
        const std::string& onlineParamsPath = "");
    AndroidHost(const std::string& dataDir, const std::string& packageName,
                const std::string& onlineParamsPath = "");

    const std::string& DeviceDir() const;
    /// How many times the game moved its task to the back.
    int MoveToBackCount() const;
    /// Runs on each moveTaskToBack, e.g. to minimise the window.
    void SetOnMoveToBack(std::function<void()> handler);

  private:
    struct State;
    std::shared_ptr<State> mState;  // shared with the device's objects, which may outlive the host
};

}  // namespace platform
