/*
 * Provides a bundled female or male speech engine, picks its voice from written descriptions, and
 * can start it ahead of the first reading. The availability check builds the engine, and warming
 * up does nothing before that. The engine reads its description lookup through a shared slot, so
 * the lookup can be set or cleared after the engine exists. The warm start runs the check, fills
 * the slot and sets a timer, while its destructor stops the timer and empties the slot again.
 */
#include "tavro/audio/engines/basic_voice.hpp"

#include "tavro/audio/voices/voice_libraries.hpp"

#include <tavro_tinyvoca/engine/tiny_voca_engine.hpp>

#include <array>
#include <filesystem>
#include <string_view>
#include <thread>

namespace tavro::audio {

namespace {

// Matched against whole lower-case words, so an entry with a capital, space or hyphen would never
// be found.
constexpr std::array<std::string_view, 34> kFemaleWords{
    "woman", "women",  "female",   "feminine", "girl",  "girls",    "girlish",     "lady",    "ladies",
    "she",   "her",    "hers",     "mother",   "mum",   "mom",      "grandmother", "granny",  "grandma",
    "aunt",  "sister", "daughter", "wife",     "queen", "princess", "actress",     "soprano", "alto",
    "mezzo", "matron", "widow",    "nun",      "witch", "heroine",  "gal"};
constexpr std::array<std::string_view, 33> kMaleWords{
    "man", "men",     "male",   "masculine", "boy",   "boys",        "boyish",  "gentleman", "gentlemen",
    "he",  "him",     "his",    "father",    "dad",   "grandfather", "grandpa", "uncle",     "brother",
    "son", "husband", "king",   "prince",    "actor", "baritone",    "bass",    "tenor",     "guy",
    "lad", "monk",    "wizard", "hero",      "sir",   "bloke"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& words, std::string_view word) {
  for (auto listedWord : words) {
    if (listedWord == word) return true;
  }
  return false;
}

// The folder "data" beside the program.
std::string programDataFolder() {
  std::error_code ignored;
  // A failed read yields an empty path, which turns this into "data" relative to the working
  // folder.
  return (std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "data").string();
}

}  // namespace

// Without a data folder, the assets are sought beside the program. Only the two known voices are
// accepted from the preferences.
BasicVoice::BasicVoice(services::PreferencesStore& prefs, std::optional<std::string> dataFolder,
                       std::optional<std::string> libDir)
    : voice_(male),
      assetsRoot_(tinyvoca::TinyVocaAssets::root(dataFolder ? *dataFolder : programDataFolder()).string()),
      libDir_(std::move(libDir)) {
  if (auto chosen = prefs.getString("basicVoice"); chosen && (*chosen == female || *chosen == male)) voice_ = *chosen;
}

// Checks for the assets once and remembers the answer, building the engine in the same step. Until
// this has run, warmUp, warm and ready find no engine.
platform::Task<bool> BasicVoice::available() {
  if (!available_) {
    available_ = tinyvoca::TinyVocaAssets::inBundle(assetsRoot_);
    if (*available_) {
      tinyvoca::TinyVocaEngineConfig config;
      config.assets = [root = assetsRoot_] { return tinyvoca::TinyVocaVoiceEngine::readAssets(root); };
      config.defaultVoice = *tinyvoca::TinyVocaVoice::byId(voice_);
      config.voiceResolver =
          [descriptions = descriptions_, voice = voice_](
              const voices::VoiceReference& reference) -> platform::Task<std::optional<tinyvoca::TinyVocaVoice>> {
        // A copy, so the lookup being called survives if the slot is changed during the await.
        const DescriptionLookup lookup = *descriptions;
        if (!lookup) co_return std::nullopt;
        // Only the part before the first colon is looked up: "anna:2" asks for "anna". An id
        // without a colon is passed whole.
        platform::Task<std::optional<std::string>> asking = lookup(reference.id.substr(0, reference.id.find(':')));
        const std::optional<std::string> description = co_await asking;
        co_return tinyvoca::TinyVocaVoice::byId(forDescription(description, voice));
      };
      config.threads =
          tinyvoca::TinyVocaVoiceEngine::defaultThreads(static_cast<int>(std::thread::hardware_concurrency()));
      if (libDir_) config.runtimeLibrary = *libDir_ + "/libonnxruntime.so.1";
      engine_ = std::make_shared<tinyvoca::TinyVocaVoiceEngine>(std::move(config));
    }
  }
  co_return *available_;
}

// Replaces the content of the slot, not the slot itself; a null lookup makes the resolver return
// no voice.
void BasicVoice::describeVoicesWith(DescriptionLookup lookup) { *descriptions_ = std::move(lookup); }

platform::Task<void> BasicVoice::warmUp() {
  auto* engine = dynamic_cast<tinyvoca::TinyVocaVoiceEngine*>(engine_.get());
  if (!engine) co_return;
  platform::Task<void> starting = engine->start();
  co_await starting;
}

bool BasicVoice::warm() const {
  const auto* engine = dynamic_cast<const tinyvoca::TinyVocaVoiceEngine*>(engine_.get());
  return engine && engine->started();
}

bool BasicVoice::ready() const {
  const auto* engine = dynamic_cast<const tinyvoca::TinyVocaVoiceEngine*>(engine_.get());
  return engine && engine->running();
}

// Compares how many female and male words occur. "A king, father of a girl" scores two to one for
// male, and equal counts return the given voice.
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
      count();
    }
  }
  // Counts a word that runs to the end of the text.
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

