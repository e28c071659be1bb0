#pragma once
// Writes downloaded bodies to their files on a thread of its own, in the order given, so a busy
// disk (a journal commit, a sync, writeback throttling) never stalls the frame that received the
// bytes (where there are threads: see engine/threads.h). A body goes to a temporary file and is
// renamed over its target only once it is whole.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

/// One body on its way to a file. The main thread reads the flags; only the writer touches the
/// file itself.
struct BodyFile {
    BodyFile(std::string tempPath, std::string targetPath)
        : temp(std::move(tempPath)), target(std::move(targetPath)) {}
    const std::string temp;
    const std::string target;
    std::atomic<size_t> queued{0};  // bytes handed over and not written yet
    std::atomic<bool> failed{false};
    std::atomic<bool> done{false};  // placed or discarded; read error only after this
    std::string error;              // why it failed
    /// Run on the whole body before it is placed; a non-empty answer keeps it out.
    std::function<std::string(std::string_view)> check;
    std::string refused;  // what check answered; read only after done

    int fd = -1;  // writer thread only
};

class BodyFileWriter {
  public:
    BodyFileWriter();
    /// Finishes every job handed over (files are placed or discarded), then stops.
    ~BodyFileWriter();
    BodyFileWriter(const BodyFileWriter&) = delete;
    BodyFileWriter& operator=(const BodyFileWriter&) = delete;

    /// Creates the temporary file.
    void Open(std::shared_ptr<BodyFile> file);
    void Write(std::shared_ptr<BodyFile> file, std::string bytes);
    /// Syncs the temporary file and renames it over the target; then done.
    void Place(std::shared_ptr<BodyFile> file);
    /// Closes and removes the temporary file, leaving the target as it was; then done.
    void Discard(std::shared_ptr<BodyFile> file);

  private:
    enum class Kind { Open, Write, Place, Discard };
    struct Job {
        Kind kind;
        std::shared_ptr<BodyFile> file;
        std::string bytes;
    };
    void Push(Job job);
    void Run();
    static void Do(Job& job);

    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Job> mJobs;
    bool mStop = false;
    std::thread mThread;  // last: starts once the rest exists
};

}  // namespace engine
