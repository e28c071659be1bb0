/*
 * Reads, replaces and deletes whole files through POSIX calls and std::filesystem, turning errors
 * into log lines and return values. A write goes to a uniquely named temporary file first and
 * reaches its real name by a rename. The process id in that name later lets RemoveStaleTempFiles
 * tell abandoned files from those still being written. The data folder path is one process-wide
 * string.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine::files {
namespace fs = std::filesystem;

namespace {

std::string& DataPathStorage() {
    static std::string path = ".";
    return path;
}

// Writes all bytes to a new file and syncs it, so the rename that follows publishes whole data.
// Returns 0 or the errno of the first failure.
int WriteNew(const std::string& path, std::string_view bytes) {
    // O_EXCL makes the open fail if the name is taken, so an existing file is not overwritten
    // here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = 0;
    // One write may accept only part of the data: if 4096 of 10000 bytes go through, the next call
    // starts at 4096 with 5904 left. An interrupted call is repeated.
    for (size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed on failure too, but a close error is reported only if nothing
    // failed earlier.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (fs::is_directory(path, ec)) return true;
    Log::Error("files: cannot create folder " + path + (ec ? ": " + ec.message() : ""));
    return false;
}

std::string TempPath(const std::string& path) {
    // Atomic, so threads writing the same path at once get different names, such as save.tmp-41-1
    // and save.tmp-41-2 in process 41.
    static std::atomic<uint64_t> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

int RemoveStaleTempFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Searches from the end, because the target's own name may contain the same mark.
        const size_t mark = name.rfind(".tmp-");
        if (mark == std::string::npos || !it->is_regular_file(ec)) continue;
        // ".tmp-<pid>-<counter>": a file of a running process may still be on its way.
        const std::string_view rest = std::string_view(name).substr(mark + 5);
        const size_t dash = rest.find('-');
        long pid = 0;
        const auto [end_, err] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        // The number must end exactly at the dash: "41-3" gives pid 41 with both at offset 2,
        // while "41x-3" stops early and the file is kept.
        if (err != std::errc() || dash == std::string_view::npos || end_ != rest.data() + dash ||
            pid <= 0)
            continue;
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it is gone;
        // a permission error means it exists, so its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) ++removed;
    }
    return removed;
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    const std::string temp = TempPath(path);
    if (const int error = WriteNew(temp, bytes); error != 0) {
        Log::Error("files: cannot write " + path + ": " + std::strerror(error));
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    // Source and target share a folder and so normally a file system, which rename needs to swap
    // them in one step.
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("files: cannot replace " + path + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> ReadFile(const std::string& path) {
    // A missing file gives nullopt without a log line, so callers can probe for optional files.
    if (!IsFile(path)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("files: cannot open " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        // Reads until end of file instead of trusting a size taken beforehand; a failure discards
        // what was collected.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            Log::Error("files: cannot read " + path + ": " + std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DeleteFile(const std::string& path) {
    std::error_code ec;
    // Does not follow links, so a link to a folder is removed as a link and the folder stays.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::directory) {
        Log::Error("files: not deleting folder " + path);
        return false;
    }
    // remove returns false without an error when the file vanished after the status check; that
    // still counts as deleted.
    if (fs::remove(path, ec) || !ec) return true;
    Log::Error("files: cannot delete " + path + ": " + ec.message());
    return false;
}

void SetDataPath(std::string path) { DataPathStorage() = std::move(path); }

const std::string& DataPath() { return DataPathStorage(); }

}  // namespace engine::files