// Shared by the warm start object, the begin coroutine and, weakly, the timer, so that begin can
// finish even if the object is gone.
struct BasicVoiceWarmStart::State {
  Links links;
  platform::Clock& clock;
  std::unique_ptr<platform::Timer> wait;
  bool ended = false;
  bool describing = false;
};

namespace {

// Runs detached with nobody to receive an exception, so standard ones end here.
platform::Task<void> warmUpQuietly(BasicVoice& basic) {
  try {
    platform::Task<void> starting = basic.warmUp();
    co_await starting;
  } catch (const std::exception&) {
    // The first reading starts it again and reports what fails.
  }
}

}  // namespace

// Takes the pointer by value, which keeps the state alive in the coroutine across the await.
platform::Task<void> BasicVoiceWarmStart::begin(std::shared_ptr<State> state) {
  BasicVoice& basic = *state->links.basicVoice;
  platform::Task<bool> checking = basic.available();
  const bool available = co_await checking;
  // The owner may have been destroyed during the check; going on would set a lookup that nobody
  // clears.
  if (!available || state->ended) co_return;
  // Holds a reference to the voice, which therefore has to outlive this callback. An unknown
  // answer counts as not available.
  BuiltinVoices::setHere([&basic] { return basic.knownAvailable().value_or(false); });
  basic.describeVoicesWith(state->links.descriptionOf);
  // Tells the destructor that the lookup in the slot was set here and needs clearing.
  state->describing = true;
  // The state owns the timer, so a strong pointer in its callback would form a cycle and keep both
  // alive.
  state->wait = state->clock.startTimer(BasicVoiceWarmStart::delay, [weak = std::weak_ptr(state)] {
    auto alive = weak.lock();
    if (!alive || alive->ended) return;
    // Asked when the delay is over, not when it begins. With no such function the start goes
    // ahead.
    if (alive->links.shouldStart && !alive->links.shouldStart()) return;
    platform::detach(warmUpQuietly(*alive->links.basicVoice));
  });
}

BasicVoiceWarmStart::BasicVoiceWarmStart(Links links, platform::Clock& clock)
    : state_(std::make_shared<State>(State{std::move(links), clock, nullptr})) {
  platform::detach(begin(state_));
}

BasicVoiceWarmStart::~BasicVoiceWarmStart() {
  // Set first, so a begin still waiting for the check stops there. In that case there is neither a
  // timer nor a lookup to undo.
  state_->ended = true;
  if (state_->wait) state_->wait->cancel();
  // The lookup belongs to whoever made this; the voice outlives it.
  if (state_->describing) state_->links.basicVoice->describeVoicesWith(nullptr);
}

// Builds a service that asks for its engine and voice through callbacks, so both follow the
// current settings. The BasicVoice is held by raw pointer and must outlive the service.
std::unique_ptr<VoiceTtsService> basicVoiceTts(BasicVoiceReading reading, platform::Clock& clock) {
  VoiceTtsService::Voice voice;
  BasicVoice* basic = reading.basicVoice;
  voice.engine = [basic, reads = reading.reads]() -> std::shared_ptr<voices::VoiceEngine> {
    // Yields no engine when reads is unset or says no.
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
    // A saved voice wins, and the description is not even requested then.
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
