#pragma once

#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

// The AI's proposal for one paragraph of the open document, over the
// editor: the paragraph as it was, struck through, and the proposed text;
// writing-rule hits, progress and errors; chips to choose between attempts
// and the buttons that accept, reject, retry, cancel or repair it. It
// takes no room unless the request is about the open document and has an
// attempt to show.
//
// Keys: "ai.proposal" (the card), "ai.attempt.<index>", "ai.proposal.same",
// "ai.proposal.original", "ai.proposal.text", "ai.lint", "ai.proposal.error",
// "ai.addCredits", "ai.progress", "ai.fixDashes", "ai.reject" (Reject or
// Cancel), "ai.dismiss", "ai.tryAgain", "ai.acceptAnyway",
// "ai.insertAtCursor", "ai.accept".
namespace tavro::ui::write {

// Whether the panel shows for the request while that document is open.
bool proposalShowsFor(const bloc::AiRequestState& request, const std::optional<std::string>& openDocId);
// The attempt reads as the paragraph once surrounding white space is gone.
bool attemptIsSame(const bloc::AiRequestState& request);
// "Breaks your writing rules: “a”, “b”", each matched text once, in the
// order first met; empty without issues.
std::string writingRuleLine(const bloc::ParagraphAttempt& attempt);

class AiProposalPanel : public Gtk::ScrolledWindow {
 public:
  // openCredits, when given, backs the "Add credits" button of a failure
  // for lack of credits.
  AiProposalPanel(bloc::AiRequestHolder& requests, bloc::EditorBloc& editor,
                  std::function<void(Gtk::Window&)> openCredits = {});
  ~AiProposalPanel() override;

 private:
  // Draws again when the request or the open document changed, or when
  // forced to show the state as it is.
  void redraw(bool force = false);
  // At most 45 % of the window's height; the card scrolls beyond it.
  void limitHeight();
  void build(const bloc::AiRequestState& request);
  Gtk::Widget* buttonRow(const bloc::AiRequestState& request, bool same);

  bloc::AiRequestHolder& requests_;
  bloc::EditorBloc& editor_;
  std::function<void(Gtk::Window&)> openCredits_;
  Gtk::Box card_;
  std::optional<std::pair<bloc::AiRequestState, std::optional<std::string>>> drawnFor_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  platform::Subscription requestStates_;
  platform::Subscription editorStates_;
};

}  // namespace tavro::ui::write
