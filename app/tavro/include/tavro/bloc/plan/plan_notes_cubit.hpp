#pragma once

#include "tavro/bloc/shared/latest_load.hpp"

#include <tavro/data/plan_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <optional>
#include <string>
#include <vector>

// The plan notes index and the codex of the open project, for every view
// that lists or changes them. It reloads when another project opens or the
// plan changes; of loads that overlap only the last started one publishes.
namespace tavro::bloc {

struct PlanNotesState {
  bool loading = true;
  std::vector<format::PlanNoteRef> notes;
  std::vector<format::CodexEntry> codex;  // by name, ignoring case
  std::optional<std::string> error;
  // Codex entries left out because their files could not be read, named.
  std::optional<std::string> skipped;

  std::vector<format::CodexEntry> codexOf(const std::string& kind) const;
  bool isEmpty() const { return notes.empty() && codex.empty(); }
  bool operator==(const PlanNotesState&) const = default;
};

class PlanNotesCubit : public platform::Cubit<PlanNotesState> {
 public:
  PlanNotesCubit(data::PlanRepository& plan, data::ProjectSession& session);

  // Ends once the newest state is published.
  platform::Task<void> load();

  // Each change ends after the reload that shows it.
  platform::Task<std::string> createNote(std::string title);
  platform::Task<void> renameNote(std::string id, std::string title);
  platform::Task<void> moveNote(std::string id, int offset);
  platform::Task<void> setStyleReference(std::string id, bool on);
  platform::Task<void> deleteNote(std::string id);
  platform::Task<std::string> createCodexEntry(std::string kind, std::string name);
  platform::Task<void> renameCodexEntry(std::string id, std::string name);
  platform::Task<void> setCodexColor(std::string id, format::Argb argb);
  platform::Task<void> deleteCodexEntry(std::string id);
  platform::Task<void> spreadCharacterColors();

  platform::Task<> close() override;

 private:
  platform::Task<void> thenLoad(platform::Task<void> change);

  data::PlanRepository& plan_;
  data::ProjectSession& session_;
  std::optional<std::string> loadedProjectId_;
  LatestLoad loads_;
  platform::Subscription projects_;
  platform::Subscription planChanges_;
};

}  // namespace tavro::bloc
