#include "tavro/services/open_url.hpp"

#include "tavro/services/child_process.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tavro::services {

namespace {

constexpr std::array<std::string_view, 3> kBrowserSchemes = {"http", "https", "mailto"};

bool hasControlOrSpace(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool isBrowserAddress(std::string_view address) {
  if (address.empty() || hasControlOrSpace(address)) return false;
  std::string text(address);
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr), g_uri_unref);
  if (!uri) return false;
  std::unique_ptr<gchar, decltype(&g_free)> scheme(g_ascii_strdown(g_uri_get_scheme(uri.get()), -1), g_free);
  std::string_view name(scheme.get());
  if (std::find(kBrowserSchemes.begin(), kBrowserSchemes.end(), name) == kBrowserSchemes.end()) return false;
  const gchar* host = g_uri_get_host(uri.get());
  // A web address names its host; a mail address its recipient.
  if (name == "mailto") return host == nullptr && *g_uri_get_path(uri.get()) != '\0';
  return host != nullptr && *host != '\0';
}

void launchDetached(const std::vector<std::string>& argv) {
  std::vector<gchar*> arguments;
  for (const auto& argument : argv) arguments.push_back(const_cast<gchar*>(argument.c_str()));
  arguments.push_back(nullptr);
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, arguments.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error)) {
    bool missing = g_error_matches(error, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT);
    std::string message = error->message;
    g_error_free(error);
    if (missing) throw ProgramNotFound(argv.front());
    throw std::runtime_error("The program " + argv.front() + " could not be started: " + message);
  }
}

void openInBrowser(const std::string& address, const DetachedLauncher& launch) {
  if (!isBrowserAddress(address)) {
    throw AddressRefused("Only web addresses (http, https) and mail addresses (mailto) can be opened.");
  }
  launch({"xdg-open", address});
}

}  // namespace tavro::services
