#pragma once

#include <gio/gio.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::url_opener {

// Starts a program with these arguments (the first names the program),
// without a shell and without waiting for it.
using Launcher = std::function<gboolean(const std::vector<std::string> &argv, GError **error)>;

// Whether address is a web (http, https) or mail (mailto) address that is
// safe to hand to the desktop's opener: anything else could start another
// handler or be read as an option.
bool is_openable_address(std::string_view address);

// Hands an openable address to "xdg-open" as its one argument through
// launch; refuses every other address without launching anything.
gboolean open_address(const gchar *address, const Launcher &launch, GError **error);

// The launcher of the running program: g_spawn, searching PATH.
gboolean spawn_detached(const std::vector<std::string> &argv, GError **error);

}  // namespace tavro::url_opener
