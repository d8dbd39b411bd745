/*
 * Keeps a column of three bars, for the audiobook, a workflow and the AI request, and opens the
 * sheets and pages that a request leads to. The request, workflow and rendering streams and the
 * router all lead to redraw, which asks one function per bar what it should show now. On a change
 * of phase, onState also opens a sheet, the review or the answer, or goes to the writing page. The
 * openers are coroutines that set an open flag while they wait, and onState reads these flags so
 * that nothing opens twice.
 */
#include "tavro/ui/ai/ai_host.hpp"

#include "tavro/ui/ai/ai_answer_sheet.hpp"
#include "tavro/ui/ai/ai_texts.hpp"

#include <tavro/ai/ai_workflow.hpp>
#include <tavro_platform/ui/location.hpp>

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <nlohmann/json.hpp>

namespace tavro::ui {

using bloc::AiPhase;
using bloc::AiRequestState;
using platform::Task;

namespace {

// onState compares a notice with this text to decide whether the snack bar gets an Undo button, so
// a change of wording must be made at the sender too.
constexpr const char* kAcceptedNotice = "Suggestion accepted. Undo puts your words back.";

const char* requestPhaseName(AiPhase phase) {
  switch (phase) {
    case AiPhase::idle: return "idle";
    case AiPhase::composing: return "composing";
    case AiPhase::running: return "running";
    case AiPhase::proposal: return "proposal";
    case AiPhase::changeset: return "changeset";
    case AiPhase::answer: return "answer";
    case AiPhase::failed: return "failed";
  }
  return "idle";
}

// For code that resumes after a co_await. It is false both when the flag is gone and when the
// destructor has set it to false while someone still holds it. Test it before touching a member.
bool stillThere(const std::weak_ptr<bool>& alive) {
  const auto living = alive.lock();
  return living && *living;
}

}  // namespace

// last_ is read from the member links_, as the parameter has been moved from by then; links_ must
// therefore be declared before last_.
AiHost::AiHost(AiHostLinks links) : MaxWidthBin(kMaxWidth), links_(std::move(links)), last_(links_.requests.state()) {
  set_valign(Gtk::ALIGN_END);
  set_halign(Gtk::ALIGN_FILL);
  set_margin_start(kSideMargin);
  set_margin_end(kSideMargin);
  set_margin_bottom(kBottomMargin);
  // The two upper bars keep a gap under them, which goes with them.
  audiobookBar_.setGapBelow(8);
  workflowBar_.setGapBelow(8);
  column_.pack_start(audiobookBar_, Gtk::PACK_SHRINK);
  column_.pack_start(workflowBar_, Gtk::PACK_SHRINK);
  column_.pack_start(requestBar_, Gtk::PACK_SHRINK);
  add(column_);
  show_all();
  // With no bar showing (and none shrinking away) the layer is not there at
  // all, so it never stands between the author and the page.
  set_no_show_all(true);
  // child_revealed turns false when a bar has finished shrinking, so the layer goes after the
  // movement and does not cut it short.
  for (AiBar* bar : {&audiobookBar_, &workflowBar_, &requestBar_}) {
    bar->property_child_revealed().signal_changed().connect([this] { hideWhenEmpty(); });
  }

  requestStates_ = links_.requests.stream().listen([this](const AiRequestState& state) { onState(state); });
  workflowStates_ = links_.workflows.stream().listen([this](const bloc::WorkflowState&) { redraw(); });
  if (links_.audiobook) {
    audiobookStates_ =
        links_.audiobook->renderings().listen([this](const std::optional<AudiobookRendering>&) { redraw(); });
  }
  locationChanged_ = links_.router.signalLocationChanged().connect([this] { routeChanged(); });
  // The first drawing does not wait for a stream to deliver something.
  redraw();
}

// Suspended coroutines hold a weak pointer to the flag and learn from it that the members are
// gone. The route slot captures this, so it is disconnected by hand.
AiHost::~AiHost() {
  *alive_ = false;
  locationChanged_.disconnect();
}

// last_ is replaced before anything else runs, so a delivery caused by one of the calls below is
// compared with this state and not with the older one.
void AiHost::onState(const AiRequestState& state) {
  const AiRequestState previous = std::exchange(last_, state);
  if (state.notice && state.notice != previous.notice) {
    snack(*state.notice, *state.notice == kAcceptedNotice);
    links_.requests.noticeShown();
  }
  // A request of a project not open moves on unseen; what it came to
  // shows when its project is open again.
  if (state.away) {
    redraw();
    return;
  }
  // Typing in request 5 delivers composing again and again with the same number, and opens
  // nothing; going from a proposal of request 4 to composing request 5 opens the sheet.
  const bool newRequest = previous.phase == AiPhase::idle || previous.seq != state.seq;
  if (state.phase == AiPhase::composing && newRequest && !sheetOpen_) platform::detach(openSheet());
  // While the project was away, the step for its phase was skipped. A proposal that arrived then
  // has the same phase and number on return, yet must still be acted on.
  const bool cameBack = previous.away;
  if (state.phase == previous.phase && state.seq == previous.seq && !cameBack) {
    redraw();
    return;
  }
  switch (state.phase) {
    case AiPhase::changeset:
      if (reviewedInPlace(state)) break;
      // The review is already in front; another push would put a second one on top of it.
      if (reviewOpen_ && onPath("/changeset")) break;
      after([this] { platform::detach(openReview()); });
      break;
    case AiPhase::proposal: after([this] { toWrite(); }); break;
    case AiPhase::failed:
      // A failure before any attempt shows in the sheet; later ones show
      // where the attempts are.
      if (!sheetOpen_ && !reviewOpen_ && state.attempts.empty() && state.changesets.empty() && state.error) {
        platform::detach(openSheet());
      }
      break;
    case AiPhase::answer:
      if (!answerOpen_) after([this] { platform::detach(openAnswer()); });
      break;
    default: break;
  }
  redraw();
}

// Holds the action back until the request sheet has closed, when openSheet runs it. There is one
// slot, so a later action replaces an earlier one.
void AiHost::after(std::function<void()> action) {
  if (!sheetOpen_) {
    action();
  } else {
    pending_ = std::move(action);
  }
}

Task<void> AiHost::openSheet() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  const std::weak_ptr<bool> alive = alive_;
  // Remembered to tell, after the wait, whether another request has begun meanwhile.
  const long long openedFor = links_.requests.state().seq;
  sheetOpen_ = true;
  redraw();
  Task<void> shown = showAiRequestSheet(*parent, links_.sheet);
  co_await shown;
  if (!stillThere(alive)) co_return;
  sheetOpen_ = false;
  redraw();
  // The action is taken out of pending_ before it runs, so it runs once and may itself leave a new
  // one there.
  if (std::function<void()> action = std::exchange(pending_, nullptr)) action();
  // A request begun while the sheet was closing found it still open.
  const AiRequestState& now = links_.requests.state();
  // If the sheet opened for request 7 and request 8 began composing before sheetOpen_ was cleared,
  // onState opened nothing for 8; it gets its sheet here.
  if (now.phase == AiPhase::composing && now.seq != openedFor && !sheetOpen_) platform::detach(openSheet());
}

