// Hearing the staged voice read a line, playing each candidate's sample,
// and the engines that read or make voices on this device.
#include "tavro/bloc/voices/voice_screen_cubit.hpp"

#include "../shared/trimmed_text.hpp"
#include "overloaded.hpp"

#include <tavro/audio/voices/cast.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_voices/speech_markup.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tavro::bloc {

namespace {

constexpr const char* kBuiltinEngineId = "tinyvoca";
constexpr const char* kBuiltinsMissing = "The built-in voices aren\u2019t part of this version.";

// A row without a kind gives an empty string, so it matches no real kind id.
std::string engineKindIdOf(const audio::EngineInfo& row) {
  return row.kind ? std::string(voices::VoiceEngineKind::of(*row.kind).id) : std::string();
}

bool rowsHaveKind(const std::vector<audio::EngineInfo>& rows, const std::string& kind) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const audio::EngineInfo& row) { return engineKindIdOf(row) == kind; });
}

// Splits at white space alone, so punctuation stays with its word: "Well, no." counts as 2.
std::size_t lineWordCount(const std::string& line) {
  std::istringstream words(line);
  std::size_t count = 0;
  for (std::string word; words >> word;) ++count;
  return count;
}

// The engine kind ids that route a request to an engine of their own; the
// others (and "qwen") are read by the graph's base engine.
std::optional<std::string> styleEngineOf(const std::optional<std::string>& kind) {
  if (!kind || *kind == "qwen" || !voices::VoiceEngineKind::byId(*kind)) return std::nullopt;
  return kind;
}

}  // namespace

bool VoiceScreenCubit::voicesReadHere() { return links_.studio->engineGraphHere(); }

// Lists the engines that can fill the role now, at most one for each kind. The first row that
// passes wins, so the catalogue's order decides between two engines of the same kind.
std::vector<audio::EngineInfo> VoiceScreenCubit::ready(audio::EngineRole role) {
  // Every engine but the built-in voices' is reached through the engine
  // graph, which there is only with a pack here: a bridge or a key alone
  // would be offered and never start.
  const bool graphHere = voicesReadHere();
  const std::optional<audio::VoicePack> speak = links_.studio->speakPack();
  const std::optional<audio::VoicePack> design = links_.studio->designPack();
  std::vector<audio::EngineInfo> kept;
  for (auto& row : links_.studio->catalogue(elevenLabsKey_)) {
    const bool usable = row.state == audio::EngineState::builtIn || row.state == audio::EngineState::installed ||
                        row.state == audio::EngineState::keyAdded;
    // A row that belongs to a pack counts only if that pack is the one the studio speaks or
    // designs with. Rows without a pack, and those of zezuz, are exempt.
    const bool packHere = !row.pack || *row.pack == audio::VoicePack::zezuz || row.pack == speak || row.pack == design;
    const bool reached = graphHere || row.id == kBuiltinEngineId;
    // Asking for row.kind here lets callers of ready() dereference the kind without a check of
    // their own, as defaultMaker does.
    if (usable && reached && row.roles.contains(role) && row.kind && packHere &&
        !rowsHaveKind(kept, engineKindIdOf(row))) {
      kept.push_back(std::move(row));
    }
  }
  return kept;
}

std::vector<audio::EngineInfo> VoiceScreenCubit::makers() { return ready(audio::EngineRole::makesVoices); }

// The engines that can read now, plus the chosen one if it dropped out. A row in this list is
// therefore no proof that the engine can run; readByMissing() tells.
std::vector<audio::EngineInfo> VoiceScreenCubit::readers() {
  std::vector<audio::EngineInfo> rows = ready(audio::EngineRole::reads);
  const auto& readBy = state().readBy;
  if (readBy && !rowsHaveKind(rows, *readBy)) {
    // The chosen engine stays visible in the picker though it is not here.
    for (auto& row : links_.studio->catalogue(elevenLabsKey_)) {
      if (engineKindIdOf(row) == *readBy && row.roles.contains(audio::EngineRole::reads)) {
        rows.push_back(std::move(row));
        break;
      }
    }
  }
  return rows;
}

