#pragma once

#include "tavro/data/file_layer.hpp"

#include <tavro_format/project_meta.hpp>
#include <tavro_platform/async/cancellation.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The zip side of backups, run on the backup worker: no database, no loop.
namespace tavro::data::backup_archive {

// Whether a project file goes into backups and comes back out of them: the
// folder's local state (its lock, its write record) and the temporaries of
// interrupted writes belong to the device that made them.
bool belongsInBackup(const std::string& path);

// Whether an archive can name the file: libzip takes a name holding a
// control character other than a tab or a line break for one in another
// encoding than UTF-8, and refuses it (names that are not UTF-8 never reach
// a backup: the folder's listing leaves them out).
bool archiveCanName(std::string_view path);

// Called on the worker thread with the share done, 0 to 1.
using Progress = std::function<void(double)>;

// A project's file and its name in the archive.
struct Entry {
  std::string name;
  std::string root;  // the project's folder
  std::string path;  // the file's path beneath it
};

// Writes the manifest first, then the entries, every one a -rw-r--r--
// regular file, to a temporary file beside target, flushes it to disk and
// returns its path; target is not touched. Each file is opened as the
// project folder's reads open it, when its turn comes: a link, a pipe or a
// device found in its place fails the write with the folder's own
// exception naming it (SymbolicLinkException, NotAFileException) and
// leaves no archive; a write the disk refuses fails with a system_error of
// its error number.
std::string writeBeside(const std::string& target, const std::string& manifest, const std::vector<Entry>& entries,
                        const platform::CancellationToken& cancel, const Progress& progress,
                        FileLayer& files = systemFiles());

// Moves an archive that writeBeside wrote over target and flushes the
// folder; a move that fails removes the written archive.
void place(const std::string& written, const std::string& target);

// Removes an archive that writeBeside wrote and that is not to be placed.
void discard(const std::string& written);

// writeBeside, then place.
void write(const std::string& target, const std::string& manifest, const std::vector<Entry>& entries,
           const platform::CancellationToken& cancel, const Progress& progress, FileLayer& files = systemFiles());

// What an archive may hold before it is refused as unreadable.
struct Bounds {
  std::uint64_t totalBytes = std::uint64_t{8} << 30;
  std::uint64_t entries = 500'000;
  // Larger entries may expand at most this many times their stored size.
  std::uint64_t ratioFloorBytes = std::uint64_t{1} << 20;
  std::uint64_t ratio = 200;
  // All entries together may expand at most this many times the archive's
  // size (beyond ratioFloorBytes), however small each one is.
  std::uint64_t totalRatio = 100;
  // The free space to stage into; none asks the staging folder's disk.
  std::optional<std::uint64_t> freeBytes;
};

struct ExtractedProject {
  std::string folder;  // a staging folder holding the group's files
  format::ProjectMeta meta;
};

struct Extraction {
  std::vector<ExtractedProject> projects;
  // Set when a group could not be restored; the groups before it were.
  std::string failure;
};

// Checks every entry of the archive, then writes each project group into a
// new staging folder under stagingRoot, streaming entry by entry, with the
// folder's record of its own writes holding the hash of every file it
// tracks, hashed as the file is written (ProjectFolder's own form). Throws
// BackupException (with the unreadable-backup message) before writing
// anything for an unreadable, hostile or oversized archive, and before
// writing anything when the staging folder's disk lacks the space for all of
// it (with a message saying so); leaves out the files that do not belong in
// a backup; on cancellation
// or any other error removes what it wrote and rethrows.
Extraction extract(const std::string& archivePath, const std::string& fileName, const std::string& stagingRoot,
                   const Bounds& bounds, const platform::CancellationToken& cancel, const Progress& progress);

// "Couldn't read this backup: <file name>".
std::string unreadable(const std::string& fileName);

// "There isn't enough free space to restore <file name>: it needs <n> MB."
std::string tooLittleSpace(const std::string& fileName, std::uint64_t bytes);

}  // namespace tavro::data::backup_archive
