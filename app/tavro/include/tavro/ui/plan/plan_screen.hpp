#pragma once

#include "tavro/ui/plan/mind_map_actions.hpp"
#include "tavro/ui/plan/mind_map_panel.hpp"

#include "tavro/ui/write/project_title_button.hpp"

#include <tavro/bloc/plan/ai_starters.hpp>
#include <tavro/bloc/plan/mind_map_cubit.hpp>
#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/plan/steps_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/later_holders.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <memory>
#include <optional>

// The "/plan" tab: plan notes and the codex on the "Notes" segment, the
// mind map on the "Mind map" segment, or, for a project with no plan yet,
// three cards to start one. Notes and codex entries open in the Write tab.
// With the AI on, mind-map branches can be fleshed out; with voice on, notes
// can be dictated into and codex entries name their voices. The narrator row heads the characters.
//
// Keys: "plan.screen", "plan.heading", "plan.toggleView", "plan.segments",
// "plan.segment.notes", "plan.segment.map", "plan.empty", "plan.empty.notes",
// "plan.empty.map", "plan.empty.<kind>", "plan.notes", "note.<id>",
// "note.menu.<id>", "plan.add.<kind>", "codex.<id>", "codex.menu.<id>",
// "plan.startMap", "plan.newNote", "colour.sheet", "colour.<argb>",
// "colour.spread", "plan.workflows".
namespace tavro::bloc {
class WorkflowCubit;
}

namespace tavro::ui::plan {

struct PlanScreenLinks {
  bloc::PlanNotesCubit& notes;
  bloc::MindMapCubit& map;
  bloc::SettingsCubit& settings;
  bloc::EditorBloc& editor;
  data::ProjectSession& session;
  platform::ui::Messenger& messenger;
  std::function<void()> openWrite;
  std::function<void()> openHistory;
  write::ProjectTitleLinks title;
  bloc::StepsCubit& steps;
  // The story steps' page ("/steps"), which the summary card leads to.
  std::function<void()> openSteps;
  // The AI workflows and their page ("/workflows"); no card without them.
  bloc::WorkflowCubit* workflows = nullptr;
  std::function<void()> openWorkflows = {};
  // The AI, speech and dictation holders; each one missing leaves out its
  // controls. Without the AI holder and the database its change sets are
  // recorded in, the mind map shows no proposed ideas.
  bloc::LaterHolders later = {};
  data::AppDatabase* database = nullptr;
  // A character's voice screen, awaited until it closes; without it the
  // codex menu offers no "Voice…".
  std::function<platform::Task<void>(std::string entryId)> openCharacterVoice = {};
  // Fleshes out codex entries; none leaves "✨ Flesh out" out.
  bloc::AiStarters* starters = nullptr;
  // Where dictation makes its documents; none: notes are not dictated into.
  data::BinderRepository* binder = nullptr;
  // The narrator's voice screen, from the narrator row.
  std::function<void()> openNarratorVoice = {};
};

class PlanScreen : public Gtk::Box {
 public:
  explicit PlanScreen(PlanScreenLinks links);
  ~PlanScreen() override;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  enum class Area { none, empty, notes, map, startMap };

  Gtk::Widget* buildTopBar();
  void redraw();
  void showArea(Area area);
  // With the AI doing whole jobs, the card that leads to the story steps.
  void showStepsCard(bool empty);
  Gtk::Widget* buildEmptyPlan();
  Gtk::Widget* buildNotesList();
  Gtk::ListBoxRow* noteRow(const format::PlanNoteRef& note, std::size_t index, std::size_t count);
  Gtk::ListBoxRow* codexRow(const format::CodexEntry& entry, const std::optional<std::string>& narrator);
  void selectSegment(int segment);
  bool bubblesInUse() const;
  void openDocument(const std::string& docId);
  Gtk::Widget* narratedBy();
  bool aiOn() const;
  bool dictates() const;
  platform::Task<void> loadVoices();
  Gtk::Window* window();

  platform::Task<void> newNote();
  platform::Task<void> startMap();
  platform::Task<void> addCodexEntry(std::string kind, std::string label);
  platform::Task<void> noteMenu(std::string id, Gtk::Widget* anchor);
  platform::Task<void> codexMenu(std::string id, Gtk::Widget* anchor);
  platform::Task<void> pickCharacterColour(std::string id);

  PlanScreenLinks links_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  MindMapActions actions_;
  MindMapPanel panel_;
  int segment_ = 0;
  Area area_ = Area::none;
  int windowWidth_ = 0;
  Gtk::Label heading_;
  Gtk::Button toggleView_;
  Gtk::Box segments_;
  Gtk::ToggleButton notesSegment_;
  Gtk::ToggleButton mapSegment_;
  Gtk::Overlay layer_;
  Gtk::Box main_;
  Gtk::Box stepsSlot_;  // the story steps' summary card, when it shows
  Gtk::Button newNote_;
  Gtk::Widget* areaWidget_ = nullptr;
  bool settingSegments_ = false;
  platform::Subscription noteStates_;
  platform::Subscription mapStates_;
  platform::Subscription settingStates_;
  platform::Subscription projectChanges_;
  platform::Subscription stepStates_;
  platform::Subscription workflowStates_;
};

}  // namespace tavro::ui::plan