// True only when an engine was chosen and cannot read here now. It asks ready() and not readers(),
// because readers() adds the chosen engine back and the answer would hide its absence.
bool VoiceScreenCubit::readByMissing() {
  const auto& readBy = state().readBy;
  return readBy && !rowsHaveKind(ready(audio::EngineRole::reads), *readBy);
}

// The state keeps a kind id while the picker works with catalogue ids, and this leads from the
// first to the second. Searching readers() finds the chosen engine even when it is missing here.
std::optional<std::string> VoiceScreenCubit::catalogueIdOf(const std::optional<std::string>& kind) {
  if (!kind) return std::nullopt;
  for (const auto& row : readers()) {
    if (engineKindIdOf(row) == *kind) return row.id;
  }
  return std::nullopt;
}

// Stores the engine's kind, not its catalogue id. An unknown id, or a row without a kind, clears
// the choice, and hearKind() then falls back to the studio's own engine.
void VoiceScreenCubit::setReadBy(const std::string& catalogueId) {
  std::optional<std::string> kind;
  for (const auto& row : links_.studio->catalogue(elevenLabsKey_)) {
    if (row.id == catalogueId) {
      if (row.kind) kind = engineKindIdOf(row);
      break;
    }
  }
  VoiceScreenState next = state();
  next.readBy = std::move(kind);
  // The old estimate was worked out for the engine chosen before.
  next.hearSeconds.reset();
  emit(std::move(next));
}

// Looks for the engine in use, then for "system", and settles for the last row of the catalogue. A
// blank EngineInfo comes back only when the catalogue is empty.
audio::EngineInfo VoiceScreenCubit::deviceEngine() {
  const std::vector<audio::EngineInfo> rows = links_.studio->catalogue(elevenLabsKey_);
  const std::optional<std::string> inUse = links_.studio->deviceReadEngine();
  for (const std::string& wanted : {inUse.value_or(std::string()), std::string("system")}) {
    for (const auto& row : rows) {
      // wanted is empty when no engine is in use, and the test keeps that from matching a row with
      // an empty id.
      if (!wanted.empty() && row.id == wanted) return row;
    }
  }
  return rows.empty() ? audio::EngineInfo{} : rows.back();
}

std::optional<audio::EngineInfo> VoiceScreenCubit::builtinEngine() {
  for (auto& row : links_.studio->catalogue(elevenLabsKey_)) {
    if (row.id == kBuiltinEngineId) return std::move(row);
  }
  return std::nullopt;
}

// The preferred kind holds only if it can make voices now. Otherwise the studio picks among the
// kinds that can, and with no maker at all the answer is empty.
std::optional<std::string> VoiceScreenCubit::defaultMaker(const std::optional<std::string>& preferred) {
  const std::vector<audio::EngineInfo> rows = makers();
  if (rows.empty()) return std::nullopt;
  if (preferred && rowsHaveKind(rows, *preferred)) return preferred;
  std::vector<voices::VoiceEngineKindId> kinds;
  for (const auto& row : rows) kinds.push_back(*row.kind);
  return std::string(voices::VoiceEngineKind::of(links_.studio->defaultDesignEngine(kinds)).id);
}

// Picks the engine kind that reads the staged voice. A built-in voice goes to the built-in engine
// whatever the reader chosen; after that comes the chosen reader if it is here, then the studio's
// own pick.
std::optional<std::string> VoiceScreenCubit::hearKind() {
  const auto& staged = state().staged;
  if (staged && std::holds_alternative<BuiltinCandidate>(*staged)) return kBuiltinEngineId;
  if (state().readBy && !readByMissing()) return state().readBy;
  return links_.studio->deviceLineEngine();
}

