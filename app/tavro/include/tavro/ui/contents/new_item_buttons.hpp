#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/revealer.h>

#include <functional>
#include <string>
#include <vector>

// The floating "New" speed dial of the contents screen: the main button
// opens or closes two actions, each a label and a small round button.
// Choosing one closes the dial at once; Escape closes it too.
//
// Keys: "contents.new", and the keys the actions are given.
namespace tavro::ui::contents {

struct DialAction {
  std::string key;
  std::string iconName;
  std::string label;
  std::function<void()> run;
};

class NewSpeedDial : public Gtk::Box {
 public:
  NewSpeedDial();
  // The actions from the top down; the dial keeps its open or closed state,
  // and its buttons when only their labels changed.
  void setActions(std::vector<DialAction> actions);
  bool isOpen() const { return open_; }
  void setOpen(bool open);

 private:
  Gtk::Revealer revealer_;
  Gtk::Box actionsBox_;
  Gtk::Button main_;
  // The i-th action's label on its flat button, its round one's tooltip
  // and accessible name.
  void showLabel(std::size_t i);

  std::vector<DialAction> actions_;
  std::vector<Gtk::Button*> labels_;   // the flat buttons, top down
  std::vector<Gtk::Button*> buttons_;  // the round ones
  bool open_ = false;
};

}  // namespace tavro::ui::contents
