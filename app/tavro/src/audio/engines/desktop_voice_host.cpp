/*
 * Answers questions about the desktop device: total memory from the kernel's meminfo text, and
 * free disk space from the df program. Running df is asynchronous: a GLib callback completes a
 * task that the coroutine awaits. The parsers take plain text and give an empty result when it
 * does not have the expected form.
 */
#include "tavro/audio/engines/desktop_voice_host.hpp"

#include <tavro_platform/async/completer.hpp>

#include <gio/gio.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace tavro::audio {

namespace {

// The whole text must be a number that fits: "12k", an empty text and an overflow all fail. A
// minus sign is accepted, so callers must deal with negatives.
std::optional<std::int64_t> dfDecimalField(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::string> findOnSearchPath(const std::string& name, const std::string& searchPath) {
  std::stringstream folders(searchPath);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // Empty entries are skipped, otherwise the candidate would be "/df" in the root folder.
    if (folder.empty()) continue;
    std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Lives on the heap because it must last until the callback, which takes ownership and deletes it.
struct DfRun {
  platform::Completer<std::optional<std::string>> reply;
};

void onDfOutput(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<DfRun> run(static_cast<DfRun*>(data));
  auto* process = G_SUBPROCESS(source);
  gchar* output = nullptr;
  bool read = g_subprocess_communicate_utf8_finish(process, result, &output, nullptr, nullptr);
  // Copied before the GLib buffer is freed; missing output becomes an empty text.
  std::string text = output != nullptr ? output : "";
  g_free(output);
  // The exit status is only meaningful after a normal exit, so that is tested first. A df ended by
  // a signal counts as failed.
  bool succeeded = read && g_subprocess_get_if_exited(process) && g_subprocess_get_exit_status(process) == 0;
  // Drops the reference obtained when the process was created, so it must come after the last use
  // of process.
  g_object_unref(process);
  run->reply.complete(succeeded ? std::optional(text) : std::nullopt);
}

// Runs "df -Pk folder"; its standard output when it exits with 0.
platform::Task<std::optional<std::string>> runDf(std::string program, std::string folder) {
  // The arguments go straight to the program without a shell, so spaces or quotes in the folder
  // need no escaping. The list must end with a null pointer.
  const gchar* argv[] = {program.c_str(), "-Pk", folder.c_str(), nullptr};
  GSubprocess* process = g_subprocess_newv(
      argv, GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_SILENCE), nullptr);
  if (process == nullptr) co_return std::nullopt;
  auto* run = new DfRun;
  // Taken before the call starts, since the callback deletes run and it must not be touched
  // afterwards.
  platform::Task<std::optional<std::string>> output = run->reply.task();
  g_subprocess_communicate_utf8_async(process, nullptr, nullptr, onDfOutput, run);
  co_return co_await output;
}

}  // namespace

// Whole mebibytes, rounded down: "MemTotal: 16384000 kB" gives 16000.
std::optional<std::int64_t> totalMemoryMb(const std::string& meminfo) {
  static const std::regex total(R"(MemTotal:\s+(\d+) kB)");
  std::smatch match;
  if (!std::regex_search(meminfo, match, total)) return std::nullopt;
  auto kibibytes = dfDecimalField(match[1].str());
  if (!kibibytes) return std::nullopt;
  return *kibibytes / 1024;
}

// Reads the fourth field of the last non-blank line. A row "/dev/sda1 1000 400 600 40% /" yields
// 600 KiB, so 614400 bytes.
std::optional<std::int64_t> availableBytesInDf(const std::string& output) {
  std::vector<std::string> lines;
  std::stringstream text(output);
  std::string line;
  while (std::getline(text, line)) lines.push_back(line);
  while (!lines.empty() && lines.back().find_first_not_of(" \t\r") == std::string::npos) lines.pop_back();
  while (!lines.empty() && lines.front().find_first_not_of(" \t\r") == std::string::npos) lines.erase(lines.begin());
  // The first line is the header, so a single line holds no figures.
  if (lines.size() < 2) return std::nullopt;
  std::stringstream last(lines.back());
  std::vector<std::string> fields;
  for (std::string field; last >> field;) fields.push_back(field);
  if (fields.size() < 4) return std::nullopt;
  auto kibibytes = dfDecimalField(fields[3]);
  // Checked before multiplying, because signed overflow is undefined.
  if (!kibibytes || *kibibytes < 0 || *kibibytes > INT64_MAX / 1024) return std::nullopt;
  return *kibibytes * 1024;
}

platform::Task<DeviceProfile> DesktopVoiceHost::profile() const {
  std::ifstream file(options_.systemRoot + "/proc/meminfo", std::ios::binary);
  std::optional<std::int64_t> ramMb;
  // If the file cannot be opened, the memory size stays unknown rather than becoming zero.
  if (file) {
    std::string text((std::istreambuf_iterator<char>(file)), {});
    ramMb = totalMemoryMb(text);
  }
  co_return DeviceProfile{true, ramMb};
}

platform::Task<std::optional<std::int64_t>> DesktopVoiceHost::freeBytes(std::string folder) const {
  const char* environmentPath = getenv("PATH");
  // A configured program path replaces PATH entirely. If neither is set, the search is empty and
  // the free space is unknown.
  std::string searchPath = options_.programPath.value_or(environmentPath != nullptr ? environmentPath : "");
  auto program = findOnSearchPath("df", searchPath);
  if (!program) co_return std::nullopt;
  platform::Task<std::optional<std::string>> run = runDf(*program, std::move(folder));
  auto output = co_await run;
  if (!output) co_return std::nullopt;
  co_return availableBytesInDf(*output);
}

// Grants at once without asking the system.
platform::Task<bool> DesktopVoiceHost::ensureMicPermission() const { co_return true; }

}  // namespace tavro::audio
