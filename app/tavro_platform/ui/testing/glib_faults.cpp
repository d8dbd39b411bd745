#include "glib_faults.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tavro::testing {

namespace {

std::string fieldOf(const GLogField* fields, gsize count, const char* key) {
  for (gsize i = 0; i < count; ++i) {
    if (std::strcmp(fields[i].key, key) != 0 || !fields[i].value) continue;
    const auto* text = static_cast<const char*>(fields[i].value);
    return fields[i].length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(fields[i].length));
  }
  return {};
}

bool isFault(GLogLevelFlags level, const std::string& domain) {
  if (level & G_LOG_LEVEL_CRITICAL) return true;
  return (level & G_LOG_LEVEL_WARNING) && domain == "GLib-GObject";
}

GLogWriterOutput failOnFault(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const std::string domain = fieldOf(fields, count, "GLIB_DOMAIN");
  if (isFault(level, domain)) {
    ADD_FAILURE() << (domain.empty() ? "(no domain)" : domain) << ": " << fieldOf(fields, count, "MESSAGE");
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void failTestsOnGlibFaults() { g_log_set_writer_func(failOnFault, nullptr, nullptr); }

}  // namespace tavro::testing
