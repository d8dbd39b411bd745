#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Widget;
}

// The paragraphs AI text replaced or inserted: the menu entries that clear
// a paragraph's mark once the author has revised it and that jump to the
// next marked paragraph, and carrying out those choices. Marks are kept by
// paragraph id; these work on the editor's node ids through the open
// document's mapping.
//
// Entry keys: "aiMark.done" and "aiMark.next"; the notice after a removal
// "write.aiMark.left".
namespace tavro::ui::write {

struct AiMarkEntry {
  std::string key;
  std::string text;
  std::string value;
};

class AiMarkActions {
 public:
  AiMarkActions(bloc::EditorBloc& editor, bloc::SettingsCubit& settings, platform::ui::Messenger& messenger);

  // Marks show only with the AI on and the marks setting on.
  bool visible() const;
  // The entries for the paragraph of the node (the caret's without one).
  std::vector<AiMarkEntry> entries(const bloc::EditorState& state,
                                   const std::optional<std::string>& nodeId = std::nullopt) const;
  // True when the value was one of these entries'; focus, when given,
  // takes the keyboard after a jump.
  bool handle(const std::string& value, Gtk::Widget* focus = nullptr);

  // Puts the caret at the start of the first marked paragraph after the
  // caret's, wrapping round to the first of the document.
  static void goToNext(const bloc::EditorState& state, Gtk::Widget* focus = nullptr);
  // The editor's node ids, in document order, whose paragraphs are marked.
  static std::vector<std::string> markedNodes(const bloc::EditorState& state);
  static std::optional<std::string> markedParagraph(const bloc::EditorState& state, const std::string& nodeId);
  static std::optional<std::string> markedAtCaret(const bloc::EditorState& state);
  static std::string nextLabel(std::size_t count);

 private:
  bloc::EditorBloc& editor_;
  bloc::SettingsCubit& settings_;
  platform::ui::Messenger& messenger_;
};

}  // namespace tavro::ui::write
