#pragma once

#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}

// The sheet that chooses who narrates: an outside narrator or one of the
// characters, and, when the caller names what would be inherited, "(unset)"
// to follow the setting above. Answers "(unset)", "(outside)" or a
// character's id; none when the sheet is dismissed.
namespace tavro::ui::inspector {

platform::Task<std::optional<std::string>> showNarratorPicker(Gtk::Window& parent,
                                                              std::vector<format::CodexEntry> characters,
                                                              std::string value,
                                                              std::optional<std::string> inherit = std::nullopt);

}  // namespace tavro::ui::inspector
