#pragma once

#include <tavro/data/ai_history.hpp>
#include <tavro_platform/async/task.hpp>

#include <optional>
#include <string>

namespace Gtk {
class Window;
}

// The earlier instructions, to pick one again or to remove some. Ends with
// the picked text, or none when the author closed it or removed the last.
namespace tavro::ui {

platform::Task<std::optional<std::string>> pickAiHistory(Gtk::Window& parent, data::AiHistory& history);

}  // namespace tavro::ui
