#pragma once

#include <functional>
#include <string>

namespace Gtk {
class Box;
class Button;
class Label;
class Switch;
class Widget;
}  // namespace Gtk

// The rows the settings screens are made of. Each control carries its key
// (widget name and accessible id); its title label carries key + ".title".
namespace tavro::ui::settings {

// A heading in capitals above a group of rows.
Gtk::Label* sectionHeading(const std::string& text);
// A wrapped line of quieter text.
Gtk::Label* mutedText(const std::string& text);

struct ButtonRow {
  Gtk::Button* button = nullptr;
  Gtk::Label* title = nullptr;
  Gtk::Label* subtitle = nullptr;
};
// A flat button row with a title, a subtitle and, for rows that lead to
// another screen, a chevron.
ButtonRow buttonRow(const std::string& key, const std::string& title, const std::string& subtitle, bool chevron,
                    std::function<void()> onClick, const std::string& iconName = "");

struct SwitchRow {
  Gtk::Box* box = nullptr;
  Gtk::Label* title = nullptr;
  Gtk::Label* subtitle = nullptr;
  Gtk::Switch* control = nullptr;
};
// The switch's changes made by the author (not by set_active from code
// within the row's quiet()) reach onToggle.
SwitchRow switchRow(const std::string& key, const std::string& title, const std::string& subtitle,
                    std::function<void(bool)> onToggle);
// Shows a value on a switch without telling its handler.
void setQuietly(Gtk::Switch& control, bool on);

}  // namespace tavro::ui::settings
