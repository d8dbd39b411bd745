#include "tavro/ui/write/command_chip_view.hpp"

#include "tavro/ui/write/voice_texts.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>

namespace tavro::ui::write {

using platform::ui::keyed;

CommandChipView::CommandChipView(bloc::DictationHolder& dictation, std::function<void()> openCheatSheet)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      dictation_(dictation),
      openCheatSheet_(std::move(openCheatSheet)),
      chip_(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_halign(Gtk::ALIGN_FILL);
  set_valign(Gtk::ALIGN_END);
  keyed(&chip_, "voice.chip");
  chip_.get_style_context()->add_class("voice-chip");
  chip_.set_halign(Gtk::ALIGN_CENTER);
  chip_.set_hexpand(true);
  pack_start(chip_, Gtk::PACK_EXPAND_WIDGET);
  set_no_show_all(true);
  states_ = dictation_.dictationStates().listen([this](const bloc::DictationState& state) { onState(state); });
  onState(dictation_.dictationState());
}

void CommandChipView::onState(const bloc::DictationState& state) {
  if (state.chip == shown_) return;
  shown_ = state.chip;
  for (Gtk::Widget* child : chip_.get_children()) delete child;
  if (!shown_) {
    hide();
    return;
  }
  auto* text = keyed(Gtk::make_managed<Gtk::Label>(shown_->text), "chip.text");
  text->set_line_wrap(true);
  text->set_xalign(0);
  chip_.pack_start(*text, Gtk::PACK_SHRINK);
  for (const ChipButton& entry : chipButtons(*shown_)) {
    auto* button = keyed(Gtk::make_managed<Gtk::Button>(entry.label), "chip." + entry.key);
    button->get_style_context()->add_class("flat");
    button->signal_clicked().connect([this, key = entry.key] {
      if (key == "undo") dictation_.chipUndo();
      if (key == "typeIt") dictation_.chipTypeIt();
      if (key == "doIt") dictation_.chipDoIt();
      if (key == "add") dictation_.chipAccept();
      if (key == "commands" && openCheatSheet_) openCheatSheet_();
    });
    chip_.pack_start(*button, Gtk::PACK_SHRINK);
  }
  chip_.show_all();
  show();
}

}  // namespace tavro::ui::write
