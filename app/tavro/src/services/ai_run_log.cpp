/*
 * Appends events to a log file, one JSON object on each line, and keeps the file from growing
 * without end. Each add stamps the event with the clock's wall time, trims the file if it has
 * passed the cap, then appends. Without a file name, add does nothing. A separate helper names the
 * program's own functions on the current call stack.
 */
#include "tavro/services/ai_run_log.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <system_error>

namespace tavro::services {

namespace fs = std::filesystem;

AiRunLog::AiRunLog(std::optional<std::string> file, std::uintmax_t cap, platform::Clock& clock)
    : file_(std::move(file)), cap_(cap), clock_(clock) {}

std::string AiRunLog::timestamp(std::chrono::system_clock::time_point at) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch()).count();
  // Division rounds toward zero, so a time before 1970 needs one second less to keep the fraction
  // positive: -1 microsecond gives second -1 and fraction 999999.
  const std::time_t seconds = static_cast<std::time_t>(micros / 1000000 - (micros % 1000000 < 0 ? 1 : 0));
  const long fraction = static_cast<long>(micros - static_cast<long long>(seconds) * 1000000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[48];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  std::string result = text;
  char tail[16];
  std::snprintf(tail, sizeof tail, ".%03d", static_cast<int>(fraction / 1000));
  result += tail;
  // Milliseconds are always written and microseconds only when there are some: a fraction of 5000
  // gives .005, and 5123 gives .005123.
  if (fraction % 1000 != 0) {
    std::snprintf(tail, sizeof tail, "%03d", static_cast<int>(fraction % 1000));
    result += tail;
  }
  return result;
}

void AiRunLog::halveIfOverCap() {
  std::error_code error;
  const fs::path path(*file_);
  if (!fs::exists(path, error)) return;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size <= cap_) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
  in.close();
  std::string kept;
  // The newer half stays, with the odd line: of five lines the first two go and three are kept.
  for (std::size_t i = lines.size() / 2; i < lines.size(); ++i) kept += lines[i] + "\n";
  // Written beside the log and renamed over it, so a crash keeps one whole file.
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << kept;
    out.flush();
    if (!out) return;
  }
  // A failed rename is ignored and leaves the old log in place, still over the cap, so the next
  // add tries again.
  fs::rename(temporary, path, error);
}

void AiRunLog::add(const std::string& event, const nlohmann::ordered_json& fields) {
  if (!file_) return;
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["at"] = timestamp(clock_.wallNow());
  line["event"] = event;
  // A field called at or event replaces the value set above.
  for (const auto& [key, value] : fields.items()) line[key] = value;
  // Made before the file is touched: a value that cannot be written is the
  // caller's error, not a lost event.
  const std::string text = line.dump() + "\n";
  try {
    // Trimmed before the append, so the newest line may leave the file over the cap until the next
    // add.
    halveIfOverCap();
    std::ofstream out(*file_, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
  } catch (const std::exception&) {
    // The file system failed: the event is lost, the feature goes on.
  }
}

std::vector<std::string> AiRunLog::caller() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  std::vector<std::string> result;
  if (!symbols) return result;
  // Captures the symbol between the opening bracket and the plus sign of a frame; a frame that has
  // only an offset there does not match and is skipped.
  static const std::regex mangled(R"(\(([^+)]+)\+)");
  for (int i = 0; i < count && result.size() < 5; ++i) {
    const std::string frame = symbols.get()[i];
    std::smatch match;
    if (!std::regex_search(frame, match, mangled)) continue;
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(match[1].str().c_str(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : match[1].str();
    // The search covers the whole demangled signature, parameter types included. A name that could
    // not be demangled has no "tavro::" in it and is dropped here.
    if (name.find("tavro::") == std::string::npos || name.find("AiRunLog") != std::string::npos) continue;
    result.push_back(std::regex_replace(name, std::regex(R"(^#\d+\s+)"), ""));
  }
  return result;
}

}  // namespace tavro::services
