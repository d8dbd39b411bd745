/*
 * Drives the screen on which a voice is chosen for one subject: Tavro, the narrator, a character
 * or a shelf voice. load() puts the assigned voice into both current and staged; stage() and
 * stageNone() then change the staged side, and use() writes it out and loads again. A clip takes a
 * side path: takeClip() keeps it and confirmWords() turns it into a candidate held in recording,
 * not in staged. The coroutines that touch members after a wait copy the shared alive flag first,
 * because the destructor clears it and the members are gone from then on.
 */
#include "tavro/bloc/voices/voice_screen_cubit.hpp"

#include "../shared/trimmed_text.hpp"
#include "overloaded.hpp"

#include <tavro/audio/voices/cast.hpp>
#include <tavro/audio/voices/voice_clip.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_voices/audio_format_error.hpp>
#include <tavro_voices/stream_player.hpp>
#include <tavro_voices/voice_loudness.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <utility>

namespace tavro::bloc {

namespace {

// Without a candidate the key is empty, so two missing candidates compare equal and a missing one
// differs from any real one.
std::optional<std::string> keyOfCandidate(const std::optional<VoiceCandidate>& candidate) {
  if (!candidate) return std::nullopt;
  return candidateKey(*candidate);
}

std::string lowerCasedVoiceName(std::string_view text) {
  return platform::toUtf8(platform::toLowerCase(platform::toUtf16(text)));
}

// Computes the speaker embedding of a new or copied voice in the background;
// without one the engines simply work from the clip.
platform::Task<void> embedSavedVoice(audio::VoiceLibraries& libraries, VoiceScreenStudio& studio, std::string voiceId) {
  // Nobody awaits this task once it is detached, so whatever is thrown has to end here.
  try {
    platform::Task<std::optional<voices::VoiceReference>> finding = libraries.reference(voiceId);
    std::optional<voices::VoiceReference> reference = co_await finding;
    // A voice that already has an embedding is passed over, so asking again for the same voice
    // computes nothing.
    if (reference && !reference->embedding) {
      platform::Task<std::optional<std::vector<float>>> embedding = studio.speakerEmbedding(std::move(*reference));
      co_await embedding;
    }
  } catch (...) {
    // The voice keeps working from its clip.
  }
}

}  // namespace

// Compares by key, then by readBy. Choosing another reader for the same saved or fresh voice
// counts as a change; for a built-in voice or none, readBy is ignored.
bool VoiceScreenState::changed() const {
  if (keyOfCandidate(staged) != keyOfCandidate(current)) return true;
  if (!staged || std::holds_alternative<BuiltinCandidate>(*staged)) return false;
  return readBy != currentReadBy;
}

VoiceScreenCubit::VoiceScreenCubit(VoiceScreenLinks links, audio::VoiceSubject subject)
    : platform::Cubit<VoiceScreenState>(VoiceScreenState{}), links_(std::move(links)), subject_(std::move(subject)) {}

// Waiting coroutines hold their own share of this flag and read it when they resume, after the
// cubit's memory may have gone.
VoiceScreenCubit::~VoiceScreenCubit() { *alive_ = false; }

void VoiceScreenCubit::showError(std::string message) {
  VoiceScreenState next = state();
  next.error = std::move(message);
  emit(std::move(next));
}

platform::Task<void> VoiceScreenCubit::load() {
  // The shared copy outlives the cubit. It is tested after each wait, before a member is used
  // again.
  const std::shared_ptr<bool> alive = alive_;
  try {
    // The key lookup has its own try so that its failure counts as having no key and the rest of
    // the load still goes ahead.
    try {
      platform::Task<bool> asking = links_.studio->hasElevenLabsKey();
      const bool stored = co_await asking;
      if (!*alive) co_return;
      elevenLabsKey_ = stored;
    } catch (...) {
      if (!*alive) co_return;
      elevenLabsKey_ = false;
    }
    platform::Task<audio::VoiceAssignment> reading = links_.voices->of(subject_);
    const audio::VoiceAssignment assignment = co_await reading;
    if (!*alive) co_return;
    platform::Task<std::optional<VoiceCandidate>> finding = candidateOf(assignment.voice);
    const std::optional<VoiceCandidate> candidate = co_await finding;
    if (!*alive) co_return;

    // The sample sentence stays for subjects that are not characters, and for a character where
    // lineToHear() picks nothing.
    std::string line = kSampleSentence;
    if (const auto* character = std::get_if<audio::CharacterVoice>(&subject_)) {
      platform::Task<std::vector<std::string>> gathering = audio::characterLines(*links_.project, character->entryId);
      const std::vector<std::string> lines = co_await gathering;
      if (!*alive) co_return;
      if (auto picked = audio::lineToHear(lines)) line = *picked;
    }
    if (isClosed()) co_return;

    platform::Task<std::optional<std::string>> naming = links_.voices->nameOf(subject_);
    std::optional<std::string> who = co_await naming;
    if (!*alive) co_return;
    platform::Task<std::vector<SavedCandidate>> listing = shelfCandidates();
    std::vector<SavedCandidate> shelf = co_await listing;
    if (!*alive) co_return;

    // Copied after the last wait, so fields not set below, such as a held clip, keep whatever
    // changed in the meantime.
    VoiceScreenState next = state();
    if (!next.loaded) next.line = line;  // a reload keeps the line the author typed
    next.loaded = true;
    next.who = std::move(who);
    // Both sides get the same candidate, so changed() is false straight after a load, and a staged
    // choice that was not used is replaced by a reload.
    next.current = candidate;
    next.staged = candidate;
    // An assignment whose voice could not be found is shown as no voice, so its readBy is dropped
    // along with it.
    next.currentReadBy = candidate ? assignment.readBy : std::nullopt;
    next.readBy = next.currentReadBy;
    next.shelf = std::move(shelf);
    emit(std::move(next));
  } catch (...) {
    // A failed read leaves the screen as it was: still loading at first.
  }
}

// Built-in ids are settled first and need no library. A missing library or an id it does not find
// gives no candidate instead of an error.
platform::Task<std::optional<VoiceCandidate>> VoiceScreenCubit::candidateOf(std::optional<std::string> voiceId) {
  if (!voiceId) co_return std::nullopt;
  if (audio::BuiltinVoices::isBuiltin(*voiceId)) co_return BuiltinCandidate{*voiceId};
  std::shared_ptr<audio::VoiceLibrary> library = links_.voices->libraryOf(subject_);
  if (!library) co_return std::nullopt;
  platform::Task<std::optional<audio::SavedVoice>> finding = library->find(voiceId);
  std::optional<audio::SavedVoice> voice = co_await finding;
  if (!voice) co_return std::nullopt;
  co_return SavedCandidate{std::move(*voice), std::move(library)};
}

platform::Task<std::vector<SavedCandidate>> VoiceScreenCubit::shelfCandidates() {
  std::shared_ptr<audio::VoiceLibrary> shelf = links_.voices->libraryOf(audio::ShelfVoice{});
  platform::Task<std::vector<audio::SavedVoice>> listing = shelf->all();
  std::vector<audio::SavedVoice> voices = co_await listing;
  std::vector<SavedCandidate> candidates;
  // Each candidate shares ownership of the library, which key() and sourceOf() still need after
  // this function has returned.
  for (auto& voice : voices) candidates.push_back(SavedCandidate{std::move(voice), shelf});
  co_return candidates;
}

// Settles readBy along with the voice. Going back to the current voice restores its stored readBy,
// so changed() turns false again; another saved voice brings its own if it has one; in the
// remaining cases the present choice stays.
void VoiceScreenCubit::stage(VoiceCandidate candidate) {
  const bool isCurrent = keyOfCandidate(state().current) == candidateKey(candidate);
  VoiceScreenState next = state();
  if (isCurrent) {
    next.readBy = state().currentReadBy;
  } else if (const auto* saved = std::get_if<SavedCandidate>(&candidate); saved && saved->voice.readBy) {
    next.readBy = saved->voice.readBy;
  }
  // Moved only now, because the key and the readBy above are read from this candidate.
  next.staged = std::move(candidate);
  next.hearSeconds.reset();
  next.error.reset();
  emit(std::move(next));
}

void VoiceScreenCubit::stageNone() {
  if (!noVoiceCandidate()) return;
  VoiceScreenState next = state();
  next.staged.reset();
  next.readBy.reset();
  next.hearSeconds.reset();
  next.error.reset();
  emit(std::move(next));
}

void VoiceScreenCubit::setLine(std::string text) {
  VoiceScreenState next = state();
  next.line = std::move(text);
  // Dropped on a change of text just as on a change of voice, so an earlier figure does not stand
  // beside the new line.
  next.hearSeconds.reset();
  emit(std::move(next));
}

// With nothing staged the subject's assignment is cleared; otherwise the staged voice is handed
// over with the name and readBy. Both ways then reload, which makes the new assignment the current
// one.
platform::Task<void> VoiceScreenCubit::use(std::optional<std::string> name) {
  if (!canUse()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  // Copied out of the links because it is called at the end without a look at alive: the cubit may
  // go during the clearing or the reload.
  const auto onChanged = links_.onChanged;
  try {
    if (!state().staged) {
      platform::Task<void> clearing = links_.voices->clear(subject_);
      co_await clearing;
    } else {
      platform::Task<std::optional<std::string>> using_ =
          links_.voices->use(subject_, sourceOf(*state().staged), std::move(name), state().readBy);
      const std::optional<std::string> id = co_await using_;
      // Without an id there is no reload and no callback, and the staged choice stays as it was.
      if (!id || !*alive) co_return;
      if (std::holds_alternative<audio::ShelfVoice>(subject_)) {
        // The takes stay filed under the key the screen opened with.
        if (!firstSubjectKey_) firstSubjectKey_ = subjectKey();
        // Must come before the reload, which looks up the voice through subject_. From here on the
        // screen works on the voice just saved, so a further Save applies to that one.
        subject_ = audio::ShelfVoice{*id};
      }
      embed(*id);
    }
    if (*alive && !isClosed()) {
      platform::Task<void> reloading = load();
      co_await reloading;
    }
    if (onChanged) {
      platform::Task<void> telling = onChanged();
      co_await telling;
    }
  } catch (const std::exception& failure) {
    if (*alive) showError(std::string("The voice couldn\u2019t be saved. (") + failure.what() + ")");
  }
}

// Puts the staged voice on the shelf and leaves the staged and current voices alone. With nothing
// staged, or a name that is blank after trimming, it does nothing.
platform::Task<void> VoiceScreenCubit::saveToShelf(std::string name) {
  const std::string trimmed = trimmedText(name);
  if (!state().staged || trimmed.empty()) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const auto onChanged = links_.onChanged;
  try {
    platform::Task<std::optional<audio::SavedVoice>> saving =
        links_.voices->saveToShelf(sourceOf(*state().staged), trimmed, state().readBy);
    const std::optional<audio::SavedVoice> saved = co_await saving;
    if (!saved) co_return;
    if (*alive) {
      // Links are members, so this stays behind the alive test; the listing after it is needed
      // only while the cubit is open.
      embed(saved->id);
      if (!isClosed()) {
        platform::Task<std::vector<SavedCandidate>> listing = shelfCandidates();
        std::vector<SavedCandidate> shelf = co_await listing;
        if (*alive) {
          // The state is read again after the listing so that choices made during the wait are
          // kept.
          VoiceScreenState next = state();
          next.shelf = std::move(shelf);
          // Takes the name from the voice that came back, not from what was typed.
          next.saved = saved->name;
          emit(std::move(next));
        }
      }
    }
    // Runs even if the cubit has gone or closed, since the shelf has changed by then.
    if (onChanged) {
      platform::Task<void> telling = onChanged();
      co_await telling;
    }
  } catch (const std::exception& failure) {
    if (*alive) showError(std::string("The voice couldn\u2019t be saved. (") + failure.what() + ")");
  }
}

// Starts the work without waiting for it. The detached task gets its own copy of the id but only
// references to the libraries and the studio, not to the cubit, so those two must outlive it.
void VoiceScreenCubit::embed(const std::string& voiceId) {
  if (!links_.studio->zezuzReady()) return;
  platform::detach(embedSavedVoice(*links_.libraries, *links_.studio, voiceId));
}

// Throws AudioFormatError for a clip that is too short, so callers have to catch it. The throw
// comes before the state is copied, which leaves an earlier clip in place.
void VoiceScreenCubit::takeClip(voices::VoiceAudio audio, std::string name) {
  voices::VoiceAudio normalised = voices::normaliseVoice(audio);
  // Measured on the normalised audio, since that is what is kept and later counted in the key.
  if (normalised.samples().size() < kShortestClipSamples) throw voices::AudioFormatError(kShortClip);
  VoiceScreenState next = state();
  next.clip = RecordingClip{std::move(normalised), std::move(name)};
  // The candidate built from an earlier clip no longer matches, so confirmWords() has to run again
  // for this one.
  next.recording.reset();
  next.error.reset();
  emit(std::move(next));
}

// Only a refused format becomes a message on the screen; other exceptions go on to the caller.
void VoiceScreenCubit::loadClip(std::span<const std::uint8_t> bytes, std::string name) {
  try {
    takeClip(audio::loadVoiceClip(bytes), std::move(name));
  } catch (const voices::AudioFormatError& refused) {
    showError(refused.what());
  }
}

void VoiceScreenCubit::loadRecorded(const voices::VoiceAudio& recorded) {
  const auto& samples = recorded.samples();
  // An overlong recording is cut to kMaxClipSamples instead of being refused. Taking the smaller
  // number also keeps the end iterator inside a shorter one.
  const auto kept = static_cast<std::ptrdiff_t>(std::min(samples.size(), audio::kMaxClipSamples));
  try {
    takeClip(voices::VoiceAudio(std::vector<float>(samples.begin(), samples.begin() + kept), recorded.sampleRate()),
             "Recording");
  } catch (const voices::AudioFormatError& refused) {
    showError(refused.what());
  }
}

void VoiceScreenCubit::clearClip() {
  VoiceScreenState next = state();
  next.clip.reset();
  next.recording.reset();
  emit(std::move(next));
}

platform::Task<void> VoiceScreenCubit::playClip() {
  if (!state().clip) co_return;
  const std::shared_ptr<bool> alive = alive_;
  // Converted before the first wait, so replacing or clearing the clip meanwhile does not affect
  // what is played.
  std::vector<std::uint8_t> wav = state().clip->audio.toWav();
  audio::AudioOut& out = links_.studio->audioOut();
  if (state().error) {
    VoiceScreenState next = state();
    next.error.reset();
    emit(std::move(next));
  }
  try {
    // Earlier sound is stopped and waited for, so the clip does not start on top of it.
    platform::Task<void> stopping = out.stop();
    co_await stopping;
    platform::Task<void> playing = out.play(std::move(wav));
    co_await playing;
  } catch (const voices::StreamPlayerError& silent) {
    // No sound output, or one that stopped: said as it is; the next press
    // plays on whatever output is there by then.
    if (*alive) showError(silent.what());
  } catch (const std::exception& failure) {
    if (*alive) showError(std::string("The recording couldn\u2019t be played. (") + failure.what() + ")");
  }
}

// Builds a fresh candidate from the held clip, with the spoken words as its line. It needs both a
// clip and words that are not blank, and otherwise changes nothing.
void VoiceScreenCubit::confirmWords(const std::string& words) {
  const std::string spoken = trimmedText(words);
  if (!state().clip || spoken.empty()) return;
  // Refers into the present state, so everything needed is copied from it before emit() puts a new
  // state in place.
  const RecordingClip& clip = *state().clip;
  static const std::regex kExtension("\\.[A-Za-z0-9]+$");
  // Removes only the last extension: "alto.take.wav" becomes "alto.take". A file called just
  // ".wav" leaves nothing and takes the fallback name.
  std::string name = std::regex_replace(clip.name, kExtension, "");
  if (name.empty()) name = "Recording";
  // The key joins file name, sample count and a hash of the words, so the same clip confirmed with
  // other words counts as another candidate, barring a hash collision.
  FreshCandidate recording{"recording:" + clip.name + ":" + std::to_string(clip.audio.samples().size()) + ":" +
                               std::to_string(std::hash<std::string>{}(spoken)),
                           name, audio::NewSource{name, "From a recording: " + clip.name, spoken, clip.audio, 0}};
  VoiceScreenState next = state();
  next.recording = std::move(recording);
  emit(std::move(next));
}

// who stays empty until load() has named the subject, and also when it has no name, so the shelf
// and character titles need a fallback.
std::string VoiceScreenCubit::title() const {
  const auto& who = state().who;
  return std::visit(
      Overloaded{[&](const audio::ShelfVoice&) { return who.value_or("New voice"); },
                 [](const audio::TavroVoice&) { return std::string("Tavro\u2019s voice"); },
                 [](const audio::NarratorVoice&) { return std::string("Narrator\u2019s voice"); },
                 [&](const audio::CharacterVoice&) { return who ? *who + "\u2019s voice" : std::string("Voice"); }},
      subject_);
}

std::string VoiceScreenCubit::useLabel() const {
  const auto& who = state().who;
  return std::visit(Overloaded{[](const audio::ShelfVoice&) { return std::string("Save"); },
                               [](const audio::TavroVoice&) { return std::string("Use for Tavro"); },
                               [](const audio::NarratorVoice&) { return std::string("Use for the narrator"); },
                               [&](const audio::CharacterVoice&) { return "Use for " + who.value_or("them"); }},
                    subject_);
}

std::string VoiceScreenCubit::hearLabel() const {
  const auto& who = state().who;
  return std::visit(Overloaded{[](const audio::ShelfVoice&) { return std::string("Hear"); },
                               [](const audio::TavroVoice&) { return std::string("Hear Tavro"); },
                               [](const audio::NarratorVoice&) { return std::string("Hear the narrator"); },
                               [&](const audio::CharacterVoice&) { return "Hear " + who.value_or("them"); }},
                    subject_);
}

std::string VoiceScreenCubit::noVoice() const {
  if (std::holds_alternative<audio::ShelfVoice>(subject_)) return "No voice yet: choose one below";
  if (std::holds_alternative<audio::CharacterVoice>(subject_)) return "No voice yet: read in the narrator\u2019s voice";
  // What remains is Tavro or the narrator, who have nobody else's voice to fall back on, so the
  // text depends on whether built-in voices exist here.
  return audio::BuiltinVoices::here() ? "No voice yet: read in Vuzirivovu male"
                                      : "No voice yet: read in the system voice";
}

// The empty answer for a shelf voice also turns stageNone() into a no-op, so there a staged voice
// can be replaced but not taken away.
std::optional<NoVoiceRow> VoiceScreenCubit::noVoiceCandidate() const {
  if (std::holds_alternative<audio::ShelfVoice>(subject_)) return std::nullopt;
  if (std::holds_alternative<audio::CharacterVoice>(subject_)) {
    return NoVoiceRow{"No voice of their own", "Read as the narrator"};
  }
  return NoVoiceRow{"No voice of their own",
                    audio::BuiltinVoices::here() ? "Read in Vuzirivovu male" : "Read in the system voice"};
}

bool VoiceScreenCubit::canUse() {
  const bool shelfSubject = std::holds_alternative<audio::ShelfVoice>(subject_);
  const auto& staged = state().staged;
  // A shelf entry can be saved only from a saved or fresh voice, not from a built-in one or from
  // nothing.
  if (shelfSubject && (!staged || std::holds_alternative<BuiltinCandidate>(*staged))) return false;
  // Saved and fresh voices also depend on voicesReadHere(); a built-in voice, or clearing the
  // voice, does not.
  if (staged && !std::holds_alternative<BuiltinCandidate>(*staged) && !voicesReadHere()) return false;
  return state().changed() && links_.voices->libraryOf(subject_) != nullptr;
}

// Only a shelf subject with nothing staged has no voice to play; the others have the fallback that
// noVoice() describes.
bool VoiceScreenCubit::canHear() const {
  return !(std::holds_alternative<audio::ShelfVoice>(subject_) && !state().staged);
}

bool VoiceScreenCubit::canSaveToShelf() const {
  const auto& staged = state().staged;
  return staged && !std::holds_alternative<BuiltinCandidate>(*staged);
}

// Offers a name not yet on the shelf, ignoring case and outer spaces. If "Anna" and "anna (2)" are
// taken, a voice called Anna is offered as "Anna (3)".
std::string VoiceScreenCubit::shelfName() const {
  const auto& staged = state().staged;
  std::string base = "Voice";
  if (staged) {
    // A fresh voice is offered under the name its saved voice would get.
    const auto* fresh = std::get_if<FreshCandidate>(&*staged);
    base = fresh ? fresh->source.name : candidateName(*staged);
  }
  std::set<std::string> taken;
  for (const auto& saved : state().shelf) taken.insert(lowerCasedVoiceName(trimmedText(saved.voice.name)));
  if (!taken.contains(lowerCasedVoiceName(base))) return base;
  // Each n gives a new text and the set is finite, so a free number is always reached.
  for (int n = 2;; ++n) {
    std::string numbered = base + " (" + std::to_string(n) + ")";
    if (!taken.contains(lowerCasedVoiceName(numbered))) return numbered;
  }
}

}  // namespace tavro::bloc