// The built-in engine serves its own kind, and other kinds go to the graph. Each stands in when
// the other is absent, so null means that neither is there, and callers have to check for it.
std::shared_ptr<voices::VoiceEngine> VoiceScreenCubit::engineFor(const std::optional<std::string>& kind) {
  std::shared_ptr<voices::VoiceEngine> builtin = links_.studio->builtinEngine();
  if (kind == kBuiltinEngineId && builtin) return builtin;
  if (auto graph = links_.studio->engineGraph()) return graph;
  return builtin;
}

// Estimates the wait in seconds as 0.4 for each word times the engine's speed factor. With a
// factor of 2, a line of 20 words gives 16. A result of 3 or less is dropped as too short to
// announce, and so is an engine without a known factor.
std::optional<int> VoiceScreenCubit::estimate(const std::optional<std::string>& kind, const std::string& line) {
  // This is the same test by which styleEngineOf gives no engine. Keep the two in step, or the
  // estimate would be for a different engine than the one that reads.
  const bool readByBase = !kind || *kind == "qwen" || !voices::VoiceEngineKind::byId(*kind);
  std::optional<double> factor;
  if (kind == "zezuz" || (readByBase && links_.studio->readsWithZezuz())) {
    factor = links_.studio->zezuzSpeedFactor();
  } else if (readByBase) {
    factor = links_.studio->liveSpeedFactor();
  }
  if (!factor) return std::nullopt;
  const int seconds = static_cast<int>(std::lround(static_cast<double>(lineWordCount(line)) * 0.4 * *factor));
  if (seconds <= 3) return std::nullopt;
  return seconds;
}

// Takes the candidate by value because the coroutine can suspend, and the staged candidate it was
// copied from may be replaced meanwhile.
platform::Task<voices::VoiceReference> VoiceScreenCubit::referenceOf(VoiceCandidate candidate) {
  if (const auto* builtin = std::get_if<BuiltinCandidate>(&candidate)) {
    co_return audio::BuiltinVoices::reference(builtin->id).value();
  }
  if (auto* saved = std::get_if<SavedCandidate>(&candidate)) {
    platform::Task<voices::VoiceReference> reading = saved->library->reference(saved->voice);
    co_return co_await reading;
  }
  const auto& fresh = std::get<FreshCandidate>(candidate);
  // The transcript's hash is part of the id, so a changed transcript under the same key does not
  // find the earlier recording in auditions_. std::hash need not give the same value in another
  // run, so this id is not one to store.
  co_return voices::VoiceReference{
      "stage:" + fresh.key + ":" + std::to_string(std::hash<std::string>{}(fresh.source.transcript)),
      fresh.source.audio.samples(), fresh.source.transcript, std::nullopt, std::nullopt};
}

// Finds a voice to read with while none is staged. Tavro and the narrator get the built-in male
// voice, and a character is read by the project's narrator. A Heard without a reference makes
// hear() report that nothing reads.
platform::Task<VoiceScreenCubit::Heard> VoiceScreenCubit::unstaged() {
  const auto builtinMale = [] {
    Heard heard;
    if (audio::BuiltinVoices::here()) {
      heard.reference = audio::BuiltinVoices::reference(audio::BuiltinVoices::male);
      heard.kind = kBuiltinEngineId;
    }
    return heard;
  };
  if (std::holds_alternative<audio::TavroVoice>(subject_) || std::holds_alternative<audio::NarratorVoice>(subject_)) {
    co_return builtinMale();
  }
  const auto* character = std::get_if<audio::CharacterVoice>(&subject_);
  if (!character || !links_.project->current()) co_return Heard{};
  VoiceScreenStudio* studio = links_.studio;
  platform::Task<audio::Cast> gathering =
      audio::Cast::of(*links_.project, *links_.libraries, [studio] { return studio->deviceLineEngine(); });
  const audio::Cast cast = co_await gathering;
  const audio::Narration narration = cast.at(std::nullopt);
  // A character who is the narrator has no other narrator to borrow a voice from, so the built-in
  // one reads.
  if (narration.narrator == character->entryId) co_return builtinMale();
  platform::Task<std::optional<voices::VoiceReference>> finding = links_.libraries->reference(narration.narratorVoice);
  std::optional<voices::VoiceReference> reference = co_await finding;
  if (!reference) co_return Heard{};
  co_return Heard{std::move(reference), narration.engines.of(narration.narrator)};
}

