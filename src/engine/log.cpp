#include "engine/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::vector<std::FILE*> files;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARN";
        case LogLevel::Error:
            return "ERROR";
    }
    return "INFO";
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* name = LevelName(level);
        const int len = static_cast<int>(text.size());
        if (s.toStderr && level >= s.stderrLevel)
            std::fprintf(stderr, "%s %.*s\n", name, len, text.data());
        for (std::FILE* f : s.files) {
            std::fprintf(f, "%s %.*s\n", name, len, text.data());
            std::fflush(f);
        }
        sinks = s.sinks;
    }
    // Sinks run outside the lock so they may log themselves.
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

bool AddFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    std::lock_guard lock(State().mutex);
    State().files.push_back(f);
    return true;
}

void CloseFiles() {
    std::lock_guard lock(State().mutex);
    for (std::FILE* f : State().files) std::fclose(f);
    State().files.clear();
}

void SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

void SetStderr(bool on) {
    std::lock_guard lock(State().mutex);
    State().toStderr = on;
}

int AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextSink++;
    State().sinks[id] = std::move(sink);
    return id;
}

void RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

}  // namespace Log

LogCapture::LogCapture() {
    mId = Log::AddSink([this](LogLevel level, std::string_view text) {
        mLines.emplace_back(level, std::string(text));
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(mId); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& [level, line] : mLines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
