/*
 * Draws a card with the original paragraph, the chosen attempt and the buttons that act on it.
 * Changes in the request holder and in the editor both lead to redraw(), which compares request
 * and document with those last drawn, then empties the card and fills it again through build() and
 * buttonRow(). A click can therefore end in the destruction of the very button clicked, so actions
 * on the holder are posted to the event loop and check the shared alive_ flag before they touch
 * the panel. proposalShowsFor() decides whether anything is built at all.
 */
#include "tavro/ui/write/ai_proposal_panel.hpp"

#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/line_wrap.hpp>
#include "tavro/ui/shared/sparkle.hpp"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <vector>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

// The share of the window's height the panel may take before it scrolls: in a window 800 high,
// 360.
constexpr double kLargestShare = 0.45;

// Surrounding white space as the comparison ignores it.
std::string stripped(const std::string& text) {
  // Only the ends are trimmed: " a b\n" gives "a b", with the inner space kept. Text of nothing
  // but white space gives an empty string, since there is no first character to cut from.
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

Gtk::Label* lookOf(Gtk::Label* label, const std::string& key, const char* styleClass) {
  keyed(label, key);
  label->set_xalign(0);
  label->set_selectable(false);
  // A null class leaves the label with its default look; panelButton() makes no such test and
  // needs a real class name.
  if (styleClass) label->get_style_context()->add_class(styleClass);
  return label;
}

Gtk::Label* wrappedLabel(const std::string& text, const std::string& key, const char* styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  return lookOf(label, key, styleClass);
}

// The paragraph and its proposal may be as long as a paragraph may be.
Gtk::Label* paragraphLabel(const std::string& text, const std::string& key, const char* styleClass) {
  return lookOf(Gtk::make_managed<platform::ui::ParagraphLabel>(text), key, styleClass);
}

Gtk::Button* panelButton(const std::string& label, const std::string& key, const char* styleClass, bool enabled) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(label), key);
  button->get_style_context()->add_class(styleClass);
  button->set_sensitive(enabled);
  return button;
}

}  // namespace

// The attempts must not be empty because build() dereferences the current attempt without a test.
// The request's docId is checked for a value first, since two empty optionals compare equal and a
// request without a document would otherwise match an editor with none open.
bool proposalShowsFor(const bloc::AiRequestState& request, const std::optional<std::string>& openDocId) {
  const bool phaseShows = request.phase == bloc::AiPhase::proposal || request.phase == bloc::AiPhase::running ||
                          request.phase == bloc::AiPhase::failed;
  return !request.away && request.kind != tavro::ai::RequestKind::projectWide && !request.attempts.empty() &&
         request.docId && request.docId == openDocId && phaseShows;
}

// True when the attempt differs from the paragraph at most in the white space around it. The panel
// then shows a short notice in place of the two texts and offers no accept button.
bool attemptIsSame(const bloc::AiRequestState& request) {
  const bloc::ParagraphAttempt* attempt = request.attempt();
  return attempt && stripped(attempt->text) == stripped(request.paraText);
}

// Names each offending text once, in the order first met: issues on "a", "b" and "a" again list a
// and b. The result is empty when there are no issues, and build() leaves the line out on that.
std::string writingRuleLine(const bloc::ParagraphAttempt& attempt) {
  std::vector<std::u16string> seen;
  std::string line;
  for (const auto& issue : attempt.issues) {
    if (std::find(seen.begin(), seen.end(), issue.text) != seen.end()) continue;
    seen.push_back(issue.text);
    line += (line.empty() ? "" : ", ") + std::string("\u201c") + platform::toUtf8(issue.text) + "\u201d";
  }
  return line.empty() ? line : "Breaks your writing rules: " + line;
}

AiProposalPanel::AiProposalPanel(bloc::AiRequestHolder& requests, bloc::EditorBloc& editor,
                                 std::function<void(Gtk::Window&)> openCredits)
    : requests_(requests), editor_(editor), openCredits_(std::move(openCredits)), card_(Gtk::ORIENTATION_VERTICAL, 8) {
  keyed(&card_, "ai.proposal");
  card_.get_style_context()->add_class("ai-proposal");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_propagate_natural_height(true);
  // Visibility belongs to redraw() alone; without this, a show_all() on a parent would reveal an
  // empty panel.
  set_no_show_all(true);
  add(card_);
  requestStates_ = requests_.requestStates().listen([this](const bloc::AiRequestState&) { redraw(); });
  // Another document opened hides the proposal; opening its own again shows it.
  editorStates_ = editor_.stream().listen([this](const bloc::EditorState&) { redraw(); });
  signal_size_allocate().connect([this](Gtk::Allocation&) { limitHeight(); });
  redraw();
}

// Posted clicks hold their own copy of this flag's pointer, so they can still read it after the
// panel is gone and then do nothing.
AiProposalPanel::~AiProposalPanel() { *alive_ = false; }

