/*
 * Builds the labels, button rows and switch rows used on the settings pages. The returned structs
 * hold plain pointers to managed widgets, so they stay good as long as the container that takes
 * the row keeps it. A switch row reports changes through its callback, except those made with
 * setQuietly, and the two agree through a flag stored on the switch itself.
 */
#include "tavro/ui/settings/settings_rows.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/ustring.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>

namespace tavro::ui::settings {

using platform::ui::keyed;

namespace {

constexpr const char* kQuietFlag = "tavro-settings-quiet";

Gtk::Label* leftLabel(const std::string& text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

// The title above the subtitle, taking the row's free width.
Gtk::Box* titleColumn(const std::string& key, const std::string& title, const std::string& subtitle,
                      Gtk::Label*& titleLabel, Gtk::Label*& subtitleLabel) {
  // The two labels go back through the reference parameters, so a caller can change their text
  // later. Their keys are the row's key with .title and .subtitle added.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titleLabel = keyed(leftLabel(title), key + ".title");
  subtitleLabel = keyed(leftLabel(subtitle), key + ".subtitle");
  subtitleLabel->get_style_context()->add_class("muted");
  // An empty subtitle stays hidden through show_all and takes no space. A caller that gives it
  // text later must also show it.
  subtitleLabel->set_no_show_all(subtitle.empty());
  column->pack_start(*titleLabel, Gtk::PACK_SHRINK);
  column->pack_start(*subtitleLabel, Gtk::PACK_SHRINK);
  return column;
}

}  // namespace

Gtk::Label* sectionHeading(const std::string& text) {
  // ustring uppercases whole UTF-8 characters, where a bytewise toupper would miss accented
  // letters.
  auto* label = leftLabel(Glib::ustring(text).uppercase());
  label->get_style_context()->add_class("step-label");
  label->set_margin_top(16);
  return label;
}

Gtk::Label* mutedText(const std::string& text) {
  auto* label = leftLabel(text);
  label->get_style_context()->add_class("muted");
  return label;
}

ButtonRow buttonRow(const std::string& key, const std::string& title, const std::string& subtitle, bool chevron,
                    std::function<void()> onClick, const std::string& iconName) {
  ButtonRow row;
  row.button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  row.button->set_relief(Gtk::RELIEF_NONE);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  if (!iconName.empty()) {
    line->pack_start(*Gtk::make_managed<Gtk::Image>(iconName, Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  }
  line->pack_start(*titleColumn(key, title, subtitle, row.title, row.subtitle), Gtk::PACK_EXPAND_WIDGET);
  if (chevron)
    line->pack_end(*Gtk::make_managed<Gtk::Image>("go-next-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  row.button->add(*line);
  // The button holds a box, not a plain label, so it gets its name here. Whoever changes the title
  // later has to set the name again.
  row.button->get_accessible()->set_name(title);
  row.button->signal_clicked().connect(std::move(onClick));
  return row;
}

SwitchRow switchRow(const std::string& key, const std::string& title, const std::string& subtitle,
                    std::function<void(bool)> onToggle) {
  SwitchRow row;
  row.box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row.box->set_margin_start(8);
  row.box->set_margin_end(8);
  row.box->pack_start(*titleColumn(key, title, subtitle, row.title, row.subtitle), Gtk::PACK_EXPAND_WIDGET);
  row.control = keyed(Gtk::make_managed<Gtk::Switch>(), key);
  row.control->set_valign(Gtk::ALIGN_CENTER);
  row.control->get_accessible()->set_name(title);
  // A plain pointer for the handler to copy, because row is a local that ends with this function.
  Gtk::Switch* control = row.control;
  // This signal comes for changes made in code as well as by the user, hence the check of the
  // flag.
  control->property_active().signal_changed().connect([control, onToggle = std::move(onToggle)] {
    if (g_object_get_data(G_OBJECT(control->gobj()), kQuietFlag) == nullptr) onToggle(control->get_active());
  });
  row.box->pack_end(*row.control, Gtk::PACK_SHRINK);
  return row;
}

void setQuietly(Gtk::Switch& control, bool on) {
  if (control.get_active() == on) return;
  // set_active sends its change signal before it returns, so the flag needs to stand just around
  // that call. Left set, it would silence the user's own switching afterwards.
  g_object_set_data(G_OBJECT(control.gobj()), kQuietFlag, GINT_TO_POINTER(1));
  control.set_active(on);
  g_object_set_data(G_OBJECT(control.gobj()), kQuietFlag, nullptr);
}

}  // namespace tavro::ui::settings
