#pragma once

#include "tavro_platform/async/task.hpp"

#include <optional>
#include <string>

namespace Gtk {
class Window;
}

// The one-field dialog with which screens ask for a name or a short text.
// Keys: "prompt.field", "prompt.ok", "prompt.cancel".
namespace tavro::ui {

struct PromptOptions {
  std::string initial{};
  std::string hint{};
  bool multiline = false;  // 5 to 12 lines; Enter is a new line, never a submit
  bool selectAll = false;  // select a non-empty initial text instead of putting the caret after it
  bool allowEmpty = false;
};

// The trimmed text, or nothing when the author cancels or closes the dialog.
platform::Task<std::optional<std::string>> promptText(Gtk::Window& parent, const std::string& title,
                                                      const std::string& label, const std::string& actionLabel,
                                                      PromptOptions options = {});

// The text without white space at either end.
std::string trimText(const std::string& text);

}  // namespace tavro::ui
