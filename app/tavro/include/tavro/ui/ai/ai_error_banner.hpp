#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Window;
}

namespace tavro::ui {

// The red banner of a failed request: its error, and "Add credits" when the
// credits ran out. Hidden while there is no error.
class AiErrorBanner : public Gtk::Box {
 public:
  AiErrorBanner(const std::string& key, const std::string& addCreditsKey,
                std::function<void(Gtk::Window&)> openCredits);

  void follow(const std::optional<std::string>& error, bool insufficientCredits);

 private:
  Gtk::Label error_;
  Gtk::Button addCredits_{"Add credits"};
};

}  // namespace tavro::ui