// Reads the line in the staged voice, taking hear from idle through making to playing and back. A
// call that comes while another is under way returns at once. Finished audio is kept in
// auditions_, so hearing the same thing again skips the engine.
platform::Task<void> VoiceScreenCubit::hear() {
  if (state().hear != HearPhase::idle) co_return;
  // The cubit may be gone when a co_await returns. What is needed afterwards is therefore copied
  // into locals here, and *alive is tested before this method touches a member again.
  const std::shared_ptr<bool> alive = alive_;
  const std::function<void()> release = links_.release;
  audio::AudioOut& out = links_.studio->audioOut();
  std::string line = trimmedText(state().line);
  if (line.empty()) line = kSampleSentence;
  {
    VoiceScreenState making = state();
    making.hear = HearPhase::making;
    making.error.reset();
    making.playing.reset();
    emit(std::move(making));
  }
  try {
    Heard heard;
    if (state().staged) {
      platform::Task<voices::VoiceReference> finding = referenceOf(*state().staged);
      voices::VoiceReference reference = co_await finding;
      if (!*alive) co_return;
      heard = Heard{std::move(reference), hearKind()};
    } else {
      platform::Task<Heard> finding = unstaged();
      heard = co_await finding;
      if (!*alive) co_return;
    }
    std::shared_ptr<voices::VoiceEngine> engine = engineFor(heard.kind);
    if (!heard.reference || !engine) {
      VoiceScreenState nothing = state();
      nothing.hear = HearPhase::idle;
      nothing.error = kNothingReads;
      emit(std::move(nothing));
      co_return;
    }
    // The voice, the engine and the line together name a recording, so changing one of them makes
    // a new one. A reference id of "v1", the kind "qwen" and the line "Hi" give "v1|qwen|Hi".
    const std::string key = heard.reference->id + "|" + heard.kind.value_or("") + "|" + line;
    std::vector<std::uint8_t> wav;
    if (auto kept = auditions_.find(key); kept != auditions_.end()) {
      wav = kept->second;
    } else {
      VoiceScreenState waiting = state();
      waiting.hearSeconds = estimate(heard.kind, line);
      emit(std::move(waiting));
      if (links_.hold) links_.hold();
      // The exception is parked so that release runs after a failure as well as a success, once
      // for the hold above. It also runs before the *alive test, through the local copy, so the
      // hold ends even if the cubit is gone.
      std::exception_ptr failed;
      try {
        const std::string text =
            voices::SpeechMarkup::styled(line, voices::SpeechStyle{std::nullopt, styleEngineOf(heard.kind)});
        platform::Task<voices::VoiceAudio> speaking = engine->speak(text, *heard.reference, 1, "English", std::nullopt);
        voices::VoiceAudio spoken = co_await speaking;
        wav = spoken.toWav();
      } catch (...) {
        failed = std::current_exception();
      }
      if (release) release();
      if (failed) std::rethrow_exception(failed);
      if (!*alive) co_return;
      auditions_[key] = wav;
    }
    // The cubit can still exist and yet be closed, and then it must neither emit nor start a
    // sound.
    if (isClosed()) co_return;
    VoiceScreenState playing = state();
    playing.hear = HearPhase::playing;
    playing.hearSeconds.reset();
    emit(std::move(playing));
    // Whatever is sounding stops first, so two recordings do not overlap.
    platform::Task<void> stopping = out.stop();
    co_await stopping;
    platform::Task<void> sounding = out.play(std::move(wav));
    co_await sounding;
    if (!*alive) co_return;
  } catch (const voices::VoiceEngineException& failure) {
    if (!*alive) co_return;
    showError(failure.message());
  } catch (const std::exception& failure) {
    if (!*alive) co_return;
    showError(std::string("That couldn\u2019t be read. (") + failure.what() + ")");
  }
  // Reached after a reading and after a caught failure alike, so a new call can start. The state
  // is copied afresh here, which keeps an error that was just shown.
  VoiceScreenState idle = state();
  idle.hear = HearPhase::idle;
  idle.hearSeconds.reset();
  emit(std::move(idle));
}

