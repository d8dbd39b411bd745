#include "tavro/app/system_file_service.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>

#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

#include <memory>
#include <vector>

namespace tavro::app {

namespace {

// The window the dialogs belong to: the one the author works in, else one
// on screen. A sheet that has just closed is hidden but not yet gone, and a
// dialog over it would lose its place above the window when it goes.
Gtk::Window* activeWindow() {
  const std::vector<Gtk::Window*> windows = Gtk::Window::list_toplevels();
  for (Gtk::Window* window : windows) {
    if (window->is_active()) return window;
  }
  for (Gtk::Window* window : windows) {
    if (window->get_visible()) return window;
  }
  return nullptr;
}

bool isShownWindow(const Gtk::Window* window) {
  for (const Gtk::Window* shown : Gtk::Window::list_toplevels()) {
    if (shown == window) return shown->get_visible();
  }
  return false;
}

// The folder a dialog opens in: the last one the author chose in, while it
// is there, else the documents folder, else the home folder; never the
// folder the program happened to start in.
std::string startFolder(const std::string& lastFolder) {
  std::error_code error;
  if (!lastFolder.empty() && std::filesystem::is_directory(lastFolder, error)) return lastFolder;
  const std::string documents = Glib::get_user_special_dir(Glib::USER_DIRECTORY_DOCUMENTS);
  if (!documents.empty() && std::filesystem::is_directory(documents, error)) return documents;
  return Glib::get_home_dir();
}

// Shows the dialog and gives the chosen path, or none when cancelled; a
// choice makes its folder the one the next dialog opens in: a chosen
// folder itself, so that a folder chooser opens showing it, ready to be
// chosen again.
platform::Task<std::optional<std::string>> choose(Gtk::FileChooserAction action, const std::string& title,
                                                  const std::string& acceptLabel, const std::string& suggestedName,
                                                  std::string& lastFolder) {
  auto dialog = Gtk::FileChooserNative::create(title, action, acceptLabel, "Cancel");
  Gtk::Window* parent = activeWindow();
  if (parent) dialog->set_transient_for(*parent);
  // The window it belongs to may be a modal sheet, which takes every click
  // and key from windows that are not modal above it.
  dialog->set_modal(true);
  dialog->set_current_folder(startFolder(lastFolder));
  if (!suggestedName.empty()) {
    dialog->set_current_name(suggestedName);
    dialog->set_do_overwrite_confirmation(true);
  }
  platform::Completer<std::optional<std::string>> chosen;
  // The dialog lives in this frame until it answers.
  dialog->signal_response().connect([dialog = dialog.get(), chosen](int response) {
    if (response == Gtk::RESPONSE_ACCEPT) {
      chosen.complete(std::optional<std::string>(dialog->get_filename()));
    } else {
      chosen.complete(std::optional<std::string>());
    }
  });
  dialog->show();
  std::optional<std::string> path = co_await chosen.task();
  if (path) {
    lastFolder =
        action == Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER ? *path : std::filesystem::path(*path).parent_path().string();
  }
  // The keyboard goes back to the window the dialog belonged to, while it
  // shows, once the dialog has gone.
  platform::postToLoop([parent] {
    if (parent && isShownWindow(parent)) parent->present();
  });
  co_return path;
}

std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

platform::Task<std::optional<std::string>> SystemFileService::pickPath(std::vector<std::string> allowedExtensions) {
  std::optional<std::string> path =
      co_await choose(Gtk::FILE_CHOOSER_ACTION_OPEN, "Choose a file", "Open", "", lastFolder_);
  if (path) services::requireAllowedExtension(fileName(*path), allowedExtensions);
  co_return path;
}

platform::Task<std::optional<services::PickedFile>> SystemFileService::pick(std::vector<std::string> allowedExtensions,
                                                                            std::uintmax_t maxBytes) {
  std::optional<std::string> path = co_await pickPath(std::move(allowedExtensions));
  if (!path) co_return std::nullopt;
  co_return services::readPickedFile(*path, maxBytes);
}

platform::Task<std::optional<std::string>> SystemFileService::chooseSavePath(std::string suggestedName) {
  std::string suggestion = suggestedName;
  while (true) {
    std::optional<std::string> path =
        co_await choose(Gtk::FILE_CHOOSER_ACTION_SAVE, "Save as", "Save", suggestion, lastFolder_);
    if (!path) co_return std::nullopt;
    const std::string chosen = fileName(*path);
    const std::string named = services::savedFileName(chosen, suggestedName);
    if (named == chosen) co_return path;
    const std::string renamed = path->substr(0, path->size() - chosen.size()) + named;
    std::error_code error;
    if (!std::filesystem::exists(renamed, error)) co_return renamed;
    // The chooser asked about replacing the name as chosen, not the one it
    // takes: it opens again over that one, to ask about it.
    suggestion = named;
  }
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
  co_return co_await choose(Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER, "Choose a Scrivener project (.scriv)", "Choose", "",
                            lastFolder_);
}

platform::Task<std::optional<std::string>> SystemFileService::pickFolder(std::string title) {
  co_return co_await choose(Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER, title, "Choose", "", lastFolder_);
}

}  // namespace tavro::app
