#pragma once

#include <tavro_platform/async/task.hpp>

#include <string>

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

// The yes-or-no question asked before something that cannot be taken back
// lightly. Closing it any other way than with the confirming button is a no.
namespace tavro::ui {

struct ConfirmOptions {
  std::string key;  // the dialog; its cancel button is key + ".cancel"
  std::string title;
  std::string text;
  std::string cancelLabel = "Cancel";
  std::string confirmLabel;
  std::string confirmKey;
  bool destructive = false;        // the confirming button in the warning colour
  Gtk::Widget* content = nullptr;  // managed; shown above the text
};

platform::Task<bool> confirmDialog(Gtk::Window& parent, ConfirmOptions options);

}  // namespace tavro::ui
