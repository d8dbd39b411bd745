/*
 * Shows a bar while the shell's state holds a problem with the project, and hides it otherwise.
 * Each state the shell sends leads to a refresh, which works out the problem afresh from the
 * current state and fills in the labels, so nothing of an earlier problem lingers.
 */
#include "tavro/ui/shared/project_problem_bar.hpp"

#include <tavro/bloc/library/library_texts.hpp>
#include <tavro/data/read_only_backend.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/long_words.hpp>

namespace tavro::ui {

using platform::ui::keyed;

namespace {

// What the bar says, and whether it offers the button that opens another project.
struct Problem {
  std::string message;
  std::string advice;
  bool offerAnother = false;
};

// At most one problem is reported, the first that matches: a project that is read-only and also
// has outside changes not kept shows only the notice about those changes.
std::optional<Problem> problemOf(const bloc::AppShellState& shell) {
  if (shell.status == bloc::ShellStatus::failed && shell.error) {
    return Problem{*shell.error, "Its folder is left as it is. You can open another project.", true};
  }
  // Past this point the project is looked at only once the shell is ready; a failure that carries
  // no error text also ends here, with no bar.
  if (shell.status != bloc::ShellStatus::ready) return std::nullopt;
  if (shell.project && shell.project->outsideNotKept) {
    return Problem{bloc::outsideChangesNotKeptNotice(shell.project->outsideNotKept),
                   "Make room on the disk, then open the project again.", false};
  }
  if (shell.project && shell.project->readOnly) {
    return Problem{data::ProjectReadOnly::kNotice, "Changes made here are not saved.", false};
  }
  return std::nullopt;
}

}  // namespace

ProjectProblemBar::ProjectProblemBar(bloc::AppShellCubit& shell, std::function<void()> openAnother)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), shell_(shell) {
  keyed(this, "shell.problem");
  set_no_show_all(true);  // shown by its state alone, never by a parent's show_all
  get_style_context()->add_class("project-problem");
  set_margin_top(12);
  set_margin_bottom(12);
  set_margin_start(24);
  set_margin_end(24);
  keyed(&message_, "shell.problem.message");
  keyed(&advice_, "shell.problem.advice");
  keyed(&openAnother_, "shell.problem.openAnother");
  for (Gtk::Label* label : {&message_, &advice_}) {
    platform::ui::breakLongWords(*label);  // the project's title may have no place to break
    label->set_xalign(0);
    label->set_selectable(true);
  }
  message_.get_style_context()->add_class("step-title");
  advice_.get_style_context()->add_class("muted");
  openAnother_.set_label("Open another project");
  openAnother_.set_halign(Gtk::ALIGN_START);
  openAnother_.signal_clicked().connect([go = std::move(openAnother)] {
    if (go) go();
  });
  pack_start(message_, Gtk::PACK_SHRINK);
  pack_start(advice_, Gtk::PACK_SHRINK);
  pack_start(openAnother_, Gtk::PACK_SHRINK);
  shellStates_ = shell_.stream().listen([this](const bloc::AppShellState&) { refresh(); });
  // The state at construction is shown at once, without waiting for the next change.
  refresh();
}

void ProjectProblemBar::refresh() {
  const std::optional<Problem> problem = problemOf(shell_.state());
  if (!problem) {
    hide();
    return;
  }
  message_.set_text(problem->message);
  advice_.set_text(problem->advice);
  // The bar is kept out of show_all, which therefore never reaches its children: each has to be
  // shown by itself.
  message_.show();
  advice_.show();
  openAnother_.set_visible(problem->offerAnother);
  show();
}

}  // namespace tavro::ui
