/*
 * Checks an address by its characters, scheme and required parts, then passes it as a single
 * argument to a launcher supplied by the caller. A refused address sets the error and the launcher
 * is not called.
 */
#include "url_opener.h"

#include <algorithm>
#include <array>

namespace tavro::url_opener {

namespace {

constexpr std::array<std::string_view, 3> openable_schemes = {"http", "https", "mailto"};

bool has_control_or_space(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and wrongly count as a
    // control character.
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
  });
}

}  // namespace

bool is_openable_address(std::string_view address) {
  if (address.empty() || has_control_or_space(address)) {
    return false;
  }
  // GLib needs a terminating null, which a string_view does not promise.
  std::string text(address);
  GUri *uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) {
    return false;
  }
  // Lower case lets "HTTPS" match the list.
  gchar *scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
  bool known = std::find(openable_schemes.begin(), openable_schemes.end(), scheme) != openable_schemes.end();
  bool is_mail = g_strcmp0(scheme, "mailto") == 0;
  const gchar *host = g_uri_get_host(uri);
  // A web address names its host; a mail address names its recipient.
  bool complete = is_mail ? (host == nullptr && *g_uri_get_path(uri) != '\0') : (host != nullptr && *host != '\0');
  g_free(scheme);
  g_uri_unref(uri);
  return known && complete;
}

gboolean open_address(const gchar *address, const Launcher &launch, GError **error) {
  if (address == nullptr || !is_openable_address(address)) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT,
                        "Only web addresses (http, https) and mail addresses (mailto) can be opened.");
    return FALSE;
  }
  return launch({"xdg-open", address}, error);
}

gboolean spawn_detached(const std::vector<std::string> &argv, GError **error) {
  std::vector<gchar *> arguments;
  for (const std::string &argument : argv) {
    arguments.push_back(const_cast<gchar *>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  // TRUE means only that the program started. The argument pointers borrow from argv, which
  // outlives this call.
  return g_spawn_async(nullptr, arguments.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, error);
}

}  // namespace tavro::url_opener
