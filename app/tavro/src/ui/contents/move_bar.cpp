#include "tavro/ui/contents/move_bar.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>

namespace tavro::ui::contents {

using platform::ui::keyed;

MoveBar::MoveBar(std::function<void(MoveBarControl)> onControl)
    : onControl_(std::move(onControl)), row_(Gtk::ORIENTATION_HORIZONTAL, 4) {
  keyed(this, "contents.moveBar");
  get_style_context()->add_class("contents-move-bar");
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_propagate_natural_height(true);
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(6);
  row_.set_margin_bottom(6);
  add(MoveBarControl::up, "move.up", "Move up", "go-up-symbolic");
  add(MoveBarControl::down, "move.down", "Move down", "go-down-symbolic");
  add(MoveBarControl::outdent, "move.outdent", "Move out of folder", "format-indent-less-symbolic");
  add(MoveBarControl::indent, "move.indent", "Move into the folder above", "format-indent-more-symbolic");
  add(MoveBarControl::moveTo, "move.to", "Move to…", nullptr);
  add(MoveBarControl::merge, "move.merge", "Merge", nullptr);
  add(MoveBarControl::trash, "move.trash", "Trash", nullptr).get_style_context()->add_class("contents-trash-action");
  Gtk::ScrolledWindow::add(row_);
  show_all();
}

Gtk::Button& MoveBar::add(MoveBarControl control, const char* key, const char* text, const char* iconName) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  if (iconName) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
    button->set_image(*image);
    button->set_tooltip_text(text);
  } else {
    button->set_label(text);
  }
  button->get_style_context()->add_class("flat");
  button->signal_clicked().connect([this, control] { onControl_(control); });
  row_.pack_start(*button, Gtk::PACK_SHRINK);
  buttons_[static_cast<int>(control)] = button;
  return *button;
}

void MoveBar::show(const MoveBarEnabling& enabling, const std::string& subject) {
  const bool enabled[] = {enabling.up,     enabling.down,  enabling.outdent, enabling.indent,
                          enabling.moveTo, enabling.merge, enabling.trash};
  int focused = -1;
  for (int i = 0; i < kControls; ++i) {
    if (buttons_[i]->has_focus()) focused = i;
  }
  for (int i = 0; i < kControls; ++i) buttons_[i]->set_sensitive(enabled[i]);
  // The icons alone would be read as "Up" or "Increase Indent", of nothing.
  const std::string what = subject.empty() ? "" : " " + subject;
  const std::pair<MoveBarControl, std::string> steps[] = {
      {MoveBarControl::up, "Move" + what + " up"},
      {MoveBarControl::down, "Move" + what + " down"},
      {MoveBarControl::outdent, "Move" + what + " out of the folder"},
      {MoveBarControl::indent, "Move" + what + " into the folder above"},
  };
  for (const auto& [control, name] : steps) platform::ui::setAccessibleName(*buttons_[static_cast<int>(control)], name);
  // A control that its own press disabled (Up for the row that became the
  // first) would drop the keyboard out of the window: it goes to the
  // nearest control that still acts.
  if (focused < 0 || enabled[focused]) return;
  for (int distance = 1; distance < kControls; ++distance) {
    for (const int i : {focused + distance, focused - distance}) {
      if (i >= 0 && i < kControls && enabled[i]) {
        buttons_[i]->grab_focus();
        return;
      }
    }
  }
}

}  // namespace tavro::ui::contents
