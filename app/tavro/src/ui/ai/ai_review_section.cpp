/*
 * Builds the AI part of a change set review and keeps it in step with two sources: the state of
 * the AI request and the state of the review. The constructor makes the lasting widgets once, and
 * render() then redraws them from both states whenever either stream delivers. Clicks on Cancel,
 * Try again and the attempt chips go to the request holder, and what they change comes back
 * through its stream. The attempt chips are the exception to the lasting widgets, as they are
 * rebuilt on each redraw.
 */
#include "tavro/ui/ai/ai_review_section.hpp"

#include "tavro/ui/ai/ai_report_dialog.hpp"
#include "tavro/ui/ai/ai_texts.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

namespace tavro::ui {

using bloc::AiPhase;
using bloc::ReviewStatus;
using platform::ui::setKey;

namespace {

// The row becomes the button's child, so the button must still be empty: a GTK button holds one
// child at most.
Gtk::Box* labelledWithIcon(Gtk::Button& button, const char* icon, const char* text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(text), Gtk::PACK_SHRINK);
  button.add(*row);
  return row;
}

}  // namespace

// The review is read again on later stream events and on a click on Report, so it has to outlive
// this section.
AiReviewSection::AiReviewSection(AiReviewLinks links, bloc::ChangesetReviewCubit& review)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), links_(std::move(links)), review_(review) {
  auto* summary = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* sparkle = Gtk::make_managed<Gtk::Image>("starred-symbolic", Gtk::ICON_SIZE_MENU);
  sparkle->set_margin_end(6);
  summary->pack_start(*sparkle, Gtk::PACK_SHRINK);
  setKey(credits_, "changeset.credits");
  credits_.get_style_context()->add_class("small-muted");
  credits_.set_xalign(0);
  summary->pack_start(credits_, Gtk::PACK_SHRINK);
  pack_start(*summary, Gtk::PACK_SHRINK);

  // Keeps the show_all() below from revealing an empty row; renderAttempts() decides when it is
  // seen.
  attempts_.set_no_show_all(true);
  pack_start(attempts_, Gtk::PACK_SHRINK);

  setKey(progress_, "changeset.progress");
  progress_.get_style_context()->add_class("small-muted");
  setKey(cancelRun_, "changeset.cancelRun");
  cancelRun_.signal_clicked().connect([this] { links_.requests.cancel(); });
  running_.pack_start(spinner_, Gtk::PACK_SHRINK);
  running_.pack_start(progress_, Gtk::PACK_SHRINK);
  running_.pack_start(cancelRun_, Gtk::PACK_SHRINK);
  // The children are shown one by one here because the later show_all() passes over this box.
  // After that, set_visible(true) on the box alone brings up spinner, text and button together.
  running_.show_all_children();
  running_.set_no_show_all(true);
  pack_start(running_, Gtk::PACK_SHRINK);

  pack_start(errorBanner_, Gtk::PACK_SHRINK);

  setKey(skipped_, "changeset.skipped");
  skipped_.set_xalign(0);
  skipped_.set_line_wrap(true);
  skipped_.get_style_context()->add_class("banner");
  skipped_.get_style_context()->add_class("amber");
  skipped_.set_no_show_all(true);
  pack_start(skipped_, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  setKey(tryAgain_, "changeset.tryAgain");
  labelledWithIcon(tryAgain_, "view-refresh-symbolic", "Try again");
  tryAgain_.get_style_context()->add_class("outlined");
  tryAgain_.signal_clicked().connect([this] { links_.requests.tryAgain(); });
  setKey(report_, "changeset.report");
  labelledWithIcon(report_, "emblem-important-symbolic", "Report");
  report_.get_style_context()->add_class("outlined");
  report_.signal_clicked().connect([this] {
    // get_toplevel() gives back the outermost widget even when that is no window, hence the cast.
    // Without a window or a reporter the click does nothing.
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    if (!window || !links_.reporter) return;
    // The dialog runs as a detached task, so the click handler returns at once. The request
    // reported is the one of the change set under review at the moment of the click.
    platform::detach(
        showAiReportDialog(*window, links_.reporter(), links_.messenger, review_.state().changeset->request));
  });
  actions->pack_start(tryAgain_, Gtk::PACK_SHRINK);
  actions->pack_start(report_, Gtk::PACK_SHRINK);
  pack_start(*actions, Gtk::PACK_SHRINK);
  show_all();

  // Drawn once from the current states, so the section is right before either stream delivers
  // anything.
  render();
  requestStates_ = links_.requests.stream().listen([this](const bloc::AiRequestState&) { render(); });
  reviewStates_ = review_.stream().listen([this](const bloc::ChangesetReviewState&) { render(); });
}

AiReviewSection::~AiReviewSection() { *alive_ = false; }

// Reads both states afresh, whichever stream called. The review must hold a change set, as it is
// dereferenced unchecked.
void AiReviewSection::render() {
  const bloc::AiRequestState& request = links_.requests.state();
  const bloc::ChangesetReviewState& review = review_.state();
  const editor::Changeset& reviewed = *review.changeset;
  const bool running = request.phase == AiPhase::running;
  // An undone or failed review does not count as settled, so after an undo the attempts and Try
  // again can be used again, provided no request is running.
  const bool settled = review.status == ReviewStatus::applying || review.status == ReviewStatus::applied;
  const bool choosable = !running && !settled;

  credits_.set_text(creditsSummary(reviewed));
  renderAttempts(request, reviewed, choosable);

  running_.set_visible(running);
  progress_.set_text(request.progress.value_or("Working\u2026"));
  if (running) {
    spinner_.start();
  } else {
    spinner_.stop();
  }

  // The phase alone is not enough: a failed request without an error passes nullopt to the banner,
  // as one that has not failed does.
  const bool failed = request.phase == AiPhase::failed && request.error;
  errorBanner_.follow(failed ? request.error : std::nullopt, request.insufficientCredits);

  const editor::Changeset* selected = request.changeset();
  // The skipped parts belong to the attempt selected in the request, which can differ from the one
  // on screen. With "b" selected and "a" under review, the banner stays hidden.
  const bool ownSkips = !request.skipped.empty() && selected && selected->id == reviewed.id;
  skipped_.set_visible(ownSkips);
  if (ownSkips) skipped_.set_text(skippedText(request.skipped));

  tryAgain_.set_sensitive(choosable);
}

void AiReviewSection::renderAttempts(const bloc::AiRequestState& request, const editor::Changeset& reviewed,
                                     bool choosable) {
  // Makes toggle handlers return early while the row is rebuilt, so that redrawing does not select
  // an attempt.
  renderingAttempts_ = true;
  for (Gtk::Widget* child : attempts_.get_children()) attempts_.remove(*child), delete child;
  const bool several = request.changesets.size() > 1;
  attempts_.set_visible(several);
  if (several) {
    for (std::size_t i = 0; i < request.changesets.size(); ++i) {
      auto* chip = platform::ui::keyed(Gtk::make_managed<Gtk::ToggleButton>("Attempt " + std::to_string(i + 1)),
                                       "changeset.attempt." + std::to_string(i));
      chip->get_style_context()->add_class("chip");
      // The pressed chip follows the change set under review, not the request's own selection.
      chip->set_active(request.changesets[i].id == reviewed.id);
      chip->set_sensitive(choosable);
      chip->signal_toggled().connect([this, chip, index = static_cast<int>(i)] {
        if (renderingAttempts_) return;
        if (!chip->get_active()) {
          // The chosen attempt stays chosen until another is.
          renderingAttempts_ = true;
          // This emits toggled again, inside the handler; the flag makes that nested call return
          // at once.
          chip->set_active(true);
          renderingAttempts_ = false;
          return;
        }
        links_.requests.selectChangeset(index);
      });
      attempts_.pack_start(*chip, Gtk::PACK_SHRINK);
    }
    attempts_.show_all_children();
  }
  renderingAttempts_ = false;
}

}  // namespace tavro::ui
