/*
 * Answers two static Java calls, one scheduling a notification and one cancelling it, by editing a
 * JSON list on disk. Both read the whole list into a map keyed by index, change one entry and
 * write the whole list back. No list is held in memory between calls, so an edit made to the file
 * by hand counts from the next call on. An entry stays in the file after its due time until it is
 * replaced or cancelled.
 */
#include "platform/emulated_alarm_plugin.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;
using Alarms = std::map<int, Json>;  // by index, so the file stays sorted

// A missing file is no alarm; an unreadable one is reported and started over, since the plugin
// owns it and the next write puts it right.
Alarms ReadAlarms(const std::string& path) {
    Alarms alarms;
    std::ifstream in(path);
    if (!in) return alarms;
    // The third argument turns exceptions off, so malformed or empty text comes back as a
    // discarded value and is handled below with the non-array case.
    Json list = Json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        engine::Log::Warning("Alarm plugin: " + path + " is not a JSON array; starting over");
        return alarms;
    }
    for (Json& alarm : list) {
        if (!alarm.is_object() || !alarm.contains("index") || !alarm["index"].is_number_integer()) {
            engine::Log::Warning("Alarm plugin: dropped an entry without an index: " +
                                 alarm.dump());
            continue;
        }
        // Read the index before the entry is moved from. If two entries share an index, the later
        // one in the file wins.
        const int index = alarm["index"].get<int>();
        alarms[index] = std::move(alarm);
    }
    return alarms;
}

// Written whole to a temporary file beside it and renamed over it, so a crash mid-write never
// leaves half a list behind.
bool WriteAlarms(const std::string& path, const Alarms& alarms) {
    Json list = Json::array();
    for (const auto& [index, alarm] : alarms) list.push_back(alarm);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << list.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        // Close before testing the stream: buffered text may reach the disk only now, and a
        // failure here must stop the rename from replacing the good file.
        out.close();
        if (!out) {
            engine::Log::Error("Alarm plugin: cannot write " + temp);
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) {
        engine::Log::Error("Alarm plugin: cannot replace " + path + ": " + error.message());
        std::filesystem::remove(temp, error);
        return false;
    }
    return true;
}

// Scheduling an index again replaces its pending notification.
void Schedule(const std::string& path, Json alarm) {
    // Both numbers are copied out first because the entry is moved into the map before the log
    // line needs them. The caller must have set both as integers.
    const int index = alarm["index"].get<int>();
    const long long seconds = alarm["seconds"].get<long long>();
    Alarms alarms = ReadAlarms(path);
    alarms[index] = std::move(alarm);
    if (WriteAlarms(path, alarms))
        engine::Log::Info("Alarm plugin: notification " + std::to_string(index) + " due in " +
                          std::to_string(seconds) + " s");
}

long long SystemUnixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void AddEmulatedAlarmPlugin(JavaHost& host, const std::string& path, UnixClock now) {
    if (!now) now = SystemUnixTime;
    auto plugin = std::make_shared<EmulatedObject>(kAlarmPluginClass);
    // The constructor hands out this one shared object each time, so handles from separate
    // constructions are the same instance.
    host.RegisterStaticMethod(kAlarmPluginClass, kJavaConstructor,
                              [plugin] { return JavaRef(plugin); });
    host.RegisterStaticMethod(kAlarmPluginClass, "startAlarm",
                              [path, now](int index, std::string ticker, std::string title,
                                          std::string content, int seconds) {
                                  // The JSON type keeps insertion order, so these assignments fix
                                  // the order of the keys in the file.
                                  Json alarm;
                                  alarm["index"] = index;
                                  alarm["ticker"] = std::move(ticker);
                                  alarm["title"] = std::move(title);
                                  alarm["content"] = std::move(content);
                                  alarm["seconds"] = seconds;
                                  // The sum is made in long long: at Unix time 1700000000, a delay
                                  // of 86400 gives 1700086400.
                                  alarm["due"] = now() + seconds;
                                  Schedule(path, std::move(alarm));
                              });
    host.RegisterStaticMethod(kAlarmPluginClass, "cleanAlarm", [path](int index) {
        Alarms alarms = ReadAlarms(path);
        if (alarms.erase(index) == 0) return;  // nothing pending: nothing to cancel
        if (WriteAlarms(path, alarms))
            engine::Log::Info("Alarm plugin: notification " + std::to_string(index) + " cancelled");
    });
}

}  // namespace platform
