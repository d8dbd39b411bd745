#pragma once

#include "tavro/data/file_layer.hpp"
#include "tavro/data/journal_safety.hpp"

#include <tavro_platform/async/task.hpp>

#include <tavro_platform/async/worker.hpp>

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the journal of unsaved text goes when the database cannot take it
// (its disk is full): copies that survive a crash of the program while the
// disk stays full.
//
// - The reserve: a file in the support folder whose space is taken ahead of
//   need, written in place, so it needs no free space once made; it survives
//   a restart of the computer.
// - The crash copy: a file in a folder on another file system (the user's
//   runtime folder); it survives a crash of the program but not a restart.
//
// Every write says which of them took the text, and whether that was
// checked: a place that failed is never claimed.
namespace tavro::data {

using platform::Task;

class JournalRescue {
 public:
  struct Places {
    std::optional<std::string> reserveFile;               // in the support folder
    std::optional<std::string> crashCopyFolder;           // on another file system
    std::uint64_t reserveBytes = std::uint64_t{4} << 20;  // two halves of 2 MiB
  };
  struct Entry {
    std::string projectId;
    std::string docPath;
    std::string content;
    std::int64_t createdAt = 0;  // seconds since the epoch
  };

  explicit JournalRescue(Places places, FileLayer& files = systemFiles());
  ~JournalRescue();
  JournalRescue(const JournalRescue&) = delete;
  JournalRescue& operator=(const JournalRescue&) = delete;

  // Takes the reserve's space (as much as the disk gives) and reads what
  // the copies hold from an earlier run.
  Task<void> open();
  // Keeps the text for the document in every place that takes it; says how
  // safe it then is.
  Task<JournalSafety> keep(Entry entry);
  Task<std::optional<Entry>> find(std::string projectId, std::string docPath);
  // Forgets the document's text; the database's journal or file holds it.
  Task<void> drop(std::string projectId, std::string docPath);
  // Where the copies are kept, as made.
  const Places& places() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
  platform::Worker worker_{"journal-rescue"};
};

}  // namespace tavro::data
