// The emulated device's files, read as the game reads them through the Java bridge: the online
// parameters (a JSON object, name -> text) and the installed packages (one name a line).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/utils.h"
#include "fuzz_targets.h"
#include "platform/android_host.h"
#include "platform/device.h"
#include "platform/emulated_analytics.h"
#include "platform/java_bridge.h"

namespace {

namespace fs = std::filesystem;

// One emulated device for the whole run, in a data folder of its own (in memory where the system
// has one: thousands of small writes a second), removed at exit.
fs::path DataDir() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("volley_fuzz_device_" + std::to_string(getpid()));
}

struct Device {
    fs::path dataDir = DataDir();
    platform::AndroidHost* host = nullptr;
    Device() {
        platform::SetDeviceKind(platform::DeviceKind::Android);
        auto created =
            platform::AndroidHost::CreateEmulatedDevice(dataDir.string(), "com.fuzz.volley");
        host = created.get();
        platform::InstallJavaHost(std::move(created));
    }
    ~Device() {
        platform::InstallJavaHost(nullptr);
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
    }
    void Write(const char* name, std::string_view data) const {
        std::ofstream(fs::path(host->DeviceDir()) / name, std::ios::binary | std::ios::trunc)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
};

// The names a line-per-name file holds: blanks around a name dropped, blank lines skipped.
std::vector<std::string> PackageNames(std::string_view data) {
    std::vector<std::string> names;
    constexpr std::string_view blanks = " \t\r\n\f\v";
    while (!data.empty()) {
        const size_t end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
        const size_t first = line.find_first_not_of(blanks);
        if (first == std::string_view::npos) continue;
        names.emplace_back(line.substr(first, line.find_last_not_of(blanks) - first + 1));
    }
    return names;
}

}  // namespace

std::string fuzz::DeviceFiles(std::string_view data) {
    static Device device;
    device.Write(platform::AndroidHost::kOnlineParamsFile, data);
    device.Write(platform::AndroidHost::kInstalledPackagesFile, data);

    const nlohmann::json params = nlohmann::json::parse(data.begin(), data.end(), nullptr, false);
    auto agent = platform::JavaClass(platform::kOnlineConfigClass)
                     .CallStatic<platform::JavaObject>("getInstance");
    agent.Call("updateOnlineConfig",
               platform::CurrentActivity());  // values are handed out from then on
    for (const char* key : {"ad_provider", "ad_opts", ""}) {
        std::string want;
        if (params.is_object() && params.contains(key) && params[key].is_string())
            want = params[key].get<std::string>();
        const std::string got =
            agent.Call<std::string>("getConfigParams", platform::CurrentActivity(), key);
        if (got != want) return std::string("online parameter ") + key + " read as " + got;
    }

    if (Utils::GetAllPackages() != PackageNames(data)) return "installed packages read otherwise";
    return {};
}
