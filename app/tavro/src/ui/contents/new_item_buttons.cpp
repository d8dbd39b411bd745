#include "tavro/ui/contents/new_item_buttons.hpp"

#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/motion.hpp>

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <algorithm>

namespace tavro::ui::contents {

using platform::ui::keyed;

namespace {

constexpr std::chrono::milliseconds kOpening{220};

Gtk::Image* iconNamed(const std::string& name) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  return image;
}

}  // namespace

NewSpeedDial::NewSpeedDial() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), actionsBox_(Gtk::ORIENTATION_VERTICAL, 8) {
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_END);
  set_margin_end(16);
  set_margin_bottom(16);
  revealer_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  revealer_.add(actionsBox_);
  pack_start(revealer_, Gtk::PACK_SHRINK);
  keyed(&main_, "contents.new");
  main_.set_image(*iconNamed("list-add-symbolic"));
  main_.get_style_context()->add_class("fab");
  main_.set_halign(Gtk::ALIGN_END);
  main_.signal_clicked().connect([this] { setOpen(!open_); });
  pack_start(main_, Gtk::PACK_SHRINK);
  signal_key_press_event().connect([this](GdkEventKey* event) {
    if (event->keyval != GDK_KEY_Escape || !open_) return false;
    setOpen(false);
    main_.grab_focus();
    return true;
  });
  setOpen(false);
  show_all_children();
}

void NewSpeedDial::setActions(std::vector<DialAction> actions) {
  const bool sameButtons =
      std::equal(actions.begin(), actions.end(), actions_.begin(), actions_.end(),
                 [](const DialAction& a, const DialAction& b) { return a.key == b.key && a.iconName == b.iconName; });
  actions_ = std::move(actions);
  // Only the labels changed (as the focused folder does): the buttons stay,
  // since making them again cost the click that focused a folder.
  if (sameButtons) {
    for (std::size_t i = 0; i < actions_.size(); ++i) showLabel(i);
    return;
  }
  for (Gtk::Widget* child : actionsBox_.get_children()) actionsBox_.remove(*child);
  labels_.clear();
  buttons_.clear();
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_halign(Gtk::ALIGN_END);
    auto* text = Gtk::make_managed<Gtk::Button>();
    text->get_style_context()->add_class("flat");
    text->set_can_focus(false);  // the round button is the keyboard's way
    auto* button = keyed(Gtk::make_managed<Gtk::Button>(), actions_[i].key);
    button->set_image(*iconNamed(actions_[i].iconName));
    button->get_style_context()->add_class("contents-dial-action");
    labels_.push_back(text);
    buttons_.push_back(button);
    showLabel(i);
    if (auto* words = dynamic_cast<Gtk::Label*>(text->get_child())) words->set_ellipsize(Pango::ELLIPSIZE_END);
    auto choose = [this, i] {
      // The keyboard leaves the folding actions for the round button, where
      // a prompt the action opens gives it back when cancelled.
      if (actionsBox_.get_focus_child()) main_.grab_focus();
      // Close first and without animation: the action may leave the screen.
      revealer_.set_transition_duration(0);
      setOpen(false);
      auto run = actions_[i].run;
      run();
    };
    text->signal_clicked().connect(choose);
    button->signal_clicked().connect(choose);
    row->pack_start(*text, Gtk::PACK_SHRINK);
    row->pack_start(*button, Gtk::PACK_SHRINK);
    actionsBox_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  actionsBox_.show_all();
}

void NewSpeedDial::showLabel(std::size_t i) {
  const std::string& text = actions_[i].label;
  if (labels_[i]->get_label() == text) return;
  labels_[i]->set_label(text);
  buttons_[i]->set_tooltip_text(text);
  platform::ui::setAccessibleName(*buttons_[i], text);
}

void NewSpeedDial::setOpen(bool open) {
  open_ = open;
  if (open) revealer_.set_transition_duration(platform::ui::Motion::of(*this, kOpening).count());
  revealer_.set_reveal_child(open);
  main_.set_tooltip_text(open ? "Close" : "New");
  platform::ui::setAccessibleName(main_, open ? "Close" : "New");
  if (open && !actions_.empty()) {
    // Hand the keyboard to the nearest action.
    std::vector<Gtk::Widget*> rows = actionsBox_.get_children();
    if (!rows.empty()) {
      if (auto* row = dynamic_cast<Gtk::Box*>(rows.back())) row->get_children().back()->grab_focus();
    }
  }
}

}  // namespace tavro::ui::contents
