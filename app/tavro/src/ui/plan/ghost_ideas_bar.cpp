/*
 * Runs the life of a proposal in the mind map: asking the AI to flesh out a branch, showing the
 * bar that offers the ideas, then accepting, rejecting or undoing them. fleshOutBranch() tags the
 * request with the branch, and the bar's buttons lead to acceptGhostIdeas(), rejectGhostIdeas() or
 * another try. Accepting applies the changeset, dismisses the request and reloads the map, in that
 * order, then offers an Undo that runs undoGhostIdeas(). The outcome of accepting, rejecting or
 * undoing is told through the messenger.
 */
#include "tavro/ui/plan/ghost_ideas_bar.hpp"

#include <tavro/ai/ai_command.hpp>
#include <tavro/editor/changeset_session_port.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include "tavro/ui/shared/sparkle.hpp"

#include <gtkmm/label.h>

#include <cctype>

namespace tavro::ui::plan {

using platform::ui::keyed;

namespace {

// Both words bring their own leading space: 1 gives "1 idea", while 0 and 3 take the plural.
std::string ideaCount(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

platform::ui::SnackBar keyedBar(std::string text, const char* key) {
  platform::ui::SnackBar bar(std::move(text));
  bar.key = key;
  return bar;
}

// The applier's reasons are lower case without a stop; the author reads a
// sentence.
std::string asSentence(std::string reason) {
  // std::toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
  if (!reason.empty() && reason.back() != '.') reason += '.';
  return reason;
}

// The parameters are taken by value because the Undo action detaches this task and its own copies
// may go while it waits.
platform::Task<void> undoGhostIdeas(GhostLinks links, std::string changesetId, std::size_t count) {
  editor::SessionChangesetProject project(links.session);
  editor::ChangesetApplier applier(links.database, project);
  platform::Task<bool> undoing = applier.undo(changesetId);
  const bool undone = co_await undoing;
  // The map is reloaded whether or not the undo went through, so the message is shown over its
  // current state.
  platform::Task<void> loading = links.map.load();
  co_await loading;
  links.messenger.show(keyedBar(undone ? "Removed the " + ideaCount(count, " new idea.", " new ideas.")
                                       : "The mind map changed since, so undo it from History.",
                                "mm.ghost.undone"));
}

}  // namespace

std::string ghostBarText(std::size_t count, const std::string& branchText) {
  return ideaCount(count, " proposed idea for \u201c", " proposed ideas for \u201c") + branchText + "\u201d";
}

void fleshOutBranch(bloc::AiRequestHolder& ai, bloc::MindMapCubit& map, const std::string& nodeId) {
  const auto& state = map.state();
  const format::MindMapNode* idea = state.root ? state.root->find(nodeId) : nullptr;
  if (!idea) return;
  // The proposals will hang under this branch, so it must be open. The call is a toggle, so it is
  // made only for a collapsed branch; otherwise it would close an open one.
  if (state.collapsed.count(nodeId) > 0) map.toggleCollapsed(nodeId);
  const tavro::ai::AiCommand& command = tavro::ai::aiCommand("fleshOutBranch");
  bloc::AiStart request;
  // The prompt gets both the text and the id, as in “Harbour” [n4].
  request.text = command.fill({{"branch", "\u201c" + idea->text + "\u201d [" + nodeId + "]"}});
  request.scope = tavro::ai::ScopeKind::book;
  // GhostIdeas::of() knows the answer by this tag and reads the branch id back from it.
  request.inlineTag = ghostTag(nodeId);
  request.send = true;
  request.command = command;
  ai.start(std::move(request));
}

// Takes its own copies, since the bar that started it may be gone before the applier is done.
platform::Task<void> acceptGhostIdeas(GhostLinks links, GhostIdeas ideas) {
  const std::size_t count = ideas.acceptedIds.size();
  editor::SessionChangesetProject project(links.session);
  editor::ChangesetApplier applier(links.database, project);
  std::optional<std::string> refusal;
  try {
    platform::Task<editor::AppliedChangeset> applying = applier.apply(ideas.changeset, ideas.acceptedIds);
    co_await applying;
  } catch (const editor::ChangesetApplyException& error) {
    refusal = error.message();
  }
  // A refusal ends here with the request still in place; the dismissal below is reached only after
  // a successful apply.
  if (refusal) {
    // The request stays, so the author can try again.
    links.messenger.show(keyedBar(asSentence(*refusal) + " Nothing was changed.", "mm.ghost.failed"));
    co_return;
  }
  links.ai.dismiss();
  platform::Task<void> loading = links.map.load();
  co_await loading;
  links.messenger.clear();
  platform::ui::SnackBar bar("Added " + ideaCount(count, " idea", " ideas"));
  bar.key = "mm.ghost.added";
  bar.actionLabel = "Undo";
  bar.actionKey = "mm.ghost.undo";
  // The action outlives this coroutine, so it copies the changeset id and the count instead of
  // referring to ideas.
  bar.onAction = [links, id = ideas.changeset.id, count] { platform::detach(undoGhostIdeas(links, id, count)); };
  links.messenger.show(std::move(bar));
}

// Nothing has been written to the map at this point, so dropping the request is enough and no
// reload is needed.
void rejectGhostIdeas(GhostLinks links) {
  links.ai.dismiss();
  links.messenger.clear();
  links.messenger.show(keyedBar("Ideas discarded. Your mind map is unchanged.", "mm.ghost.rejected"));
}

// The handlers hold copies of links and ideas, so the caller's ideas need not outlive the
// constructor. Accept all applies the ideas as they stood when the bar was built.
GhostIdeasBar::GhostIdeasBar(GhostLinks links, const GhostIdeas& ideas, const std::string& branchText)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  keyed(this, "mm.ghost.bar");
  get_style_context()->add_class("ghost-bar");
  set_margin_start(12);
  set_margin_end(12);
  set_margin_top(8);
  auto* text = keyed(Gtk::make_managed<Gtk::Label>(ghostBarText(ideas.items.size(), branchText)), "mm.ghost.text");
  text->get_style_context()->add_class("ghost-bar-text");
  text->set_line_wrap(true);
  // GTK heeds the line limit only on a label that both wraps and ellipsizes, so these three
  // settings belong together.
  text->set_lines(2);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  text->set_xalign(0);
  pack_start(*makeSparkle(), Gtk::PACK_SHRINK);
  pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // Packs each button as it is made, so the order of the calls below is the order from left to
  // right.
  const auto button = [this](const char* label, const char* key, const char* styleClass) {
    auto* made = keyed(Gtk::make_managed<Gtk::Button>(label), key);
    made->get_style_context()->add_class(styleClass);
    made->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*made, Gtk::PACK_SHRINK);
    return made;
  };
  button("Try again", "mm.ghost.tryAgain", "flat")->signal_clicked().connect([links] { links.ai.tryAgain(); });
  button("Reject all", "mm.ghost.rejectAll", "flat")->signal_clicked().connect([links] { rejectGhostIdeas(links); });
  button("Accept all", "mm.ghost.acceptAll", "filled")->signal_clicked().connect([links, ideas] {
    platform::detach(acceptGhostIdeas(links, ideas));
  });
}

// Draws one proposal in place of an ordinary node. The item id makes the key unique for each chip,
// and the accessible name repeats the text because a box has none of its own.
Gtk::Widget* ghostIdeaChip(const editor::ChangesetItem& item) {
  auto* chip = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6), "mm.ghost." + item.id);
  chip->get_style_context()->add_class("ghost-chip");
  chip->pack_start(*makeSparkle(), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>(GhostIdeas::textOf(item));
  label->set_line_wrap(true);
  label->set_xalign(0);
  chip->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  platform::ui::setAccessibleName(*chip, GhostIdeas::textOf(item));
  return chip;
}

}  // namespace tavro::ui::plan
