/*
 * Carries out file work as jobs: the public calls each wrap a BodyFile in a Job, Push queues it,
 * and Run takes jobs off the front one at a time for Do. A body needs Open first, then its Writes,
 * then one Place or Discard. Outcomes come back through the shared BodyFile, whose atomics publish
 * progress and the text beside them.
 */
#include "engine/body_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/files.h"
#include "engine/threads.h"

namespace engine {
namespace {

void Fail(BodyFile& f, const std::string& what) {
    if (f.failed.load(std::memory_order_relaxed)) return;  // keep the first reason
    f.error = what + ": " + std::strerror(errno);
    // Stored after error and with release order, so a thread that loads the flag with acquire sees
    // the whole text.
    f.failed.store(true, std::memory_order_release);
}

void CloseAndRemove(BodyFile& f) {
    if (f.fd >= 0) {
        ::close(f.fd);
        f.fd = -1;
        ::unlink(f.temp.c_str());
    }
}

}  // namespace

BodyFileWriter::BodyFileWriter() {
    if constexpr (kHasThreads) mThread = std::thread([this] { Run(); });
}

BodyFileWriter::~BodyFileWriter() {
    if (!mThread.joinable()) return;
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_one();
    mThread.join();
}

void BodyFileWriter::Open(std::shared_ptr<BodyFile> file) {
    Push({Kind::Open, std::move(file), {}});
}

void BodyFileWriter::Write(std::shared_ptr<BodyFile> file, std::string bytes) {
    // Counted before the push, since Do may subtract the size at once and an unsigned count would
    // wrap below zero.
    file->queued.fetch_add(bytes.size(), std::memory_order_relaxed);
    Push({Kind::Write, std::move(file), std::move(bytes)});
}

void BodyFileWriter::Place(std::shared_ptr<BodyFile> file) {
    Push({Kind::Place, std::move(file), {}});
}

void BodyFileWriter::Discard(std::shared_ptr<BodyFile> file) {
    Push({Kind::Discard, std::move(file), {}});
}

void BodyFileWriter::Push(Job job) {
    // Without a thread of its own, each job is done as it is handed over.
    if (!mThread.joinable()) {
        Do(job);
        return;
    }
    {
        std::lock_guard lock(mMutex);
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

void BodyFileWriter::Run() {
    std::unique_lock lock(mMutex);
    while (true) {
        mWake.wait(lock, [this] { return mStop || !mJobs.empty(); });
        // mStop alone does not end the loop; queued jobs are drained first.
        if (mJobs.empty()) return;  // stopping, and every job is done
        Job job = std::move(mJobs.front());
        mJobs.pop_front();
        // Disk work runs unlocked, so a Push from another thread does not wait for it.
        lock.unlock();
        Do(job);
        lock.lock();
    }
}

void BodyFileWriter::Do(Job& job) {
    BodyFile& f = *job.file;
    switch (job.kind) {
        case Kind::Open:
            f.fd = ::open(f.temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (f.fd < 0) Fail(f, "cannot create " + f.temp);
            break;
        case Kind::Write:
            // A write may take only part: if 4 of 10 bytes go, the next call sends 6 from offset
            // 4. EINTR retries, and after a failure later Write jobs skip the loop.
            for (size_t done = 0; f.fd >= 0 && !f.failed && done < job.bytes.size();) {
                const ssize_t n = ::write(f.fd, job.bytes.data() + done, job.bytes.size() - done);
                if (n > 0)
                    done += static_cast<size_t>(n);
                else if (errno != EINTR)
                    Fail(f, "cannot write " + f.temp);
            }
            // Subtracted even when the bytes were not written, so queued still returns to zero
            // after a failure.
            f.queued.fetch_sub(job.bytes.size(), std::memory_order_relaxed);
            break;
        case Kind::Place:
            // Synced before the rename, so the name never points at data still in flight.
            if (f.fd >= 0 && !f.failed) {
                // Leaves -1 behind, so the CloseAndRemove below neither closes this descriptor
                // again nor unlinks.
                const int fd = std::exchange(f.fd, -1);
                if (::fsync(fd) != 0) Fail(f, "cannot sync " + f.temp);
                if (::close(fd) != 0) Fail(f, "cannot close " + f.temp);
                if (!f.failed && f.check) {
                    if (auto body = files::ReadFile(f.temp))
                        f.refused = f.check(*body);
                    else
                        Fail(f, "cannot read back " + f.temp);
                    if (!f.refused.empty()) ::unlink(f.temp.c_str());
                }
                if (!f.failed && f.refused.empty() &&
                    ::rename(f.temp.c_str(), f.target.c_str()) != 0)
                    Fail(f, "cannot put " + f.target + " in place");
                if (f.failed) ::unlink(f.temp.c_str());
            }
            // Has work only if an earlier write failed and the descriptor is still open.
            CloseAndRemove(f);
            f.done.store(true, std::memory_order_release);
            break;
        case Kind::Discard:
            CloseAndRemove(f);
            f.done.store(true, std::memory_order_release);
            break;
    }
}

}  // namespace engine
