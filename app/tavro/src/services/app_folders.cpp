/*
 * Works out the home, support and documents folders from the XDG variables, with the usual
 * defaults behind them. Variables are read through an Environment function, so a caller can supply
 * its own values. A variable that is unset, empty or relative counts as absent. Nothing here
 * creates a folder.
 */
#include "tavro/services/app_folders.hpp"

#include <glib.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace tavro::services {

namespace {

bool isAbsolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

std::string withoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file: a quoted path
// that is absolute or starts with "$HOME". None when absent or malformed.
std::optional<std::string> documentsEntry(const std::string& file, const std::string& home) {
  // A file that cannot be opened yields no lines, and so no entry.
  std::ifstream in(file);
  std::string line;
  constexpr std::string_view prefix = "XDG_DOCUMENTS_DIR=\"";
  std::optional<std::string> found;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string_view rest = std::string_view(line).substr(prefix.size());
    auto close = rest.find('"');
    if (close == std::string_view::npos) continue;
    std::string_view value = rest.substr(0, close);
    if (value.substr(0, 5) == "$HOME") {
      std::string_view tail = value.substr(5);
      // Rejects a longer variable name: "$HOMEWORK/x" leaves the tail "WORK/x", while "$HOME"
      // alone is the home folder itself.
      if (!tail.empty() && tail.front() != '/') continue;
      found = home + std::string(tail);
    } else if (!value.empty() && value.front() == '/') {
      found = std::string(value);
    }
  }
  // The last usable line wins; a malformed one after it does not undo it.
  return found;
}

}  // namespace

Environment processEnvironment() {
  // Each call reads the variable afresh, and a variable set to nothing comes back as an empty
  // string, not as none.
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::string homeFolder(const Environment& environment) {
  if (auto home = environment("HOME"); isAbsolute(home)) return withoutTrailingSlashes(*home);
  // Even with a caller's own environment, this fallback asks GLib about the real process.
  return g_get_home_dir();
}

std::string supportFolder(const std::string& applicationId, const Environment& environment) {
  auto dataHome = environment("XDG_DATA_HOME");
  std::string base =
      isAbsolute(dataHome) ? withoutTrailingSlashes(*dataHome) : homeFolder(environment) + "/.local/share";
  return base + "/" + applicationId;
}

std::string documentsFolder(const Environment& environment) {
  std::string home = homeFolder(environment);
  auto configHome = environment("XDG_CONFIG_HOME");
  std::string config = isAbsolute(configHome) ? withoutTrailingSlashes(*configHome) : home + "/.config";
  auto documents = documentsEntry(config + "/user-dirs.dirs", home);
  return documents ? withoutTrailingSlashes(*documents) : home;
}

const char* applicationId() { return TAVRO_APPLICATION_ID; }

}  // namespace tavro::services
