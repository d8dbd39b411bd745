/*
 * Sets up a bundled speech engine with a female or male voice and wraps it as a text-to-speech
 * service. The engine is built on the first availability check and only if its assets are present,
 * so that check has to come before the engine is of use. The service takes a saved voice first,
 * then one guessed from a written description, then the preferred voice.
 */
#include "tavro/audio/basic_voice.hpp"

#include <tavro_tinyvoca/engine/tiny_voca_engine.hpp>

#include <array>
#include <filesystem>
#include <string_view>
#include <thread>

namespace tavro::audio {

namespace {

// Entries must be lower case and plain a to z, because forDescription lowers letters and splits at
// everything else.
constexpr std::array<std::string_view, 34> kFemaleWords{
    "woman",  "women", "female", "feminine", "girl",    "girls",   "girlish", "lady",    "ladies",
    "she",    "her",   "hers",   "mother",   "mum",     "mom",     "grandmother", "granny", "grandma",
    "aunt",   "sister", "daughter", "wife",  "queen",   "princess", "actress", "soprano", "alto",
    "mezzo",  "matron", "widow", "nun",      "witch",   "heroine", "gal"};
constexpr std::array<std::string_view, 33> kMaleWords{
    "man",    "men",    "male",    "masculine", "boy",   "boys",  "boyish", "gentleman", "gentlemen",
    "he",     "him",    "his",     "father",    "dad",   "grandfather", "grandpa", "uncle", "brother",
    "son",    "husband", "king",   "prince",    "actor", "baritone", "bass", "tenor", "guy",
    "lad",    "monk",   "wizard",  "hero",      "sir",   "bloke"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word) {
  for (auto listedWord : words) {
    // Whole words only: "woman" does not count as "man".
    if (listedWord == word) return true;
  }
  return false;
}

// The folder "data" beside the program.
std::string programDataFolder() {
  std::error_code ignored;
  // If the link cannot be read the path is empty, and the result is the relative folder "data".
  return (std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "data").string();
}

}  // namespace

BasicVoice::BasicVoice(services::PreferencesStore& prefs, std::optional<std::string> dataFolder,
                       std::optional<std::string> libDir)
    : voice_(male),
      assetsRoot_(tinyvoca::TinyVocaAssets::root(dataFolder ? *dataFolder : programDataFolder()).string()),
      libDir_(std::move(libDir)) {
  // Any other stored value is ignored and the voice stays male.
  if (auto chosen = prefs.getString("basicVoice"); chosen && (*chosen == female || *chosen == male)) voice_ = *chosen;
}

platform::Task<bool> BasicVoice::available() {
  // The first answer is kept, a negative one included, so assets added later are not noticed by
  // this object.
  if (!available_) {
    available_ = tinyvoca::TinyVocaAssets::inBundle(assetsRoot_);
    if (*available_) {
      tinyvoca::TinyVocaEngineConfig config;
      // The path is copied into the closure, so reading the assets does not depend on this object.
      config.assets = [root = assetsRoot_] { return tinyvoca::TinyVocaVoiceEngine::readAssets(root); };
      config.defaultVoice = *tinyvoca::TinyVocaVoice::byId(voice_);
      config.threads = tinyvoca::TinyVocaVoiceEngine::defaultThreads(static_cast<int>(std::thread::hardware_concurrency()));
      if (libDir_) config.runtimeLibrary = *libDir_ + "/libonnxruntime.so.1";
      engine_ = std::make_shared<tinyvoca::TinyVocaVoiceEngine>(std::move(config));
    }
  }
  co_return *available_;
}

// Counts gendered words and lets the larger count win. "An old woman and her son" has two female
// words and one male, so it gives female; a tie or no description returns the given voice.
std::string BasicVoice::forDescription(const std::optional<std::string>& description, const std::string& voice) {
  int femaleWords = 0;
  int maleWords = 0;
  std::string word;
  const auto count = [&] {
    if (listed(kFemaleWords, word)) ++femaleWords;
    if (listed(kMaleWords, word)) ++maleWords;
    word.clear();
  };
  for (char c : description.value_or("")) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower >= 'a' && lower <= 'z') {
      word += lower;
    } else {
      // Any other byte ends a word, so "step-mother" is counted as "step" and "mother". Runs of
      // separators count an empty word, which matches nothing.
      count();
    }
  }
  // The last word has no separator after it and would be missed without this call.
  count();
  if (femaleWords > maleWords) return female;
  if (maleWords > femaleWords) return male;
  return voice;
}

voices::VoiceReference BasicVoice::reference(const std::string& voice) {
  voices::VoiceReference reference;
  reference.id = "tinyvoca:" + voice;
  return reference;
}

std::unique_ptr<VoiceTtsService> basicVoiceTts(BasicVoiceReading reading, platform::Clock& clock) {
  VoiceTtsService::Voice voice;
  BasicVoice* basic = reading.basicVoice;
  // Asked on each call, so a change in reads takes effect without a new service. The raw pointer
  // means the BasicVoice must outlive the service.
  voice.engine = [basic, reads = reading.reads]() -> std::shared_ptr<voices::VoiceEngine> {
    return reads && reads() ? basic->engine() : nullptr;
  };
  voice.fallback = reading.systemSpeech;
  voice.onError = reading.onError;
  voice.out = reading.out;
  voice.reference = [basic, saved = reading.savedVoice,
                     description = reading.description]() -> platform::Task<std::optional<voices::VoiceReference>> {
    std::optional<std::string> chosen;
    if (saved) {
      platform::Task<std::optional<std::string>> asking = saved();
      chosen = co_await asking;
    }
    // The description is fetched only when no voice was saved; chosen holds a value after this
    // block.
    if (!chosen) {
      std::optional<std::string> written;
      if (description) {
        platform::Task<std::optional<std::string>> asking = description();
        written = co_await asking;
      }
      chosen = BasicVoice::forDescription(written, basic->voice());
    }
    co_return BasicVoice::reference(*chosen);
  };
  return std::make_unique<VoiceTtsService>(std::move(voice), clock);
}

}  // namespace tavro::audio
