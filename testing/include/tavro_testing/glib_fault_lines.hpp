#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// What GLib and the libraries on it log that is a fault of the program, in
// the test process itself and in a program a test starts: a critical (a
// failed check of a call's arguments), a warning of GObject's (an object
// used once it was freed, a handler disconnected twice), a warning of GTK's
// or GDK's (a widget added to a container it is in, a menu detached twice),
// and an error of a task that nobody handled. The program's own other
// warnings (a file it could not save, say) are only printed.
namespace tavro::test_rules {

// A warning GTK prints for a cause outside the program, and why.
struct HarmlessWarning {
  std::string_view text;  // found in the message
  std::string_view why;
};

// Short, and each entry says why no program could mend it.
inline constexpr HarmlessWarning kHarmlessGtkWarnings[] = {
    {"Locale not supported by C library",
     "the machine lacks the locale its environment names (LANG, LC_ALL); GTK goes on in the C locale"},
};

// How reportUnhandledError logs an error that no one awaited.
inline constexpr std::string_view kUnhandledTaskError = "Unhandled error in a task";

inline bool isHarmlessGtkWarning(std::string_view message) {
  for (const HarmlessWarning& harmless : kHarmlessGtkWarnings) {
    if (message.find(harmless.text) != std::string_view::npos) return true;
  }
  return false;
}

enum class LogLevel { critical, warning, other };

// Whether a message logged in a domain ("Gtk", "GLib-GObject", "" for
// none) at a level is a fault of the program.
inline bool isGlibFault(LogLevel level, std::string_view domain, std::string_view message) {
  if (level == LogLevel::critical) return true;
  if (level != LogLevel::warning) return false;
  if (domain == "GLib-GObject") return true;
  if (domain == "Gtk" || domain == "Gdk") return !isHarmlessGtkWarning(message);
  return message.starts_with(kUnhandledTaskError);
}

// The lines of a program's output in which such a fault was logged. GLib
// writes "(program:pid): Domain-WARNING **: 12:00:00.000: message", and
// "** (program:pid): WARNING **: ..." for none.
inline std::vector<std::string> glibFaultLines(const std::string& output) {
  std::vector<std::string> faults;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    const std::string_view text = line;
    const bool critical = text.find("CRITICAL **") != std::string_view::npos;
    const std::size_t warning = text.find("WARNING **: ");
    if (!critical && warning == std::string_view::npos) continue;
    std::string_view domain;
    if (!critical && warning > 0 && text[warning - 1] == '-') {
      const std::size_t start = text.rfind(' ', warning) + 1;  // npos + 1 is 0
      domain = text.substr(start, warning - 1 - start);
    }
    // The message follows the time of day.
    std::string_view message = critical ? text : text.substr(warning + 12);
    if (const std::size_t after = message.find(": "); !critical && after != std::string_view::npos) {
      message = message.substr(after + 2);
    }
    if (isGlibFault(critical ? LogLevel::critical : LogLevel::warning, domain, message)) faults.push_back(line);
  }
  return faults;
}

}  // namespace tavro::test_rules