// Clears the playing mark once the output has stopped. hear is left as it is, because hear() sets
// its own phase back when its play call returns.
platform::Task<void> VoiceScreenCubit::stop() {
  const std::shared_ptr<bool> alive = alive_;
  platform::Task<void> stopping = links_.studio->audioOut().stop();
  co_await stopping;
  if (!*alive) co_return;
  VoiceScreenState next = state();
  next.playing.reset();
  emit(std::move(next));
}

// Gives the candidate's sample as wav bytes. A saved voice reads it from its library and a fresh
// one converts the audio it carries, while a built-in voice has to speak the sample sentence,
// which is then kept for the next time.
platform::Task<std::vector<std::uint8_t>> VoiceScreenCubit::sampleOf(VoiceCandidate candidate) {
  if (auto* saved = std::get_if<SavedCandidate>(&candidate)) {
    platform::Task<std::vector<std::uint8_t>> reading = saved->library->sampleWav(saved->voice);
    co_return co_await reading;
  }
  if (const auto* fresh = std::get_if<FreshCandidate>(&candidate)) co_return fresh->source.audio.toWav();
  const std::string id = std::get<BuiltinCandidate>(candidate).id;
  // The prefix keeps these samples apart from the recordings that hear() stores in the same map.
  const std::string key = "sample|" + id;
  if (auto kept = auditions_.find(key); kept != auditions_.end()) co_return kept->second;
  std::shared_ptr<voices::VoiceEngine> engine = engineFor(kBuiltinEngineId);
  if (!engine) throw voices::VoiceEngineException(kBuiltinsMissing);
  const std::shared_ptr<bool> alive = alive_;
  platform::Task<voices::VoiceAudio> speaking =
      engine->speak(kSampleSentence, audio::BuiltinVoices::reference(id).value(), 1, "English", std::nullopt);
  voices::VoiceAudio spoken = co_await speaking;
  std::vector<std::uint8_t> wav = spoken.toWav();
  // Only the map needs the cubit to be there still. The bytes are returned either way.
  if (*alive) auditions_[key] = wav;
  co_return wav;
}

// Marks the candidate as playing before its sample is fetched, so the mark also covers the wait.
// Unlike hear() it does not turn away a second call; the later call takes over the mark.
platform::Task<void> VoiceScreenCubit::playSample(VoiceCandidate candidate) {
  const std::shared_ptr<bool> alive = alive_;
  // Made before the candidate is moved into sampleOf. At the end the same key tells whether the
  // mark still belongs to this call.
  const std::string key = candidateKey(candidate);
  audio::AudioOut& out = links_.studio->audioOut();
  {
    VoiceScreenState next = state();
    next.playing = key;
    next.error.reset();
    emit(std::move(next));
  }
  try {
    platform::Task<std::vector<std::uint8_t>> fetching = sampleOf(std::move(candidate));
    std::vector<std::uint8_t> wav = co_await fetching;
    if (!*alive) co_return;
    platform::Task<void> stopping = out.stop();
    co_await stopping;
    platform::Task<void> sounding = out.play(std::move(wav));
    co_await sounding;
    if (!*alive) co_return;
  } catch (const voices::VoiceEngineException& failure) {
    if (!*alive) co_return;
    showError(failure.message());
  } catch (const std::exception& failure) {
    if (!*alive) co_return;
    showError(std::string("That voice couldn\u2019t be played. (") + failure.what() + ")");
  }
  if (isClosed() || state().playing != key) co_return;  // a newer sample keeps its mark
  VoiceScreenState next = state();
  next.playing.reset();
  emit(std::move(next));
}

}  // namespace tavro::bloc
