/*
 * Lets a test hand exported text to another program and compare what that program understood. A
 * test writes a file, runs a shell command on it and, for pandoc, parses the JSON output and
 * flattens its nested inlines into the ExportRun form the exporter uses. The functions keep no
 * state between calls.
 */
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "tavro_export/emphasis.hpp"
#include "tavro_platform/text/utf16.hpp"

// Running the independent programs that check our files.
namespace tavro::exporting::testing {

// A failed open leaves the stream in a failed state, so the check at the end covers that too.
inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("could not write " + path);
}

// A missing file reads as an empty string, not as an error.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The program's standard output; fails the caller through the exit code.
inline std::string run(const std::string& command, int* exitCode = nullptr) {
  std::string output;
  // Error output is merged in, so a failing program's message appears in the test's own output.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) throw std::runtime_error("could not start " + command);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  // This is the raw wait status, where exit code 1 arrives as 256 on Linux; compare it with zero
  // only.
  const int status = ::pclose(pipe);
  if (exitCode) *exitCode = status;
  return output;
}

// The runs of a pandoc inline list, with Emph and Strong as flags.
inline void collectPandocInlines(const nlohmann::json& inlines, bool italic, bool bold, std::vector<ExportRun>& runs) {
  for (const nlohmann::json& item : inlines) {
    const std::string type = item["t"];
    if (type == "Str") {
      runs.push_back({platform::toUtf16(item["c"].get<std::string>()), italic, bold});
    } else if (type == "Space" || type == "SoftBreak") {
      runs.push_back({u" ", italic, bold});
    } else if (type == "LineBreak") {
      runs.push_back({u"\n", italic, bold});
    } else if (type == "Emph") {
      // One flag is set and the other passed on, so Strong inside Emph yields runs with both.
      collectPandocInlines(item["c"], true, bold, runs);
    } else if (type == "Strong") {
      collectPandocInlines(item["c"], italic, true, runs);
    } else if (type == "Quoted") {
      // Pandoc turns paired quotes into a Quoted node without the marks; the straight marks are
      // put back to match the source text.
      const char16_t* mark = item["c"][0]["t"] == "DoubleQuote" ? u"\"" : u"'";
      runs.push_back({mark, italic, bold});
      collectPandocInlines(item["c"][1], italic, bold, runs);
      runs.push_back({mark, italic, bold});
    } else if (item.contains("c") && item["c"].is_array()) {
      for (const nlohmann::json& part : item["c"]) {
        if (part.is_array()) collectPandocInlines(part, italic, bold, runs);
      }
    }
  }
}

inline std::vector<ExportRun> pandocRuns(const nlohmann::json& inlines) {
  std::vector<ExportRun> runs;
  collectPandocInlines(inlines, false, false, runs);
  // "It was " arrives as four runs, word and space apart, so they are tightened before anyone
  // compares them.
  return tightenRuns(runs);
}

// The text of pandoc metadata such as the title.
inline std::u16string pandocMetaText(const nlohmann::json& meta) {
  std::u16string text;
  for (const ExportRun& run : pandocRuns(meta["c"])) text += run.text;
  return text;
}

}  // namespace tavro::exporting::testing
