#include "tavro/app/new_project_sheet.hpp"

#include <tavro/ui/prompt_text.hpp>

#include <gtkmm/window.h>

namespace tavro::app {

platform::Task<std::optional<ui::NewProjectRequest>> showNewProjectSheet(Gtk::Widget& context,
                                                                         std::string initialTitle) {
  auto* window = dynamic_cast<Gtk::Window*>(context.get_toplevel());
  if (window == nullptr) co_return std::nullopt;
  ui::PromptOptions options;
  options.hint = "Untitled";
  options.initial = std::move(initialTitle);
  options.selectAll = true;
  std::optional<std::string> title = co_await ui::promptText(*window, "New project", "Title", "Create", options);
  if (!title) co_return std::nullopt;
  co_return ui::NewProjectRequest{*title, format::ProjectType::novel};
}

}  // namespace tavro::app
