#include "tavro_voices/bridge_voice_engine.hpp"

#include "bridge_child.hpp"
#include "tavro_voices/speakable_text.hpp"
#include "tavro_voices/speech_markup.hpp"
#include "tavro_voices/wav_file.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace tavro::voices {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::size_t errorTailLines = 200;
// A reply's audio larger than this is no speech the program asked for.
constexpr std::size_t largestReplyWav = std::size_t{1} << 30;
constexpr auto cancelPoll = std::chrono::milliseconds(100);

std::string readSmallFile(const std::string& path, std::size_t limit, bool followLinks) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) return {};
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= limit;) bytes.append(buffer, n);
  ::close(fd);
  return bytes.size() > limit ? std::string() : bytes;
}

// Writes the file through a new name made with O_EXCL, then renames it, so
// a link planted at either name is never followed.
bool writePrivateFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".new";
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// The line quoted when a child ends: the last about memory, else the last
// naming an error, else the last.
std::string tellingLine(const std::deque<std::string>& tail) {
  static const std::regex outOfMemory("out of memory|OutOfMemory", std::regex::icase);
  std::vector<std::string> lines;
  for (const auto& line : tail) {
    auto first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) continue;
    auto last = line.find_last_not_of(" \t\r\n");
    lines.push_back(line.substr(first, last - first + 1));
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (std::regex_search(*it, outOfMemory)) return *it;
  }
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    if (it->find("Error") != std::string::npos) return *it;
  }
  return lines.empty() ? std::string() : lines.back();
}

}  // namespace

// One child process and what waits on it.
struct BridgeRun {
  std::unique_ptr<BridgeChild> process;
  std::string requestFolder;
  bool ready = false;
  std::deque<std::string> errorTail;
  std::vector<platform::Completer<void>> startWaiters;
  std::map<std::int64_t, platform::Completer<Json>> pending;

  void failAll(const std::exception_ptr& failure) {
    for (auto& waiter : std::exchange(startWaiters, {})) waiter.fail(failure);
    for (auto& [id, reply] : std::exchange(pending, {})) reply.fail(failure);
  }
};

struct BridgeVoiceEngine::Core {
  Core(VoiceEngineKindId kind, std::string root, std::string privateFolder, platform::Clock& clock)
      : kind(VoiceEngineKind::of(kind)), root(std::move(root)), privateFolder(std::move(privateFolder)), clock(clock) {}

  VoiceEngineKind kind;
  std::string root;
  std::string privateFolder;
  platform::Clock& clock;
  std::shared_ptr<BridgeRun> run;
  std::int64_t counter = 0;
  int referenceFiles = 0;
  std::map<std::string, std::string> references;

  std::string label() const { return std::string(kind.label); }
  std::string env() const { return root + "/envs/" + (kind.kind == VoiceEngineKindId::voxcpm ? "vox" : "ming"); }
  std::string script() const { return root + "/bridge/bridge_" + std::string(kind.id) + ".py"; }
  std::string pidFile() const { return privateFolder + "/tavro-bridge-" + std::string(kind.id) + ".pid"; }
};

namespace {

using Core = std::shared_ptr<BridgeVoiceEngine::Core>;

void removeFolder(const std::string& folder) {
  std::error_code ignored;
  if (!folder.empty()) fs::remove_all(folder, ignored);
}

void endStrayChild(const Core& core) {
  std::string text = readSmallFile(core->pidFile(), 64, false);
  char* end = nullptr;
  long pid = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || pid <= 1) return;
  std::string commandLine = readSmallFile("/proc/" + std::to_string(pid) + "/cmdline", 1 << 16, true);
  if (commandLine.find(core->script()) != std::string::npos) ::kill(static_cast<pid_t>(pid), SIGTERM);
}

void onOutputLine(const std::shared_ptr<BridgeRun>& run, const std::string& line) {
  auto message = platform::tryReadJson(line);
  if (!message || !message->is_object()) return;
  if (message->contains("ready") && (*message)["ready"] == true && !run->ready) {
    run->ready = true;
    for (auto& waiter : std::exchange(run->startWaiters, {})) waiter.complete();
  }
  if (message->contains("id") && (*message)["id"].is_number_integer()) {
    auto found = run->pending.find((*message)["id"].get<std::int64_t>());
    if (found == run->pending.end()) return;
    auto reply = found->second;
    run->pending.erase(found);
    reply.complete(*message);
  }
}

void onEnded(const std::weak_ptr<BridgeVoiceEngine::Core>& weakCore, const std::shared_ptr<BridgeRun>& run, int code) {
  auto core = weakCore.lock();
  bool current = core && core->run == run;
  std::exception_ptr failure;
  std::string label = core ? core->label() : "The bridge";
  std::string line = tellingLine(run->errorTail);
  if (!current) {
    failure = std::make_exception_ptr(VoiceEngineCancelled());
  } else if (run->ready) {
    failure = std::make_exception_ptr(VoiceEngineException(label + " stopped (" + std::to_string(code) + "): " + line));
  } else {
    failure = std::make_exception_ptr(
        BridgeStartFailed(label + " couldn\u2019t start (" + std::to_string(code) + "): " + line));
  }
  if (current) {
    core->run.reset();
    if (!run->ready) removeFolder(run->requestFolder);
  }
  run->failAll(failure);
}

