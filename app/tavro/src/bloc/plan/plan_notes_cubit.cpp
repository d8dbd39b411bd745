#include "tavro/bloc/plan/plan_notes_cubit.hpp"

#include <tavro_format/errors.hpp>

#include <nlohmann/json.hpp>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

std::vector<format::CodexEntry> PlanNotesState::codexOf(const std::string& kind) const {
  std::vector<format::CodexEntry> entries;
  for (const auto& entry : codex) {
    if (entry.kind == kind) entries.push_back(entry);
  }
  return entries;
}

PlanNotesCubit::PlanNotesCubit(data::PlanRepository& plan, data::ProjectSession& session)
    : Cubit(PlanNotesState{}), plan_(plan), session_(session) {
  projects_ = session_.changes().listen([this](const std::optional<data::OpenProject>& project) {
    std::optional<std::string> id;
    if (project) id = project->id();
    if (id != loadedProjectId_) platform::detach(load());
  });
  planChanges_ = session_.planChanges().listen([this](const platform::Unit&) { platform::detach(load()); });
}

platform::Task<> PlanNotesCubit::close() {
  projects_.cancel();
  planChanges_.cancel();
  platform::Task<> closing = Cubit::close();
  co_await closing;
}

platform::Task<void> PlanNotesCubit::load() {
  const std::uint64_t mine = loads_.start();
  if (!session_.current()) {
    // Forgotten, so that opening the same project again loads it.
    loadedProjectId_.reset();
    emit(PlanNotesState{false, {}, {}, std::nullopt, std::nullopt});
    loads_.finished(mine);
    co_return;
  }
  loadedProjectId_ = session_.current()->id();
  PlanNotesState next{false, {}, {}, std::nullopt, std::nullopt};
  std::exception_ptr failure;
  try {
    platform::Task<std::vector<format::PlanNoteRef>> readingNotes = plan_.notes();
    next.notes = co_await readingNotes;
    platform::Task<format::ProjectFolder::CodexRead> readingCodex = plan_.codexSkipping();
    format::ProjectFolder::CodexRead codex = co_await readingCodex;
    next.codex = std::move(codex.entries);
    if (!codex.skipped.empty()) {
      std::string sentence = codex.skipped.size() == 1 ? "One codex entry could not be read and is left out: "
                                                       : std::to_string(codex.skipped.size()) +
                                                             " codex entries could not be read and are left out: ";
      // A few by name: a folder of thousands of damaged files still gives a short line.
      constexpr std::size_t kMostNamed = 3;
      for (std::size_t i = 0; i < codex.skipped.size() && i < kMostNamed; ++i) {
        sentence += (i ? "; " : "") + codex.skipped[i];
      }
      if (codex.skipped.size() > kMostNamed) {
        sentence += "; and " + std::to_string(codex.skipped.size() - kMostNamed) + " more";
      }
      next.skipped = sentence + ".";
    }
  } catch (const format::FormatException& unreadable) {
    next = PlanNotesState{false, {}, {}, std::string("A plan file is unreadable: ") + unreadable.what(), std::nullopt};
  } catch (const nlohmann::json::exception& unreadable) {
    next = PlanNotesState{false, {}, {}, std::string("A plan file is unreadable: ") + unreadable.what(), std::nullopt};
  } catch (...) {
    failure = std::current_exception();
  }
  if (!loads_.isLatest(mine)) {
    // A later load publishes; this one only waits for it.
    platform::Task<void> waiting = loads_.overtaken();
    co_await waiting;
    if (failure) std::rethrow_exception(failure);
    co_return;
  }
  if (!failure) emit(std::move(next));
  loads_.finished(mine);
  if (failure) std::rethrow_exception(failure);
}

platform::Task<void> PlanNotesCubit::thenLoad(platform::Task<void> change) {
  co_await change;
  platform::Task<void> loading = load();
  co_await loading;
}

platform::Task<std::string> PlanNotesCubit::createNote(std::string title) {
  platform::Task<std::string> creating = plan_.createNote(std::move(title));
  std::string id = co_await creating;
  platform::Task<void> loading = load();
  co_await loading;
  co_return id;
}

platform::Task<void> PlanNotesCubit::renameNote(std::string id, std::string title) {
  return thenLoad(plan_.renameNote(std::move(id), std::move(title)));
}

platform::Task<void> PlanNotesCubit::moveNote(std::string id, int offset) {
  return thenLoad(plan_.moveNote(std::move(id), offset));
}

platform::Task<void> PlanNotesCubit::setStyleReference(std::string id, bool on) {
  return thenLoad(plan_.setStyleReference(std::move(id), on));
}

platform::Task<void> PlanNotesCubit::deleteNote(std::string id) { return thenLoad(plan_.deleteNote(std::move(id))); }

platform::Task<std::string> PlanNotesCubit::createCodexEntry(std::string kind, std::string name) {
  platform::Task<std::string> creating = plan_.createCodexEntry(std::move(kind), std::move(name));
  std::string id = co_await creating;
  platform::Task<void> loading = load();
  co_await loading;
  co_return id;
}

platform::Task<void> PlanNotesCubit::renameCodexEntry(std::string id, std::string name) {
  return thenLoad(plan_.updateCodexEntry(std::move(id), [name = std::move(name)](const format::CodexEntry& entry) {
    format::CodexEntry renamed = entry;
    renamed.name = name;
    return renamed;
  }));
}

platform::Task<void> PlanNotesCubit::setCodexColor(std::string id, format::Argb argb) {
  return thenLoad(plan_.updateCodexEntry(std::move(id), [argb](const format::CodexEntry& entry) {
    format::CodexEntry coloured = entry;
    coloured.color = argb;
    return coloured;
  }));
}

platform::Task<void> PlanNotesCubit::deleteCodexEntry(std::string id) {
  return thenLoad(plan_.deleteCodexEntry(std::move(id)));
}

platform::Task<void> PlanNotesCubit::spreadCharacterColors() { return thenLoad(plan_.spreadCharacterColors()); }

}  // namespace tavro::bloc
