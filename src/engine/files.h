#pragma once
// File operations and the persistent data folder. Nothing here throws: failures are logged and
// reported through the return value.
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

/// Creates the folder and its parents; true when it exists afterwards (already there counts).
bool CreateFolder(const std::string& path);
/// Replaces the whole file with bytes. Writes a temp file in the same folder, syncs it and renames
/// it over the target, so a crash leaves either the old file or the new one, never half of one.
bool WriteFile(const std::string& path, std::string_view bytes);
/// The whole file; nullopt when it is missing, not a regular file, or cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
/// True for a regular file (following symlinks).
bool IsFile(const std::string& path);
/// Removes a file; true when it is gone afterwards (a missing file counts). Never removes folders.
bool DeleteFile(const std::string& path);

/// A fresh name beside path for writing it whole before the rename: path + ".tmp-" + this
/// process's id + "-" + a counter. Unique across the process, whoever writes.
std::string TempPath(const std::string& path);
/// Removes the temporary files in folder (named as TempPath names them) that a process which is
/// no longer running left behind, a crash in the middle of a write; returns how many.
int RemoveStaleTempFiles(const std::string& folder);

/// The folder for data that outlives a run; "." until the app sets it at start-up.
void SetDataPath(std::string path);
const std::string& DataPath();

}  // namespace engine::files
