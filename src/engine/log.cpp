/*
 * Write takes a line, prints it to stderr and the open files under one mutex, then calls the sinks
 * with that mutex released. The functions share one static state holding the files, the sinks and
 * the stderr settings. Rotation runs inside Write and AddFile with the mutex already held, so it
 * must not lock again. LogCapture is a sink that adds itself when built and removes itself when
 * destroyed.
 */
#include "engine/log.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

// Copying a LogFile copies just the pointer; the stream stays open until Rotate or CloseFiles
// closes it.
struct LogFile {
    std::FILE* file = nullptr;
    std::string path;
    Log::Rotation rotation;  // maxBytes 0 unless the file is a regular one
    // Bytes in the file, kept by adding up what fprintf reports instead of asking the file system
    // at each line.
    long size = 0;
};

struct LogState {
    std::mutex mutex;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
    std::vector<LogFile> files;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

// Built on first use, so code that logs during static initialization finds it ready.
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

// Moves the full file aside and opens it again empty; on failure goes on with the old one.
void Rotate(LogFile& f) {
    // Closing writes the buffered lines out before the file gets its new name.
    std::fclose(f.file);
    std::error_code ignored;
    // Goes from the oldest down, so a file is moved on before its name is taken. With keep 2,
    // path.1 replaces path.2, then path becomes path.1. A missing file just makes its rename fail,
    // which is ignored.
    for (int i = f.rotation.keep; i >= 1; --i) {
        const std::string from = i == 1 ? f.path : f.path + "." + std::to_string(i - 1);
        std::filesystem::rename(from, f.path + "." + std::to_string(i), ignored);
    }
    // With keep 0 the loop does nothing, so removing the file is what makes path start empty.
    if (f.rotation.keep < 1) std::filesystem::remove(f.path, ignored);
    f.file = std::fopen(f.path.c_str(), "a");
    if (!f.file) f.file = std::fopen("/dev/null", "a");
    // If the rename failed, the old lines are still there, but counting from 0 puts off the next
    // attempt until another maxBytes have been written.
    f.size = 0;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* name = LevelName(level);
        // The text need not end in a null, so its length goes along as the precision, which printf
        // wants as an int.
        const int len = static_cast<int>(text.size());
        if (s.toStderr && level >= s.stderrLevel)
            std::fprintf(stderr, "%s %.*s\n", name, len, text.data());
        for (LogFile& f : s.files) {
            const int n = std::fprintf(f.file, "%s %.*s\n", name, len, text.data());
            // Info lines wait in the buffer (a ball lands hundreds of times a volley); what went
            // wrong is on disk at once.
            if (level >= LogLevel::Warning) std::fflush(f.file);
            // fprintf returns a negative number on failure, which must not shrink the count.
            if (n > 0) f.size += n;
            // Checked after the write, so a line is not split between files: with maxBytes 100, a
            // 10-byte line at size 95 takes the file to 105 and then it is moved aside.
            if (f.rotation.maxBytes > 0 && f.file && f.size >= long(f.rotation.maxBytes)) Rotate(f);
        }
        // The copy lets a sink add or remove sinks without disturbing the loop below; such a
        // change counts from the next line.
        if (!s.sinks.empty()) sinks = s.sinks;
    }
    // Sinks run outside the lock so they may log themselves.
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

bool AddFile(const std::string& path, Rotation rotation) {
    LogFile f{std::fopen(path.c_str(), "a"), path, rotation, 0};
    if (!f.file) return false;
    struct stat st {};
    // The file is opened for appending, so what it already holds counts towards the limit.
    if (::fstat(::fileno(f.file), &st) == 0 && S_ISREG(st.st_mode))
        f.size = static_cast<long>(st.st_size);
    else
        f.rotation.maxBytes = 0;
    std::lock_guard lock(State().mutex);
    // A file already over its size from an earlier run starts this one fresh.
    if (f.rotation.maxBytes > 0 && f.size >= long(f.rotation.maxBytes)) Rotate(f);
    State().files.push_back(f);
    return true;
}

void Flush() {
    std::lock_guard lock(State().mutex);
    for (LogFile& f : State().files) std::fflush(f.file);
}

void CloseFiles() {
    std::lock_guard lock(State().mutex);
    for (LogFile& f : State().files) std::fclose(f.file);
    // Write must not find the closed streams; later lines still go to stderr and the sinks.
    State().files.clear();
}

std::string Excerpt(std::string_view text, size_t keep) {
    // Counts characters, not bytes, so the cut never splits one.
    size_t end = 0;
    // With keep 2, the four bytes of "añb" stop the loop at b, offset 3, giving "añ" and "(4
    // bytes)". A text of exactly keep characters runs to its end and comes back whole.
    for (size_t chars = 0; end < text.size(); ++end) {
        // UTF-8 continuation bytes have 10 as their top bits and belong to the character before
        // them.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
        if (chars++ == keep) break;
    }
    if (end >= text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "\xE2\x80\xA6 (" + std::to_string(text.size()) +
           " bytes)";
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
    // Ids are not reused after RemoveSink, so an old id cannot remove a newer sink.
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
    // The sink holds this object's address, so the object must stay in place until its destructor
    // removes the sink.
    mId = Log::AddSink([this](LogLevel level, std::string_view text) {
        mLines.emplace_back(level, std::string(text));
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(mId); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& [level, line] : mLines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