std::shared_ptr<BridgeRun> startChild(const Core& core) {
  endStrayChild(core);
  auto run = std::make_shared<BridgeRun>();
  std::string pattern = core->privateFolder + "/tavro-" + std::string(core->kind.id) + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw VoiceEngineException(core->label() + " couldn\u2019t make its request folder.");
  }
  run->requestFolder = pattern;
  std::weak_ptr<BridgeVoiceEngine::Core> weakCore = core;
  std::weak_ptr<BridgeRun> weakRun = run;
  BridgeChild::Handlers handlers{[weakRun](const std::string& line) {
                                   if (auto run = weakRun.lock()) onOutputLine(run, line);
                                 },
                                 [weakRun](const std::string& line) {
                                   if (auto run = weakRun.lock()) {
                                     run->errorTail.push_back(line);
                                     if (run->errorTail.size() > errorTailLines) run->errorTail.pop_front();
                                   }
                                 },
                                 [weakCore, weakRun](int code) {
                                   if (auto run = weakRun.lock()) onEnded(weakCore, run, code);
                                 }};
  try {
    run->process = std::make_unique<BridgeChild>(
        std::vector<std::string>{core->env() + "/bin/python", core->script()},
        std::map<std::string, std::string>{
            {"PYTHONNOUSERSITE", "1"}, {"HF_HOME", core->root + "/hf"}, {bridgeRootVariable, core->root}},
        std::move(handlers));
  } catch (...) {
    removeFolder(run->requestFolder);
    throw;
  }
  writePrivateFile(core->pidFile(), std::to_string(run->process->pid()));
  return run;
}

platform::Task<std::shared_ptr<BridgeRun>> started(Core core) {
  if (!core->run) core->run = startChild(core);
  auto run = core->run;
  if (run->ready) co_return run;
  platform::Completer<void> ready;
  run->startWaiters.push_back(ready);
  platform::Task<void> waiting = ready.task();
  co_await waiting;
  co_return run;
}

