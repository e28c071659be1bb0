#include "platform/emulated_analytics.h"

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

std::string ReadParam(const std::string& paramsPath, const std::string& key) {
    std::ifstream in(paramsPath);
    if (!in) return {};
    nlohmann::json params = nlohmann::json::parse(in, nullptr, false);
    if (params.is_discarded() || !params.is_object()) {
        engine::Log::Warning("Online parameters: " + paramsPath + " is not a JSON object");
        return {};
    }
    auto it = params.find(key);
    return it != params.end() && it->is_string() ? it->get<std::string>() : std::string();
}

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
    host.RegisterStaticMethod(kGameAgentClass, "onEvent",
                              [](JavaObject /*context*/, std::string /*key*/, std::string /*value*/) {});
    host.RegisterStaticMethod(kGameAgentClass, "onEvent", [](JavaObject /*context*/, std::string /*key*/) {});
    for (const char* level : {"startLevel", "finishLevel", "failLevel"})
        host.RegisterStaticMethod(kGameAgentClass, level, [](std::string /*id*/) {});
    RecordStaticCalls(host, kGameAgentClass, path);

    auto agent = std::make_shared<EmulatedObject>(kOnlineConfigClass);
    agent->Method("updateOnlineConfig", [](JavaObject /*context*/) {})
        .Method("setDebugMode", [](bool /*on*/) {})
        .Method("getConfigParams", [paramsPath](JavaObject /*context*/, std::string key) {
            return ReadParam(paramsPath, key);
        });
    host.RegisterStaticMethod(kOnlineConfigClass, "getInstance", [agent] { return JavaRef(agent); });
}

}  // namespace platform
