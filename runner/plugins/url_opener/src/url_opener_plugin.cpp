/*
 * Registers a C callback that opens addresses through the detached launcher.
 */
#include "tavro_url_opener_plugin/url_opener_plugin.h"

#include <exception>

#include "url_opener.h"

namespace {

gboolean open_url(const gchar *address, GError **error) {
  // Building the strings and argument list can throw, and an exception must not cross into the C
  // caller, so it becomes a GError and FALSE.
  try {
    return tavro::url_opener::open_address(address, tavro::url_opener::spawn_detached, error);
  } catch (const std::exception &failure) {
    g_set_error(error, G_IO_ERROR, G_IO_ERROR_FAILED, "The address could not be opened: %s", failure.what());
  } catch (...) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_FAILED, "The address could not be opened.");
  }
  return FALSE;
}

}  // namespace

void url_opener_plugin_register_with_registrar(TavroPluginRegistrar *registrar) {
  const TavroUrlOpener opener = {open_url};
  tavro_plugin_registrar_provide_url_opener(registrar, &opener);
}