Task<void> AiHost::openReview() {
  const editor::Changeset* selected = links_.requests.state().changeset();
  if (!selected || links_.requests.state().applyingChangeset) co_return;
  // A copy, because the state that selected points into can change while the review is open.
  const editor::Changeset changeset = *selected;
  const std::weak_ptr<bool> alive = alive_;
  reviewOpen_ = true;
  redraw();
  links_.log.add("review opened", {{"items", changeset.items.size()}});
  Task<std::any> reviewing = links_.router.push("/changeset", changeset);
  const std::any closedWith = co_await reviewing;
  if (!stillThere(alive)) co_return;
  reviewOpen_ = false;
  redraw();
  // The pointer form of any_cast gives null when the page closed with no bool, which then counts
  // as not applied.
  const bool* applied = std::any_cast<bool>(&closedWith);
  const AiPhase phase = links_.requests.state().phase;
  links_.log.add("review closed", {{"phase", requestPhaseName(phase)}, {"applied", applied && *applied}});
  // Closed in any other way, the request is left as it is.
  if ((applied && *applied) || phase == AiPhase::failed) links_.requests.dismiss();
}

Task<void> AiHost::openAnswer() {
  Gtk::Window* parent = window();
  if (!parent) co_return;
  const std::weak_ptr<bool> alive = alive_;
  // The bars do not depend on this flag, so no redraw goes with it.
  answerOpen_ = true;
  Task<void> shown = showAiAnswerSheet(*parent, links_.requests);
  co_await shown;
  if (stillThere(alive)) answerOpen_ = false;
}

void AiHost::toWrite() {
  const AiRequestState& state = links_.requests.state();
  // Opening a document that is already open is skipped, and a request without a document only
  // changes the page.
  if (state.docId && links_.editor.openDocId() != state.docId) {
    links_.editor.add(bloc::EditorOpenRequested(*state.docId, false, std::nullopt, 0.0));
  }
  if (!onPath("/write")) links_.router.go("/write");
}

