/*
 * Opens the same sheet from any widget by finding the window it sits in, and gives an empty value
 * when there is none.
 */
#include "tavro/ui/library/new_project_sheet_over.hpp"

#include "tavro/ui/library/new_project_sheet.hpp"

#include <gtkmm/window.h>

namespace tavro::ui::library {

platform::Task<std::optional<ui::NewProjectRequest>> showNewProjectSheet(Gtk::Widget& context,
                                                                         std::string initialTitle) {
  auto* window = dynamic_cast<Gtk::Window*>(context.get_toplevel());
  if (window == nullptr) co_return std::nullopt;
  // A Gtk::Window matches the other overload exactly, so this does not call itself.
  platform::Task<std::optional<ui::NewProjectRequest>> showing =
      ui::library::showNewProjectSheet(*window, std::move(initialTitle));
  std::optional<ui::NewProjectRequest> request = co_await showing;
  co_return request;
}

}  // namespace tavro::ui::library
