#pragma once

#include <gtkmm/stack.h>

#include <string>

// Cross-fades from the old content to the new whenever the content's
// identity changes, in 160 ms, or at once when motion is off.
namespace tavro::ui {

class QuietSwitcher : public Gtk::Stack {
 public:
  QuietSwitcher();

  // Shows child (managed) under identity; the same identity keeps what
  // shows and drops child.
  void show(Gtk::Widget* child, const std::string& identity);
  const std::string& identity() const { return identity_; }

 private:
  void dropHidden();

  std::string identity_;
  Gtk::Widget* current_ = nullptr;
};

}  // namespace tavro::ui