void AiHost::snack(const std::string& text, bool undo) {
  if (!window() || !links_.messenger.hasHost()) return;
  platform::ui::SnackBar bar(text);
  bar.key = "ai.snack";
  if (undo) {
    bar.actionLabel = "Undo";
    bar.actionKey = "ai.snack.undo";
    // Captures the editor and not this, since the snack bar belongs to the messenger and may
    // outlast this widget.
    bar.onAction = [editor = &links_.editor] { editor->undo(); };
  }
  links_.messenger.show(std::move(bar));
}

void AiHost::routeChanged() {
  // The bars depend on where the author is, which the router already tells.
  redraw();
}

bool AiHost::onPath(const std::string& path) const {
  return platform::ui::Location::parse(links_.router.location()).path == path;
}

// get_toplevel returns the topmost ancestor even when that is not a window, so the result is null
// until this widget sits in a real one.
Gtk::Window* AiHost::window() {
  auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
  return top && top->get_is_toplevel() ? top : nullptr;
}

// Hands each bar its current look, or nothing. The layer is shown at once when a bar has something
// to show, but hiding is left to hideWhenEmpty, which waits for bars still shrinking.
void AiHost::redraw() {
  audiobookBar_.show(audiobookBar());
  workflowBar_.show(workflowBar());
  requestBar_.show(requestBar());
  if (audiobookBar_.showing() || workflowBar_.showing() || requestBar_.showing()) {
    if (!get_visible()) show();
    return;
  }
  hideWhenEmpty();
}

void AiHost::hideWhenEmpty() {
  for (AiBar* bar : {&audiobookBar_, &workflowBar_, &requestBar_}) {
    if (bar->showing() || bar->get_child_revealed()) return;
  }
  if (get_visible()) hide();
}

// requestBarLook makes the choice from the request's state and from what is already open; this
// adds the widget keys and the actions of the two buttons.
std::optional<AiBarLook> AiHost::requestBar() {
  const std::optional<RequestBarLook> look =
      requestBarLook(links_.requests.state(), HostShows{sheetOpen_, reviewOpen_, onPath("/write")});
  if (!look) return std::nullopt;
  AiHost* self = this;
  switch (look->kind) {
    case RequestBarLook::Kind::running:
      return AiBarLook{"ai.running",
                       look->title,
                       look->detail,
                       true,
                       {"ai.running.show", "Show", [self] { platform::detach(self->openSheet()); }},
                       {"ai.running.cancel", "Cancel", [self] { self->links_.requests.cancel(); }}};
    case RequestBarLook::Kind::changesetReady:
      return AiBarLook{"ai.ready",
                       look->title,
                       look->detail,
                       false,
                       {"ai.ready.review", "Review", [self] { platform::detach(self->openReview()); }},
                       {"ai.ready.discard", "Discard", [self] { self->links_.requests.dismiss(); }}};
    case RequestBarLook::Kind::suggestionReady:
      return AiBarLook{"ai.ready",
                       look->title,
                       look->detail,
                       false,
                       {"ai.ready.review", "Show", [self] { self->toWrite(); }},
                       {"ai.ready.discard", "Discard", [self] { self->links_.requests.dismiss(); }}};
  }
  return std::nullopt;
}

// There is no bar on the workflow page itself, nor when nothing runs.
std::optional<AiBarLook> AiHost::workflowBar() {
  const bloc::WorkflowState& state = links_.workflows.state();
  if (!state.running || onPath("/workflows")) return std::nullopt;
  AiHost* self = this;
  return AiBarLook{
      "workflow.running",
      std::string(tavro::ai::workflowTitle(*state.running)),
      state.doing,
      true,
      {"workflow.running.show", "Show", [self] { platform::detach(self->links_.router.push("/workflows")); }},
      {"workflow.running.stop", "Stop", [self] { self->links_.workflows.stop(); }}};
}

std::optional<AiBarLook> AiHost::audiobookBar() {
  if (!links_.audiobook || onPath("/audiobook")) return std::nullopt;
  const std::optional<AudiobookRendering> rendering = links_.audiobook->rendering();
  if (!rendering) return std::nullopt;
  AiHost* self = this;
  return AiBarLook{
      "audiobook.running",
      "Audiobook",
      audiobookDetail(rendering->stage, rendering->done, rendering->total),
      true,
      {"audiobook.running.show", "Show", [self] { platform::detach(self->links_.router.push("/audiobook")); }},
      {"audiobook.running.stop", "Stop", [self] { self->links_.audiobook->stop(); }}};
}

}  // namespace tavro::ui