std::string referenceWav(const Core& core, const BridgeRun& run, const VoiceReference& reference) {
  std::error_code ignored;
  auto known = core->references.find(reference.id);
  if (known != core->references.end() && fs::exists(known->second, ignored)) return known->second;
  std::string path = run.requestFolder + "/ref-" + std::to_string(core->referenceFiles++) + ".wav";
  auto bytes = encodeWav16(reference.samples, 24'000);
  if (!writePrivateFile(path, std::string(bytes.begin(), bytes.end()))) {
    throw VoiceEngineException(core->label() + " couldn\u2019t write the voice sample for the bridge.");
  }
  core->references[reference.id] = path;
  return path;
}

platform::Task<VoiceAudio> ask(Core core, std::shared_ptr<BridgeRun> run, Json request,
                               std::optional<VoiceCancel> cancel) {
  std::int64_t id = request["id"];
  std::string out = request["out"];
  platform::Completer<Json> reply;
  run->pending.emplace(id, reply);
  if (!run->process) throw VoiceEngineException("stdio is not connected");
  try {
    run->process->writeLine(request.dump(-1, ' ', false, Json::error_handler_t::replace));
  } catch (const std::logic_error& failure) {
    run->pending.erase(id);
    throw VoiceEngineException(failure.what());
  }
  // The caller hears the reply or the flag, whichever comes first; a late
  // reply still takes its pending entry.
  platform::Completer<Json> outcome;
  platform::Task<Json> answered = outcome.task();
  platform::detach([](platform::Completer<Json> reply, platform::Completer<Json> outcome) -> platform::Task<void> {
    try {
      platform::Task<Json> replied = reply.task();
      outcome.complete(co_await replied);
    } catch (...) {
      outcome.fail(std::current_exception());
    }
  }(reply, outcome));
  auto poll = std::make_shared<std::unique_ptr<platform::Timer>>();
  auto check = std::make_shared<std::function<void()>>();
  if (cancel) {
    *check = [cancel, outcome, poll, check, &clock = core->clock]() {
      if (cancel->isCancelled()) {
        outcome.fail(std::make_exception_ptr(VoiceEngineCancelled()));
        *check = nullptr;
        return;
      }
      *poll = clock.startTimer(cancelPoll, [check] {
        if (*check) (*check)();
      });
    };
    (*check)();
  }
  // The poll refers to itself until it stops; ending it here breaks the loop.
  auto stopPolling = [&] {
    *check = nullptr;
    poll->reset();
  };
  Json answer;
  try {
    answer = co_await answered;
  } catch (...) {
    stopPolling();
    throw;
  }
  stopPolling();
  if (answer.value("ok", false) != true) {
    const Json error = answer.contains("error") ? answer["error"] : Json("no reason given");
    throw VoiceEngineException(core->label() + ": " + (error.is_string() ? error.get<std::string>() : error.dump()));
  }
  std::string bytes = readSmallFile(out, largestReplyWav, false);
  std::error_code ignored;
  fs::remove(out, ignored);
  auto wav = decodeWav16(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  co_return VoiceAudio(std::move(wav.samples), 24'000);
}

}  // namespace

std::string bridgePrivateFolder(const BridgeEnvironment& environment) {
  if (auto runtime = environment("XDG_RUNTIME_DIR"); runtime && !runtime->empty()) {
    std::string folder = *runtime + "/tavro";
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
        (info.st_mode & 0077) == 0) {
      return folder;
    }
  }
  std::string pattern = (fs::temp_directory_path() / "tavro-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("No private folder can be made for the bridges.");
  return pattern;
}

BridgeVoiceEngine::BridgeVoiceEngine(VoiceEngineKindId kind, std::string root, std::string privateFolder,
                                     platform::Clock& clock)
    : core_(std::make_shared<Core>(kind, std::move(root), std::move(privateFolder), clock)) {}

BridgeVoiceEngine::~BridgeVoiceEngine() { platform::detach(close()); }

std::string BridgeVoiceEngine::script() const { return core_->script(); }
std::string BridgeVoiceEngine::interpreter() const { return core_->env() + "/bin/python"; }
bool BridgeVoiceEngine::loaded() const { return static_cast<bool>(core_->run); }

platform::Task<VoiceAudio> BridgeVoiceEngine::speak(std::string text, VoiceReference reference, int seed, std::string,
                                                    std::optional<VoiceCancel> cancel) {
  auto core = core_;
  platform::Task<std::shared_ptr<BridgeRun>> starting = started(core);
  auto run = co_await starting;
  std::int64_t id = ++core->counter;
  Json request = Json::object();
  request["id"] = id;
  request["out"] = run->requestFolder + "/out-" + std::to_string(id) + ".wav";
  request["ref_wav"] = referenceWav(core, *run, reference);
  request["ref_text"] = reference.refText;
  request["seed"] = seed;
  request["language"] = "en";
  if (core->kind.kind == VoiceEngineKindId::voxcpm) {
    request["text"] = composedText(voxcpmText(text));
  } else {
    for (auto& [key, value] : mingRequest(text).items()) request[key] = value;
    if (request.contains("text") && request["text"].is_string()) {
      request["text"] = composedText(request["text"].get<std::string>());
    }
  }
  std::string words = request.value("text", "");
  bool silent = words.find_first_not_of(" \t\r\n") == std::string::npos;
  if (silent && SpeechMarkup::soundsIn(text).empty()) co_return VoiceAudio({}, 24'000);
  platform::Task<VoiceAudio> asked = ask(core, run, std::move(request), std::move(cancel));
  co_return co_await asked;
}

platform::Task<VoiceAudio> BridgeVoiceEngine::design(std::string description, int seed, std::string text, std::string) {
  auto core = core_;
  if (!core->kind.designsVoices) throw VoiceEngineException(core->label() + " makes voices from recordings only.");
  platform::Task<std::shared_ptr<BridgeRun>> starting = started(core);
  auto run = co_await starting;
  std::int64_t id = ++core->counter;
  std::string bare;
  for (char c : description) {
    if (c != '(' && c != ')') bare.push_back(c);
  }
  Json request = Json::object();
  request["id"] = id;
  request["out"] = run->requestFolder + "/out-" + std::to_string(id) + ".wav";
  request["seed"] = seed;
  request["text"] = composedText("(" + bare + ")" + SpeechMarkup::plain(text));
  platform::Task<VoiceAudio> asked = ask(core, run, std::move(request), std::nullopt);
  co_return co_await asked;
}

platform::Task<void> BridgeVoiceEngine::releaseDesign() { co_return; }

platform::Task<void> BridgeVoiceEngine::close() {
  auto run = std::exchange(core_->run, nullptr);
  core_->references.clear();
  if (!run) co_return;
  if (run->process) run->process->terminate();
  removeFolder(run->requestFolder);
  run->failAll(std::make_exception_ptr(VoiceEngineCancelled()));
}

std::vector<BridgeOffer> discoverBridges(const BridgeEnvironment& environment, const std::string& privateFolder,
                                         platform::Clock& clock) {
  if (environment(automatedRunVariable)) return {};
  std::string root;
  if (auto named = environment(bridgeRootVariable)) {
    root = *named;
  } else if (auto home = environment("HOME")) {
    root = *home + "/tavro-tts-bridge";
  } else {
    return {};
  }
  std::vector<BridgeOffer> offers;
  for (auto kind : {VoiceEngineKindId::voxcpm, VoiceEngineKindId::ming}) {
    auto engine = std::make_shared<BridgeVoiceEngine>(kind, root, privateFolder, clock);
    std::error_code ignored;
    if (fs::exists(engine->interpreter(), ignored) && fs::exists(engine->script(), ignored)) {
      offers.push_back({std::string(VoiceEngineKind::of(kind).id), engine});
    }
  }
  return offers;
}

}  // namespace tavro::voices
