/*
 * Shows the AI workflows screen: a progress card while a workflow runs or after it has finished,
 * and a card with a Run button for each workflow. redraw() rebuilds them from the cubit's state on
 * each emission, and Run stays disabled until fetchReasons() has filled reasons_. run() asks for
 * confirmation, hands the job to the cubit, waits for it, and then fetches the reasons again. Both
 * coroutines test their copy of alive_ after a wait before they touch the screen. The free
 * functions sum up the same state for use outside the screen.
 */
#include "tavro/ui/plan/workflows_screen.hpp"

#include "tavro/ui/library/library_rows.hpp"
#include "tavro/ui/page_title_bar.hpp"
#include "tavro/ui/shared/confirm_dialog.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

namespace tavro::ui::plan {

using ai::AiWorkflow;
using platform::Task;
using platform::ui::keyed;

namespace {

constexpr const char* kWorkflowsIntro =
    "Longer jobs the AI does on its own, one request after another. Each result is accepted as it lands; undo any of "
    "them in History. You can keep working while one runs.";

// Used as an index into the reasons array, which has one slot per entry of kAiWorkflows, so the
// enumerator values must run from 0 without gaps.
std::size_t indexOf(AiWorkflow workflow) { return static_cast<std::size_t>(workflow); }

}  // namespace

// The names go into widget keys, as in workflows.voices.run. A value outside the enumerators gives
// an empty name.
std::string workflowName(AiWorkflow workflow) {
  switch (workflow) {
    case AiWorkflow::voices: return "voices";
    case AiWorkflow::draftScenes: return "draftScenes";
  }
  return "";
}

std::string workflowsSubtitle(const bloc::WorkflowState& state) {
  if (!state.running) return "Placeholder voices, draft all scenes";
  return std::string(ai::workflowTitle(*state.running)) + ": " + state.doing.value_or("working\u2026");
}

// Takes at most six lines from the log, last entry first. With eight entries, i runs from 0 to 5
// and reads log[7] down to log[2], then "… and 2 more" is added; with exactly six there is no such
// line. An empty log gives an empty list.
std::vector<std::string> shownLogLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < log.size() && i < 6; ++i) lines.push_back("\u2713 " + log[log.size() - 1 - i]);
  if (log.size() > 6) lines.push_back("\u2026 and " + std::to_string(log.size() - 6) + " more");
  return lines;
}

Gtk::Button* workflowsSummaryCard(const bloc::WorkflowState& state, std::function<void()> open) {
  return library::actionRow("plan.workflows", "media-playlist-repeat-symbolic", "AI workflows",
                            workflowsSubtitle(state), std::move(open));
}

WorkflowsScreen::WorkflowsScreen(bloc::WorkflowCubit& workflows, platform::ui::Router* router)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), workflows_(workflows), content_(Gtk::ORIENTATION_VERTICAL, 12) {
  keyed(this, "workflows.screen");
  pack_start(*pageTitleBar("AI workflows", router), Gtk::PACK_SHRINK);
  content_.set_margin_start(16);
  content_.set_margin_end(16);
  content_.set_margin_bottom(16);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(content_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  states_ = workflows_.stream().listen([this](const bloc::WorkflowState&) { redraw(); });
  redraw();
  show_all();
  // Asks in the background; until the answers are in, the cards drawn above have Run disabled and
  // give no reason.
  platform::detach(fetchReasons());
}

WorkflowsScreen::~WorkflowsScreen() { *alive_ = false; }

void WorkflowsScreen::redraw() {
  for (Gtk::Widget* child : content_.get_children()) content_.remove(*child);
  // Read from the cubit rather than passed in, as fetchReasons() also redraws when no new state
  // has been emitted.
  const bloc::WorkflowState& state = workflows_.state();
  content_.pack_start(*library::textLabel(kWorkflowsIntro, "muted"), Gtk::PACK_SHRINK);
  if (state.running || state.finished) content_.pack_start(*progressCard(state), Gtk::PACK_SHRINK);
  for (AiWorkflow workflow : ai::kAiWorkflows) content_.pack_start(*workflowCard(workflow, state), Gtk::PACK_SHRINK);
  content_.show_all();
}

Gtk::Widget* WorkflowsScreen::progressCard(const bloc::WorkflowState& state) {
  auto* card = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6), "workflows.progress");
  card->get_style_context()->add_class("card");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // A running workflow wins over an earlier finish, here and for the heading and the button below.
  if (state.running) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    row->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    auto* mark = Gtk::make_managed<Gtk::Image>();
    mark->set_from_icon_name(state.error ? "dialog-error-symbolic" : "emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON);
    mark->get_style_context()->add_class(state.error ? "red-accent" : "green");
    row->pack_start(*mark, Gtk::PACK_SHRINK);
  }
  const std::string heading =
      state.running ? std::string(ai::workflowTitle(*state.running)) : state.finished.value_or("");
  row->pack_start(*library::textLabel(heading, "card-title"), Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* button;
  if (state.running) {
    button = keyed(Gtk::make_managed<Gtk::Button>("Stop"), "workflows.stop");
    button->get_style_context()->add_class("destructive-text");
    // Once a stop is under way the button is disabled, so it cannot be asked for twice from here.
    button->set_sensitive(!state.stopping);
    button->signal_clicked().connect([this] { workflows_.stop(); });
  } else {
    button = keyed(Gtk::make_managed<Gtk::Button>("Clear"), "workflows.dismiss");
    button->signal_clicked().connect([this] { workflows_.dismiss(); });
  }
  button->get_style_context()->add_class("flat");
  row->pack_start(*button, Gtk::PACK_SHRINK);
  card->pack_start(*row, Gtk::PACK_SHRINK);
  if (state.doing) card->pack_start(*keyed(library::textLabel(*state.doing), "workflows.doing"), Gtk::PACK_SHRINK);
  if (state.error)
    card->pack_start(*keyed(library::textLabel(*state.error, "red-accent"), "workflows.error"), Gtk::PACK_SHRINK);
  for (const std::string& line : shownLogLines(state.log)) {
    card->pack_start(*library::textLabel(line, "muted"), Gtk::PACK_SHRINK);
  }
  return card;
}