void AiProposalPanel::limitHeight() {
  const Gtk::Widget* window = get_toplevel();
  // get_toplevel() returns the topmost ancestor even when that is no window, as happens before the
  // panel is placed in one.
  if (!window || !window->get_is_toplevel()) return;
  const int limit = static_cast<int>(window->get_allocated_height() * kLargestShare);
  // This runs on every size allocation, so an unchanged limit must not be set again: each set asks
  // for a new layout, which would allocate again. A limit of 0 means the window has no size yet.
  if (limit > 0 && get_max_content_height() != limit) {
    set_max_content_height(limit);
    set_min_content_height(std::min(get_min_content_height(), limit));
  }
}

// Force skips the comparison with what was last drawn. An attempt chip needs this: clicking the
// one already chosen toggles the chip but may leave the request equal, and the chip would then
// stay unpressed.
void AiProposalPanel::redraw(bool force) {
  const bloc::AiRequestState& request = requests_.requestState();
  const std::optional<std::string>& docId = editor_.state().docId;
  // Typing changes the editor's state at every key; the panel stays as it is.
  if (!force && drawnFor_ && drawnFor_->first == request && drawnFor_->second == docId) return;
  drawnFor_.emplace(request, docId);
  const bool shows = proposalShowsFor(request, docId);
  // The children are managed, so removing them from the card also destroys them. No pointer to a
  // widget from an earlier build may be kept.
  for (Gtk::Widget* child : card_.get_children()) card_.remove(*child);
  if (shows) {
    build(request);
    // The limit is set before the panel appears, so a long proposal does not first open at its
    // full height.
    limitHeight();
    card_.show_all();
    show();
  } else {
    hide();
  }
}

void AiProposalPanel::build(const bloc::AiRequestState& request) {
  const bool running = request.phase == bloc::AiPhase::running;
  const bloc::ParagraphAttempt& attempt = *request.attempt();
  const bool same = attemptIsSame(request);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  header->pack_start(*makeSparkle(), Gtk::PACK_SHRINK);
  auto* title = keyed(Gtk::make_managed<Gtk::Label>("Suggestion \u00b7 " + request.text), "ai.proposal.title");
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_single_line_mode(true);
  title->set_xalign(0);
  title->get_style_context()->add_class("ai-proposal-header");
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  if (request.attempts.size() > 1) {
    // Brings the selection into range before it marks a chip: with 3 attempts, -1 gives 0 and 5
    // gives 2. The lower bound comes first, while the value is still signed.
    const std::size_t shown = std::min<std::size_t>(std::max(request.selected, 0), request.attempts.size() - 1);
    for (std::size_t i = 0; i < request.attempts.size(); ++i) {
      auto* chip =
          keyed(Gtk::make_managed<Gtk::ToggleButton>(std::to_string(i + 1)), "ai.attempt." + std::to_string(i));
      chip->get_style_context()->add_class("ai-attempt");
      // Set before the click handler is connected, because in GTK 3 changing a toggle button's
      // active state emits clicked, and drawing the panel would then select an attempt.
      chip->set_active(i == shown);
      chip->set_sensitive(!running);
      chip->set_tooltip_text("Attempt " + std::to_string(i + 1));
      chip->signal_clicked().connect([this, i] {
        // The panel is drawn again from the state the choice leads to.
        platform::postToLoop([this, alive = alive_, i] {
          // The flag is tested again for the redraw because selecting an attempt notifies
          // listeners, and one of them could remove the panel.
          if (*alive) requests_.selectAttempt(i);
          if (*alive) redraw(true);
        });
      });
      header->pack_start(*chip, Gtk::PACK_SHRINK);
    }
  }
  card_.pack_start(*header, Gtk::PACK_SHRINK);

  if (same) {
    card_.pack_start(
        *wrappedLabel("No change suggested: this paragraph already reads that way.", "ai.proposal.same", "muted"),
        Gtk::PACK_SHRINK);
  } else {
    card_.pack_start(*paragraphLabel(request.paraText, "ai.proposal.original", "ai-proposal-original"),
                     Gtk::PACK_SHRINK);
    card_.pack_start(*paragraphLabel(attempt.text, "ai.proposal.text", "ai-proposal-text"), Gtk::PACK_SHRINK);
  }
  if (attempt.cutShort) {
    card_.pack_start(*wrappedLabel(*attempt.cutShort, "ai.proposal.cutShort", "ai-lint"), Gtk::PACK_SHRINK);
  }
  if (const std::string rules = writingRuleLine(attempt); !rules.empty()) {
    card_.pack_start(*wrappedLabel(rules, "ai.lint", "ai-lint"), Gtk::PACK_SHRINK);
  }
  // The error goes below the attempt instead of replacing it, so after a failed retry the earlier
  // proposal can still be read and acted on.
  if (request.phase == bloc::AiPhase::failed && request.error) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*wrappedLabel(*request.error, "ai.proposal.error", "error"), Gtk::PACK_EXPAND_WIDGET);
    // Calling an empty std::function throws, so the button is made only when there is something
    // for it to open.
    if (request.insufficientCredits && openCredits_) {
      auto* credits = panelButton("Add credits", "ai.addCredits", "outlined", true);
      credits->set_valign(Gtk::ALIGN_CENTER);
      credits->signal_clicked().connect([this] {
        // The window is looked up at the click, not when the button is built, as the panel may not
        // have been inside a window then.
        if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) openCredits_(*window);
      });
      row->pack_start(*credits, Gtk::PACK_SHRINK);
    }
    card_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  if (running) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    row->pack_start(*spinner, Gtk::PACK_SHRINK);
    row->pack_start(*wrappedLabel(request.progress.value_or("Working\u2026"), "ai.progress", "muted"),
                    Gtk::PACK_EXPAND_WIDGET);
    card_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  card_.pack_start(*buttonRow(request, same), Gtk::PACK_SHRINK);
}

