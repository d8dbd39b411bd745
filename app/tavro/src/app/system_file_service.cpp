#include "tavro/app/system_file_service.hpp"

#include <tavro_platform/async/completer.hpp>

#include <glibmm/fileutils.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

#include <memory>

namespace tavro::app {

namespace {

// The window the dialogs belong to: the one the author works in.
Gtk::Window* activeWindow() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    if (window->is_active()) return window;
  }
  auto windows = Gtk::Window::list_toplevels();
  return windows.empty() ? nullptr : windows.front();
}

// Shows the dialog and gives the chosen path, or none when cancelled.
platform::Task<std::optional<std::string>> choose(Gtk::FileChooserAction action, const std::string& title,
                                                 const std::string& acceptLabel, const std::string& suggestedName) {
  auto dialog = Gtk::FileChooserNative::create(title, action, acceptLabel, "Cancel");
  if (Gtk::Window* parent = activeWindow()) dialog->set_transient_for(*parent);
  if (!suggestedName.empty()) {
    dialog->set_current_name(suggestedName);
    dialog->set_do_overwrite_confirmation(true);
  }
  platform::Completer<std::optional<std::string>> chosen;
  dialog->signal_response().connect([dialog, chosen](int response) {
    if (response == Gtk::RESPONSE_ACCEPT) {
      chosen.complete(std::optional<std::string>(dialog->get_filename()));
    } else {
      chosen.complete(std::optional<std::string>());
    }
  });
  dialog->show();
  co_return co_await chosen.task();
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Nothing the application reads from a picked file comes near this.
constexpr std::uintmax_t kMaxPickedBytes = 512u << 20;

}  // namespace

platform::Task<std::optional<std::string>> SystemFileService::pickPath(std::vector<std::string> allowedExtensions) {
  std::optional<std::string> path = co_await choose(Gtk::FILE_CHOOSER_ACTION_OPEN, "Choose a file", "Open", "");
  if (path) services::requireAllowedExtension(fileName(*path), allowedExtensions);
  co_return path;
}

platform::Task<std::optional<services::PickedFile>> SystemFileService::pick(std::vector<std::string> allowedExtensions) {
  std::optional<std::string> path = co_await pickPath(std::move(allowedExtensions));
  if (!path) co_return std::nullopt;
  co_return services::readPickedFile(*path, kMaxPickedBytes);
}

platform::Task<std::optional<std::string>> SystemFileService::chooseSavePath(std::string suggestedName) {
  co_return co_await choose(Gtk::FILE_CHOOSER_ACTION_SAVE, "Save as", "Save", suggestedName);
}

platform::Task<std::optional<std::string>> SystemFileService::saveAs(std::string suggestedName,
                                                                   std::vector<std::uint8_t> bytes) {
  std::optional<std::string> path = co_await chooseSavePath(std::move(suggestedName));
  if (!path) co_return std::nullopt;
  try {
    Glib::file_set_contents(*path, reinterpret_cast<const char*>(bytes.data()), static_cast<gssize>(bytes.size()));
  } catch (const Glib::Error& error) {
    throw std::runtime_error("The file " + fileName(*path) + " could not be saved: " + error.what());
  }
  co_return path;
}

platform::Task<bool> SystemFileService::share(std::string name, std::vector<std::uint8_t> bytes) {
  // This desktop has no share sheet: sharing is saving where the author says.
  platform::Task<std::optional<std::string>> saving = saveAs(std::move(name), std::move(bytes));
  std::optional<std::string> saved = co_await saving;
  co_return saved.has_value();
}

platform::Task<std::optional<std::string>> SystemFileService::pickScrivenerProject() {
  co_return co_await choose(Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER, "Choose a Scrivener project (.scriv)", "Choose",
                            "");
}

platform::Task<std::optional<std::string>> SystemFileService::pickFolder(std::string title) {
  co_return co_await choose(Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER, title, "Choose", "");
}

}  // namespace tavro::app