Gtk::Widget* WorkflowsScreen::workflowCard(AiWorkflow workflow, const bloc::WorkflowState& state) {
  const std::string key = "workflows." + workflowName(workflow);
  auto* card = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12), key);
  card->get_style_context()->add_class("card");
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->pack_start(*library::textLabel(std::string(ai::workflowTitle(workflow)), "card-title"), Gtk::PACK_SHRINK);
  texts->pack_start(*library::textLabel(std::string(ai::workflowDescription(workflow))), Gtk::PACK_SHRINK);
  // Empty both when nothing speaks against the workflow and when the answers are not in yet. The
  // Run button tells the two apart by testing reasons_ itself.
  const std::optional<std::string> reason = reasons_ ? (*reasons_)[indexOf(workflow)] : std::nullopt;
  if (reason) texts->pack_start(*keyed(library::textLabel(*reason, "muted"), key + ".why"), Gtk::PACK_SHRINK);
  card->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  auto* run = keyed(Gtk::make_managed<Gtk::Button>("Run"), key + ".run");
  run->get_style_context()->add_class("tonal");
  run->set_valign(Gtk::ALIGN_CENTER);
  run->set_sensitive(!state.running && reasons_ && !reason);
  // The this-> is needed: the local button named run hides the method of that name.
  run->signal_clicked().connect([this, workflow] { platform::detach(this->run(workflow)); });
  card->pack_start(*run, Gtk::PACK_SHRINK);
  return card;
}

Task<void> WorkflowsScreen::fetchReasons() {
  std::shared_ptr<bool> alive = alive_;
  // The answers are gathered in a local array and stored whole, so a redraw between two questions
  // does not see a half-filled set.
  std::array<std::optional<std::string>, ai::kAiWorkflows.size()> found;
  for (AiWorkflow workflow : ai::kAiWorkflows) {
    Task<std::optional<std::string>> asking = workflows_.whyNot(workflow);
    found[indexOf(workflow)] = co_await asking;
    if (!*alive) co_return;
  }
  // reasons_ is not part of the cubit's state, so setting it causes no emission and the redraw
  // must be called here.
  reasons_ = found;
  redraw();
}

Task<void> WorkflowsScreen::run(AiWorkflow workflow) {
  std::shared_ptr<bool> alive = alive_;
  auto* parent = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!parent) co_return;
  const std::string title(ai::workflowTitle(workflow));
  std::string text = std::string(ai::workflowDescription(workflow)) +
                     "\n\nIt runs on its own and accepts each result as it lands, with no review. Every result is in "
                     "History, to undo. ";
  if (workflow != AiWorkflow::voices) text += "It can use a lot of credits. ";
  text += "Stop it any time.";
  Task<bool> confirming = confirmDialog(*parent, ConfirmOptions{.key = "workflows.confirm",
                                                                .title = "Run " + title + "?",
                                                                .text = text,
                                                                .confirmLabel = "Run",
                                                                .confirmKey = "workflows.confirm.run"});
  const bool yes = co_await confirming;
  // A refusal ends here with nothing started, and so does a screen closed while the dialog was
  // open.
  if (!yes || !*alive) co_return;
  Task<void> running = workflows_.run(workflow);
  co_await running;
  // The wait can be long and the screen may be gone by now; then just the refresh is skipped.
  if (!*alive) co_return;
  // The stored reasons date from before the run, and its results may have changed them.
  Task<void> fetching = fetchReasons();
  co_await fetching;
}

}  // namespace tavro::ui::plan
