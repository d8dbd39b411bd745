// Unsaved text found at an open that the document cannot take (too large,
// or not text): it is written to a file of the project's own, or, where
// that cannot be written (a full disk, a link in the way), held where it is
// until a later open can. Either way the author is told where it is.
#include "tavro/data/document_repository.hpp"

#include "tavro/data/read_only_backend.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <cerrno>
#include <filesystem>
#include <system_error>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

namespace {

constexpr const char* kSetAsideFolder = ".tavro/local/set-aside";

// The rescue's key for text it holds that could not be set aside: apart
// from the document's own, which the document's next journal replaces.
std::string heldRescueKey(const std::string& path) { return "set-aside/" + path; }

std::shared_ptr<const std::string> shared(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

// Why the file kept could not be written, as a clause.
std::string whyNotSetAside(std::exception_ptr failure, const std::string& kept) {
  try {
    std::rethrow_exception(failure);
  } catch (const ProjectReadOnly&) {
    return "another Tavro window writes the project, and this one only reads it";
  } catch (const format::SymbolicLinkException&) {
    return "the way to " + kept + " runs through a symbolic link, and Tavro follows no link inside a project folder";
  } catch (const std::system_error& error) {
    const int code = error.code().value();
    if (code == ENOSPC || code == EDQUOT) return "the disk is full";
    if (code == ENOTDIR) {
      return std::string("something other than a folder stands on the way to ") + kSetAsideFolder;
    }
    return std::string("the disk refused it (") + error.what() + ")";
  } catch (const std::exception& error) {
    return std::string("it could not be written (") + error.what() + ")";
  }
}

}  // namespace

Task<std::vector<DocumentRepository::Unsaved>> DocumentRepository::unsavedTexts(std::string project, std::string path) {
  std::vector<Unsaved> found;
  // What the rescue holds was refused by the database, so it is newer.
  Task<std::optional<std::string>> rescuing = rescued(project, path);
  std::optional<std::string> rescuedText = co_await rescuing;
  if (rescuedText) found.push_back({Unsaved::Place::rescue, shared(std::move(*rescuedText)), 0, std::nullopt});
  Query unsaved{{equals("project_id", project), equals("doc_path", path), equals("flushed", false)},
                OrderBy{"id", true},
                std::nullopt};
  Task<std::vector<JournalEntry>> selecting = database_.journalEntries().select(unsaved);
  std::vector<JournalEntry> entries = co_await selecting;
  for (JournalEntry& entry : entries) {
    found.push_back({Unsaved::Place::journal, shared(std::move(entry.content)), entry.id, std::move(entry.typedOn)});
  }
  if (rescue_) {
    Task<std::optional<JournalRescue::Entry>> finding = rescue_->find(project, heldRescueKey(path));
    std::optional<JournalRescue::Entry> held = co_await finding;
    if (held) found.push_back({Unsaved::Place::rescueHeld, shared(std::move(held->content)), 0, std::nullopt});
  }
  co_return found;
}

Task<std::string> DocumentRepository::keepUnopenable(Handle handle, Unsaved unsaved, std::string why) {
  const std::string project = handle.project;
  const std::string opening =
      "The unsaved text of \u201C" + platform::shownInSentence(handle.title) + "\u201D from the last session ";
  const std::int64_t now = toDbTime(session_.repository().clock().wallNow()).time_since_epoch().count();
  const std::string file = std::filesystem::path(handle.path).filename().string();
  std::string kept = std::string(kSetAsideFolder) + "/" + std::to_string(now) + "-" + file;
  std::exception_ptr failure;
  try {
    // A text set aside in the same second keeps its file.
    for (int next = 2;; ++next) {
      Task<bool> looking = handle.folder->backend().exists(kept);
      if (!co_await looking) break;
      kept = std::string(kSetAsideFolder) + "/" + std::to_string(now) + "-" + std::to_string(next) + "-" + file;
    }
    Task<void> writing = handle.folder->backend().write(kept, format::bytesOf(*unsaved.content));
    co_await writing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    try {
      Task<void> forgetting = forget(project, handle.path, unsaved);
      co_await forgetting;
    } catch (const std::exception&) {
      // The text is in its file: an entry the database would not drop goes
      // with the document's next journal write.
    }
    co_return opening + "was set aside: " + why + ". It is kept as " + kept +
        " in the project's folder, and the document opens as its file is.";
  }
  Task<std::string> holding = hold(project, handle.path, unsaved);
  const std::string where = co_await holding;
  co_return opening + "cannot be opened: " + why +
      ". Nor could it be set aside in the project's folder: " + whyNotSetAside(failure, kept) + ". It stays in " +
      where +
      ", whatever is saved, until an open of the document can set it aside, and the document opens as its file is.";
}

Task<void> DocumentRepository::forget(std::string project, std::string path, Unsaved unsaved) {
  switch (unsaved.place) {
    case Unsaved::Place::journal: {
      heldEntries_[{project, path}].erase(unsaved.row);
      Task<std::int64_t> removing = database_.journalEntries().remove({equals("id", unsaved.row)});
      co_await removing;
      co_return;
    }
    case Unsaved::Place::rescue: {
      Task<void> dropping = dropRescued(std::move(project), std::move(path));
      co_await dropping;
      co_return;
    }
    case Unsaved::Place::rescueHeld: {
      Task<void> dropping = rescue_->drop(std::move(project), heldRescueKey(path));
      co_await dropping;
      co_return;
    }
  }
}

Task<std::string> DocumentRepository::hold(std::string project, std::string path, Unsaved unsaved) {
  if (unsaved.place == Unsaved::Place::journal) {
    heldEntries_[{project, path}].insert(unsaved.row);
    co_return "Tavro's journal of unsaved text, " + database_.path();
  }
  JournalSafety safety = JournalSafety::journal;  // where it is, for text held before
  if (unsaved.place == Unsaved::Place::rescue) {
    const std::int64_t createdAt = toDbTime(session_.repository().clock().wallNow()).time_since_epoch().count();
    Task<JournalSafety> keeping =
        rescue_->keep(JournalRescue::Entry{project, heldRescueKey(path), *unsaved.content, createdAt});
    safety = co_await keeping;
    if (safety != JournalSafety::none) {
      Task<void> dropping = dropRescued(project, path);
      co_await dropping;
    }
  }
  const JournalRescue::Places& places = rescue_->places();
  if (places.reserveFile && safety != JournalSafety::crashCopy) {
    co_return "Tavro's reserve for unsaved text, " + *places.reserveFile;
  }
  co_return "Tavro's copy of unsaved text in " + places.crashCopyFolder.value_or("its runtime folder") +
      ", which a restart of the computer empties";
}

}  // namespace tavro::data
