#include "platform/emulated_analytics.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/log.h"

namespace platform {
namespace {

nlohmann::ordered_json ToJson(const JavaValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, JavaRef>) {
                if (!v) return nullptr;
                return v->ClassName();
            } else
                return v;
        },
        value);
}

}  // namespace

void RecordStaticCalls(JavaHost& host, const std::string& cls, const std::string& path) {
    host.ObserveStaticCalls(cls, [path](const std::string& cls, const std::string& method,
                                        const std::vector<JavaValue>& args) {
        nlohmann::ordered_json line;
        line["class"] = cls;
        line["method"] = method;
        line["args"] = nlohmann::ordered_json::array();
        for (const JavaValue& arg : args) line["args"].push_back(ToJson(arg));
        std::ofstream out(path, std::ios::app);
        // Replace bad UTF-8 rather than throw: a stray byte must not lose the whole line.
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        if (!out) engine::Log::Error("Analytics: cannot append to " + path);
    });
}

namespace {

// The service's parameters: the file is read again only when it has changed (time or size), so
// a designer's edit is seen at the next read without reading the file on every call. A file
// written within a second of its last read is read again, since a rewrite inside the same
// timestamp tick would not show in its time (git's "racy" rule).
struct OnlineParams {
    std::string path;
    bool updated = false;  // "updateOnlineConfig" was called: values are handed out from then on
    bool known = false;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type readAt;
    nlohmann::json values = nlohmann::json::object();

    void Refresh() {
        std::error_code error;
        auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::is_regular_file(status)) {
            if (known) values = nlohmann::json::object();
            known = false;
            return;
        }
        auto t = std::filesystem::last_write_time(path, error);
        auto n = std::filesystem::file_size(path, error);
        if (error) return;
        bool racy = readAt - time < std::chrono::seconds(1);
        if (known && t == time && n == size && !racy) return;
        known = true, time = t, size = n, readAt = std::filesystem::file_time_type::clock::now();
        std::ifstream in(path, std::ios::binary);
        nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            engine::Log::Warning("Online parameters: " + path + " is not a JSON object");
            parsed = nlohmann::json::object();
        }
        values = std::move(parsed);
    }

    // Java's null for a name the service does not have (or a value that is not text).
    JavaValue Get(const std::string& key) {
        if (!updated) return JavaRef{};
        Refresh();
        auto it = values.find(key);
        if (it == values.end() || !it->is_string()) return JavaRef{};
        return it->get<std::string>();
    }
};

}  // namespace

void AddEmulatedAnalytics(JavaHost& host, const std::string& path, const std::string& paramsPath) {
    host.RegisterStaticMethod(
        kAnalyticsClass, "onEvent",
        [](JavaObject /*context*/, std::string /*key*/, std::string /*value*/) {});
    RecordStaticCalls(host, kAnalyticsClass, path);

    auto nothing = [](JavaObject /*context*/) {};
    host.RegisterStaticMethod(kGameAgentClass, "init", nothing);
    host.RegisterStaticMethod(kGameAgentClass, "setDebugMode", [](bool /*on*/) {});
    host.RegisterStaticMethod(kGameAgentClass, "onResume", nothing);
    host.RegisterStaticMethod(kGameAgentClass, "onPause", nothing);
    host.RegisterStaticMethod(
        kGameAgentClass, "onEvent",
        [](JavaObject /*context*/, std::string /*key*/, std::string /*value*/) {});
    host.RegisterStaticMethod(kGameAgentClass, "onEvent",
                              [](JavaObject /*context*/, std::string /*key*/) {});
    for (const char* level : {"startLevel", "finishLevel", "failLevel"})
        host.RegisterStaticMethod(kGameAgentClass, level, [](std::string /*id*/) {});
    RecordStaticCalls(host, kGameAgentClass, path);

    auto params = std::make_shared<OnlineParams>();
    params->path = paramsPath;
    auto agent = std::make_shared<EmulatedObject>(kOnlineConfigClass);
    agent
        ->Method("updateOnlineConfig", [params](JavaObject /*context*/) { params->updated = true; })
        .Method("setDebugMode", [](bool /*on*/) {})
        .Method("getConfigParams",
                [params](JavaObject /*context*/, std::string key) { return params->Get(key); });
    host.RegisterStaticMethod(kOnlineConfigClass, "getInstance",
                              [agent] { return JavaRef(agent); });
}

}  // namespace platform
