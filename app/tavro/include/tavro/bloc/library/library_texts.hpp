#pragma once

#include "tavro/data/backup_service.hpp"

#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

// The texts the library screens show for times, sizes and project settings.
namespace tavro::bloc {

// "just now", "5 min ago", "3 h ago", "yesterday", "6 days ago", else the
// date of then ("5 Mar 2025"). A time in the future is "just now".
std::string openedAgo(std::chrono::system_clock::time_point then, std::chrono::system_clock::time_point now);

// "1023 bytes", "1 KB", "1024 KB", "1.0 MB".
std::string storageSize(std::int64_t bytes);

// "7 Mar 2026, 09:05": a moment in local time.
std::string snapshotTime(std::chrono::system_clock::time_point when);

// A sheet's headings from the lines the author typed: each trimmed, one
// colon at its end removed, trimmed again; empty lines dropped.
std::vector<std::string> sheetHeadings(const std::string& text);

// "New characters start empty" or "New places start with: Description, Role in the story".
std::string sheetSummary(const format::ProjectMeta* meta, const std::string& kind);

// What the author reads when a project opens with files whose names are not
// UTF-8 (as the project folder's listing shows them, escaped): which they
// are, at most three by name, and that snapshots leave them out.
std::string unlistedFilesNotice(const std::vector<std::string>& names);
// The same said of a backup, which leaves them out too, and of the files it
// leaves out for a control character in their names, which no archive takes.
std::string leftOutOfBackupNotice(const data::LeftOutFiles& files);

// What the author reads when a project opens with binder nodes left out as
// they name files outside the document folders, or with titles, synopses
// or keywords left out as longer than a node opens with: which, at most
// three of each by title (and file; control characters escaped); and,
// when no snapshot could keep the binder as it was read (notKept: why), that
// the binder is not changed until one can.
std::string nodesLeftOutNotice(const std::vector<format::BinderNodeLeftOut>& nodes,
                               std::exception_ptr notKept = nullptr);

// What the author reads when a project opens read-only as no snapshot could
// keep the files changed outside Tavro (notKept: why).
std::string outsideChangesNotKeptNotice(std::exception_ptr notKept);

// The local calendar date and time of a moment (for tests that build times).
std::tm localTime(std::chrono::system_clock::time_point when);

}  // namespace tavro::bloc
