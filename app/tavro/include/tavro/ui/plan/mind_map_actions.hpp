#pragma once

#include <tavro/bloc/plan/mind_map_cubit.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}

// What the author can do to one idea outside typing in the list: the
// actions sheet both mind-map views open, the moves that drag and drop and
// the sheet share (each reported with "Undo"), and opening a linked
// document.
//
// Keys: "mm.actions" (the sheet), "mm.fleshOut", "mm.addChild", "mm.addSibling",
// "mm.edit", "mm.moveUnder", "mm.moveUnder.<id>", "mm.wrap", "mm.up",
// "mm.down", "mm.indent", "mm.outdent", "mm.link", "mm.pin", "mm.delete";
// the link picker "mm.link.sheet" with "mm.linkNote.<note id>" and
// "mm.linkTo.<node id>"; the pin picker "mm.pin.sheet" with
// "mm.pinNote.<note id>"; the message "mm.noNotes".
namespace tavro::ui::plan {

// A document an idea can link to.
struct LinkableDocument {
  std::string id;
  std::string title;
};

// What the link and pin pickers offer; a missing source offers nothing.
struct MindMapPickerSources {
  std::function<std::vector<format::PlanNoteRef>()> notes;
  // The documents of the draft, in tree order.
  std::function<std::vector<LinkableDocument>()> draftDocuments;
};

class MindMapActions {
 public:
  static constexpr auto kNoNotesFor = std::chrono::seconds(4);

  MindMapActions(bloc::MindMapCubit& map, platform::ui::Messenger& messenger,
                 std::function<void(const std::string& docId)> openDocument, MindMapPickerSources sources = {});

  // The sheet for the idea; ends when the chosen action has finished.
  platform::Task<void> showNodeActions(Gtk::Window& parent, std::string id);
  platform::Task<void> moveIdea(std::string id, std::string parentId);
  platform::Task<void> moveIdeaNextTo(std::string id, std::string targetId, bool after);
  void openLink(const format::MindMapLink& link);
  // Tells the author that a change of the map failed.
  void reportFailure(std::exception_ptr failure);
  // Edits an idea's text through the prompt.
  platform::Task<void> editInPrompt(Gtk::Window& parent, std::string id);
  // The sheet offers to have the AI flesh an idea out while offered says so.
  void offerFleshOut(std::function<bool()> offered, std::function<void(const std::string& id)> fleshOut);

 private:
  // Carries out the chosen action; one that asks for text takes it from
  // the prompt its click opened.
  platform::Task<void> run(Gtk::Window& parent, std::string value, std::string id,
                           std::optional<platform::Task<std::optional<std::string>>> asking);
  platform::Task<std::optional<std::string>> pickNewParent(Gtk::Window& parent, std::string id);
  platform::Task<void> pickLink(Gtk::Window& parent, std::string id);
  platform::Task<void> pickPinnedNote(Gtk::Window& parent, std::string id);
  std::vector<format::PlanNoteRef> notes() const;
  // Awaits a move and, once it moved, offers to undo it under `text`.
  platform::Task<void> reportMove(platform::Task<bool> moving, std::string text);

  bloc::MindMapCubit& map_;
  platform::ui::Messenger& messenger_;
  std::function<void(const std::string&)> openDocument_;
  MindMapPickerSources sources_;
  std::function<bool()> fleshOutOffered_;
  std::function<void(const std::string&)> fleshOut_;
};

}  // namespace tavro::ui::plan
