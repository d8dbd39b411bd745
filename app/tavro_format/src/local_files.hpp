#pragma once

#include "tavro_format/bytes.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The blocking file operations behind LocalFsBackend, on absolute paths.
// They touch nothing but the disk and their arguments, so they can run on a
// worker thread. Failures throw std::system_error naming the path.
namespace tavro::format::local_files {

// The file's bytes, or nothing when it does not exist.
std::optional<Bytes> read(const std::string& absolute);

// Makes the target's folders, then writes and fsyncs the staged file; on
// failure the staged file may stay behind.
void writeStaged(const std::string& target, const std::string& staged, const Bytes& bytes);

// Renames the staged file over the target and fsyncs the folder.
void replace(const std::string& staged, const std::string& target);

bool isRegularFile(const std::string& absolute);

// Every regular file under start (inside root), as paths relative to root,
// staged files left out.
std::vector<std::string> listFiles(const std::string& root, const std::string& start);

// The staged files directly in the folder at absolute, as paths under the
// relative folder.
std::vector<std::string> listStaged(const std::string& absolute, const std::string& folder);

// Deletes the staged files (in the form stagedPathFor gives) directly inside
// folder, a path relative to root, that were last changed at least
// minimumAge ago. Symbolic links are not followed, to the folder or to a
// file. The files are harmless, so whatever cannot be opened or deleted is
// left as it is rather than failing the caller.
void removeLeftoverStaged(const std::string& root, const std::string& folder, std::chrono::seconds minimumAge);

// Deletes the file; a missing one is no error.
void remove(const std::string& absolute);

}  // namespace tavro::format::local_files
