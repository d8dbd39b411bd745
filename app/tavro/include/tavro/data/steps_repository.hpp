#pragma once

#include "tavro/data/plan_repository.hpp"
#include "tavro/data/project_session.hpp"
#include "tavro/data/story_steps.hpp"
#include "tavro/data/turn_queue.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

// The story steps' record of a project, "meta/steps.json": the plan notes
// recorded for the steps, the last run of each step with the fingerprint of
// its inputs, and the style choices. Every operation reads the file afresh;
// each update (read, change one key, write) runs alone per project, so two
// updates issued together both land. Keys it does not know stay as found.
namespace tavro::data {

class StepsRepository {
 public:
  static constexpr const char* kMetaName = "steps";

  StepsRepository(ProjectSession& session, PlanRepository& plan) : session_(session), plan_(plan) {}

  Task<StyleChoices> style();
  Task<std::optional<StepRun>> lastRun(StoryStep step);
  // The recorded note, else one titled as the step note, else one whose
  // title starts with it (ignoring case and surrounding spaces).
  Task<std::optional<format::PlanNoteRef>> note(StepNote note);
  // Its plain text, trimmed; empty without a note.
  Task<std::string> noteText(StepNote note);
  // The note's id, made when missing, and recorded.
  Task<std::string> ensureNote(StepNote note);
  // Writes the choices into the Style note and the record; its id.
  Task<std::string> saveStyle(StyleChoices choices);
  // The step ran now (the session's clock) with this input fingerprint.
  Task<void> recordRun(StoryStep step, std::string input);

 private:
  using Change = std::function<void(nlohmann::json& record)>;
  Task<nlohmann::json> read();
  Task<nlohmann::json> read(std::shared_ptr<format::ProjectFolder> folder);
  // Read, change and write with nothing else updating the record between,
  // in the project open when it was asked, though another opens meanwhile.
  Task<void> update(Change change);

  ProjectSession& session_;
  PlanRepository& plan_;
  std::map<std::string, TurnQueue> updates_;  // by project folder
};

}  // namespace tavro::data
