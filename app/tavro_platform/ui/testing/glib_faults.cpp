#include "glib_faults.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <tavro_testing/glib_fault_lines.hpp>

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

test_rules::LogLevel levelOf(GLogLevelFlags level) {
  if (level & G_LOG_LEVEL_CRITICAL) return test_rules::LogLevel::critical;
  if (level & G_LOG_LEVEL_WARNING) return test_rules::LogLevel::warning;
  return test_rules::LogLevel::other;
}

GLogWriterOutput failOnFault(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  const std::string domain = fieldOf(fields, count, "GLIB_DOMAIN");
  const std::string message = fieldOf(fields, count, "MESSAGE");
  if (test_rules::isGlibFault(levelOf(level), domain, message)) {
    ADD_FAILURE() << (domain.empty() ? "(no domain)" : domain) << ": " << message;
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void failTestsOnGlibFaults() { g_log_set_writer_func(failOnFault, nullptr, nullptr); }

}  // namespace tavro::testing
