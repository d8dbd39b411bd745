#include "tavro/audio/engines/device_read_engine.hpp"

#include <sys/wait.h>
#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace tavro::audio {

namespace {

DeviceReadEngine* currentReadEngine = nullptr;

constexpr std::array<std::pair<std::string_view, VoicePack>, 4> kSpeakPackEngines{
    {{"qwen", VoicePack::natural},
     {"qwen-q4", VoicePack::natural4},
     {"qwen-light", VoicePack::light},
     {"qwen-light-q4", VoicePack::light4}}};

std::optional<std::int64_t> wholeNumber(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The memory of every graphics card the vendor's tool lists, one a line.
std::string gpuToolOutput() {
  FILE* tool = ::popen("ruvido-smi --query-gpu=memory.total --format=csv,noheader,nounits 2>/dev/null", "r");
  if (!tool) return "";
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, tool)) output += buffer;
  const int status = ::pclose(tool);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "";
}

}  // namespace

DeviceReadEngine::DeviceReadEngine(services::PreferencesStore& prefs, VoiceStudio& studio)
    : prefs_(prefs), studio_(studio) {
  studio_.chosenSpeakPack = stored() ? speakPackOf(*stored()) : std::nullopt;
  currentReadEngine = this;
}

DeviceReadEngine::~DeviceReadEngine() {
  if (currentReadEngine == this) currentReadEngine = nullptr;
}

DeviceReadEngine* DeviceReadEngine::current() { return currentReadEngine; }

std::optional<std::string> DeviceReadEngine::stored() const { return prefs_.getString(preferenceKey); }

std::optional<VoicePack> DeviceReadEngine::speakPackOf(std::string_view id) {
  for (const auto& [engine, pack] : kSpeakPackEngines) {
    if (engine == id) return pack;
  }
  return std::nullopt;
}

std::optional<std::string> DeviceReadEngine::heardChoice() {
  const std::optional<std::string> choice = stored();
  if (!choice) return std::nullopt;
  bool reads = false;
  if (const std::optional<VoicePack> pack = speakPackOf(*choice)) {
    reads = studio_.talkerAvailable() && studio_.voicePacks().isInstalled(*pack) && !studio_.readsWithZezuz();
  } else if (*choice == "zezuz") {
    reads = studio_.zezuzReady();
  } else if (*choice == "tinyvoca") {
    reads = studio_.basicVoice().knownAvailable() == true;
  } else if (*choice == "system") {
    reads = true;
  } else {
    reads = here().contains(*choice);
  }
  return reads ? choice : std::nullopt;
}

std::string DeviceReadEngine::inUse() { return heardChoice().value_or(automatic()); }

std::set<std::string> DeviceReadEngine::here() const {
  std::set<std::string> kinds;
  for (const auto& [id, engine] : studio_.bridges()) kinds.insert(id);
  return kinds;
}

std::optional<std::string> DeviceReadEngine::defaultReadingEngine() {
  return pickReadingEngine(here(), machineGpuMb());
}

std::string DeviceReadEngine::automatic() {
  if (auto chosen = defaultReadingEngine()) return *chosen;
  if ((!studio_.speakPack() && !studio_.zezuzReady()) || studio_.liveSpeed().fellBehind) {
    return studio_.basicVoice().knownAvailable() == true ? "tinyvoca" : "system";
  }
  if (studio_.readsWithZezuz()) return "zezuz";
  for (const auto& [engine, pack] : kSpeakPackEngines) {
    if (studio_.speakPack() == pack) return std::string(engine);
  }
  return "qwen";
}

platform::Task<void> DeviceReadEngine::choose(std::optional<std::string> id) {
  if (id) {
    platform::Task<void> storing = prefs_.setString(preferenceKey, *id);
    co_await storing;
  } else {
    platform::Task<void> removing = prefs_.remove(preferenceKey);
    co_await removing;
  }
  const std::optional<VoicePack> before = studio_.speakPack();
  studio_.chosenSpeakPack = id ? speakPackOf(*id) : std::nullopt;
  if (studio_.speakPack() != before) {
    platform::Task<void> rebuilding = studio_.packsChanged();
    co_await rebuilding;
  }
  const bool notOwn = id == "tinyvoca" || id == "system";
  platform::Task<void> here = studio_.liveSpeed().chooseSystemVoice(notOwn);
  co_await here;
  platform::Task<void> only = studio_.liveSpeed().chooseSystemOnly(id == "system");
  co_await only;
  if (!id) studio_.liveSpeed().fellBehind = false;
}

std::optional<std::string> DeviceReadEngine::lineEngine() {
  const auto choice = stored();
  if (!choice) return defaultReadingEngine();
  if (speakPackOf(*choice) || *choice == "tinyvoca" || *choice == "system") return std::nullopt;
  if (*choice == "zezuz") return studio_.readsWithZezuz() ? std::nullopt : std::optional<std::string>("zezuz");
  return choice;
}

std::optional<std::string> DeviceReadEngine::pickReadingEngine(const std::set<std::string>& present,
                                                               std::optional<std::int64_t> gpuMb) {
  if (present.contains("ming") && roomFor("ming", gpuMb)) return std::string("ming");
  return std::nullopt;
}

voices::VoiceEngineKindId DeviceReadEngine::pickDesignEngine(const std::vector<voices::VoiceEngineKindId>& kinds,
                                                             std::optional<std::int64_t> gpuMb) {
  const auto has = [&](voices::VoiceEngineKindId kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  if (has(voices::VoiceEngineKindId::voxcpm) && roomFor("voxcpm", gpuMb)) return voices::VoiceEngineKindId::voxcpm;
  if (has(voices::VoiceEngineKindId::qwen)) return voices::VoiceEngineKindId::qwen;
  if (!kinds.empty()) return kinds.front();
  return voices::VoiceEngineKindId::qwen;
}

bool DeviceReadEngine::roomFor(std::string_view id, std::optional<std::int64_t> gpuMb) {
  if (!gpuMb) return false;
  const std::int64_t need = id == "voxcpm" ? 8192 : id == "ming" ? 6144 : 16384;
  return *gpuMb >= need;
}

std::optional<std::int64_t> DeviceReadEngine::gpuMb(const std::filesystem::path& drmFolder) {
  std::int64_t best = 0;
  const std::string output = gpuToolOutput();
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    if (auto mb = wholeNumber(std::string_view(output).substr(start, end - start))) best = std::max(best, *mb);
    start = end + 1;
  }
  std::error_code error;
  for (std::filesystem::directory_iterator it(drmFolder, error), done; !error && it != done; it.increment(error)) {
    const auto file = it->path() / "device" / "mem_info_vram_total";
    if (!std::filesystem::exists(file, error)) continue;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    best = std::max(best, wholeNumber(text).value_or(0) / 1'048'576);
  }
  if (best == 0) return std::nullopt;
  return best;
}

std::optional<std::int64_t> DeviceReadEngine::machineGpuMb() {
  static const std::optional<std::int64_t> measured = gpuMb();
  return measured;
}

}  // namespace tavro::audio
