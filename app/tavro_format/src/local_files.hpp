#pragma once

#include "tavro_format/bytes.hpp"
#include "tavro_format/storage_backend.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The blocking file operations behind LocalFsBackend. Each takes the
// project's root and a path relative to it (no "..", no empty segments) and
// resolves that path beneath the root without following a symbolic link in
// any of its parts: a link met on the way fails the operation with a
// SymbolicLinkException, so nothing outside the root is read or written.
// They touch nothing but the disk and their arguments, so they can run on a
// worker thread. Other failures throw std::system_error naming the path.
namespace tavro::format::local_files {

// The file's bytes, or nothing when it does not exist. Anything but an
// ordinary file is refused without waiting on it (NotAFileException), and
// so is a file past maxProjectFileBytes (FileTooLargeException).
std::optional<Bytes> read(const std::string& root, const std::string& path);

// The SHA-256 and size of the file, read a chunk at a time; nothing when it
// does not exist. Refuses what read refuses but size: a file past the limit
// is not hashed at all (see FileDigest).
std::optional<FileDigest> digest(const std::string& root, const std::string& path);

// Makes the target's folders, then writes and fsyncs the staged file; a
// staged file that could not be written whole is removed before this throws.
void writeStaged(const std::string& root, const std::string& target, const std::string& staged, const Bytes& bytes);

// Renames the staged file over the target and fsyncs the folder.
void replace(const std::string& root, const std::string& staged, const std::string& target);

bool isRegularFile(const std::string& root, const std::string& path);

// Every regular file under the folder start, as paths relative to root,
// staged files and symbolic links left out.
std::vector<std::string> listFiles(const std::string& root, const std::string& start);

// The staged files directly in folder.
std::vector<std::string> listStaged(const std::string& root, const std::string& folder);

// Deletes the staged files (in the form stagedPathFor gives) directly inside
// folder that were last changed at least minimumAge ago. The files are
// harmless, so whatever cannot be reached or deleted is left as it is
// rather than failing the caller.
void removeLeftoverStaged(const std::string& root, const std::string& folder, std::chrono::seconds minimumAge);

// Opens the lock file at path for reading and writing, making it and its
// folders when missing; the caller owns the descriptor.
int openLockFile(const std::string& root, const std::string& path);

// Deletes the file (a link itself, never what it points to); a missing one
// is no error.
void remove(const std::string& root, const std::string& path);

}  // namespace tavro::format::local_files
