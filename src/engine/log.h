#pragma once
// The debug log: plain text lines at three levels, to stderr, to files, and to sinks that tests
// read.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

/// A file that is moved aside at a size, as logrotate does: path becomes path.1, path.1 becomes
/// path.2 and so on, the oldest of keep is dropped, and path starts again empty.
struct Rotation {
    size_t maxBytes = 0;  // 0: never rotated
    int keep = 2;
};
/// Also append every line to this file (several files may be open at once). Only a regular file
/// is rotated; a pipe or a terminal is written as it is.
bool AddFile(const std::string& path, Rotation rotation = {});
/// Info lines reach the files when the buffer fills, at the next warning or error, at Flush and
/// at CloseFiles (and at a normal exit).
void Flush();
void CloseFiles();
void SetStderr(bool on);
/// Lines below this level are kept out of stderr (files and sinks still get every line).
void SetStderrLevel(LogLevel level);

/// Outside text (a body, a catalogue) for a log line: its first keep characters and, when there
/// is more, "… (N bytes)" with its whole length.
std::string Excerpt(std::string_view text, size_t keep = 200);

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
}  // namespace Log

/// Collects every log line while it lives; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return mLines; }
    void Clear() { mLines.clear(); }

  private:
    int mId;
    std::vector<std::pair<LogLevel, std::string>> mLines;
};

}  // namespace engine
