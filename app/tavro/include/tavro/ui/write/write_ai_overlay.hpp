#pragma once

#include "tavro/ui/write/ai_mark_actions.hpp"
#include "tavro/ui/write/ai_marks_layer.hpp"
#include "tavro/ui/write/ai_proposal_panel.hpp"

#include "tavro/ui/shared/keyed_menu.hpp"

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/overlay.h>

#include <memory>

// What the AI adds over the write screen's editor, where an AI request
// holder is provided: the proposal panel along the bottom and the marks
// beside AI-written paragraphs, with the mark actions the menus offer.
namespace tavro::ui::write {

struct WriteAiLinks {
  bloc::AiRequestHolder& requests;
  bloc::EditorBloc& editor;
  bloc::SettingsCubit& settings;
  platform::ui::Messenger& messenger;
};

class WriteAiOverlay {
 public:
  WriteAiOverlay(WriteAiLinks links, Gtk::Overlay& editorArea);
  ~WriteAiOverlay();

  // The view of the newly opened document, and its going.
  void attach(editor_kit::view::DocumentView& view);
  void detach();

  AiMarkActions& markActions() { return marks_; }
  // The mark entries for the caret that end the More menu, keyed
  // "write.menu.aiMark.done" and "write.menu.aiMark.next"; and carrying out
  // one of them, true when the key was one.
  std::vector<MenuEntry> overflowEntries() const;
  bool takeOverflowChoice(const std::string& key, Gtk::Widget* focus);
  AiProposalPanel& panel() { return *panel_; }

 private:
  void refreshMarks();

  WriteAiLinks links_;
  Gtk::Overlay& area_;
  AiMarkActions marks_;
  AiProposalPanel* panel_ = nullptr;  // owned by the overlay
  std::unique_ptr<AiMarksLayer> layer_;
  platform::Subscription editorStates_;
  platform::Subscription settingsStates_;
};

}  // namespace tavro::ui::write
