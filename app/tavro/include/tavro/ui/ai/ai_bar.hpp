#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <optional>
#include <string>

// One floating bar of the AI host: a raised card with a spinner or a
// sparkle, a title with a detail under it and two actions; a click on the
// card runs the first. It grows into place and shrinks away from the bottom.
namespace tavro::ui {

struct AiBarAction {
  std::string key;
  std::string label;
  std::function<void()> run;
};

struct AiBarLook {
  std::string key;
  std::string title;
  std::optional<std::string> detail;
  bool busy = false;
  AiBarAction primary;
  AiBarAction secondary;
};

class AiBar final : public Gtk::Revealer {
 public:
  static constexpr int kAppearMs = 220;

  AiBar();
  // Shows the look, or shrinks the bar away for none.
  void show(std::optional<AiBarLook> look);
  bool showing() const { return look_.has_value(); }
  // Room kept under the bar while it shows.
  void setGapBelow(int pixels) { card_.set_margin_bottom(pixels); }

 private:
  bool onCardPressed(GdkEventButton* event);

  std::optional<AiBarLook> look_;
  Gtk::EventBox card_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Spinner spinner_;
  Gtk::Image sparkle_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label detail_;
  Gtk::Button primary_;
  Gtk::Button secondary_;
};

}  // namespace tavro::ui