// Chooses the buttons from the request's phase and from whether the attempt changes anything.
// While a request runs, Cancel takes the place of Reject, and the others are left out or
// insensitive.
Gtk::Widget* AiProposalPanel::buttonRow(const bloc::AiRequestState& request, bool same) {
  const bool running = request.phase == bloc::AiPhase::running;
  const bloc::ParagraphAttempt& attempt = *request.attempt();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_END);
  // Each button acts after the click's own handling, on the holder that
  // may redraw this panel.
  const auto act = [this](Gtk::Button* button, std::function<void(bloc::AiRequestHolder&)> action) {
    button->signal_clicked().connect([this, action = std::move(action)] {
      // The action is copied into the posted call, since the button and the handler that stores it
      // may be destroyed before the loop gets there.
      platform::postToLoop([this, alive = alive_, action] {
        if (*alive) action(requests_);
      });
    });
  };
  // One dash issue among the attempt's issues is enough to offer the fix; other kinds appear only
  // in the writing rules line.
  const bool dashes = std::any_of(attempt.issues.begin(), attempt.issues.end(), [](const tavro::ai::LintIssue& issue) {
    return issue.kind == tavro::ai::LintKind::emDash;
  });
  if (dashes && !running) {
    auto* fix = panelButton("Fix dashes", "ai.fixDashes", "flat", true);
    act(fix, [](bloc::AiRequestHolder& holder) { holder.fixDashes(); });
    row->pack_start(*fix, Gtk::PACK_SHRINK);
  }
  if (running) {
    auto* cancel = panelButton("Cancel", "ai.reject", "flat", true);
    act(cancel, [](bloc::AiRequestHolder& holder) { holder.cancel(); });
    row->pack_start(*cancel, Gtk::PACK_SHRINK);
  } else {
    // Both labels lead to rejectProposal(); only the wording and the key differ, as there is
    // nothing to reject when the text stays the same.
    auto* reject =
        same ? panelButton("Dismiss", "ai.dismiss", "flat", true) : panelButton("Reject", "ai.reject", "flat", true);
    act(reject, [](bloc::AiRequestHolder& holder) { holder.rejectProposal(); });
    row->pack_start(*reject, Gtk::PACK_SHRINK);
  }
  auto* again = panelButton("Try again", "ai.tryAgain", "flat", !running);
  act(again, [](bloc::AiRequestHolder& holder) { holder.tryAgain(); });
  row->pack_start(*again, Gtk::PACK_SHRINK);
  if (!same) {
    Gtk::Button* accept = nullptr;
    // An earlier accept that was blocked changes what the main button does: a changed paragraph
    // has to be replaced knowingly, and one that is gone leaves only the cursor as a place to
    // insert. Any other outcome gives the plain Accept. All three calls return tasks, so they are
    // detached.
    if (request.acceptBlocked == tavro::ai::AcceptOutcome::changed) {
      accept = panelButton("Replace anyway", "ai.acceptAnyway", "filled", !running);
      act(accept, [](bloc::AiRequestHolder& holder) { platform::detach(holder.acceptAnyway()); });
    } else if (request.acceptBlocked == tavro::ai::AcceptOutcome::gone) {
      accept = panelButton("Insert at the cursor", "ai.insertAtCursor", "filled", !running);
      act(accept, [](bloc::AiRequestHolder& holder) { platform::detach(holder.insertAtCursor()); });
    } else {
      accept = panelButton("Accept", "ai.accept", "filled", !running);
      act(accept, [](bloc::AiRequestHolder& holder) { platform::detach(holder.acceptProposal()); });
    }
    row->pack_start(*accept, Gtk::PACK_SHRINK);
  }
  return row;
}

}  // namespace tavro::ui::write
