/*
 * Gives voices to the four kinds of speaker: a shelf voice, the app itself, the narrator and a
 * codex character. libraryOf finds where a speaker's recordings live, of reads the present
 * assignment and record stores a new one. use and clear combine them in a fixed order: read the
 * old assignment, store the new one, then remove the old recording. A failure while saving
 * therefore leaves the speaker with the voice it had.
 */
#include "tavro/audio/voices/speaker_voices.hpp"

#include "tavro/data/plan_repository.hpp"
#include "tavro/data/project_session.hpp"

namespace tavro::audio {

namespace {

constexpr const char* kNarratorVoiceNote = "Narrator\u2019s voice";

// A library the holder keeps, shared without owning.
std::shared_ptr<VoiceLibrary> borrowed(VoiceLibrary& library) {
  // Sharing ownership with an empty pointer gives a usable address and no deleter, so dropping the
  // result does not destroy the library. The library must outlive it.
  return std::shared_ptr<VoiceLibrary>(std::shared_ptr<void>(), &library);
}

}  // namespace

SpeakerVoices::SpeakerVoices(VoiceLibraries& libraries, data::ProjectSession& session, data::PlanRepository& plan,
                             AppVoiceGetter appVoice, AppVoiceSetter setAppVoice)
    : libraries_(libraries),
      session_(session),
      plan_(plan),
      appVoice_(std::move(appVoice)),
      setAppVoice_(std::move(setAppVoice)) {}

// The narrator and characters share the project's library. That result may be null, which use and
// clear test before going on.
std::shared_ptr<VoiceLibrary> SpeakerVoices::libraryOf(const VoiceSubject& speaker) {
  if (std::holds_alternative<ShelfVoice>(speaker)) return borrowed(libraries_.shelf());
  if (std::holds_alternative<TavroVoice>(speaker)) return borrowed(libraries_.appVoice());
  return libraries_.project();
}

// An assignment pairs the engine with the voice id, in that order. A speaker that cannot be found,
// or a project that is not open, gives an empty one.
platform::Task<VoiceAssignment> SpeakerVoices::of(VoiceSubject speaker) {
  if (const auto* shelf = std::get_if<ShelfVoice>(&speaker)) {
    platform::Task<std::optional<SavedVoice>> finding = libraries_.shelf().find(shelf->id);
    const auto voice = co_await finding;
    if (!voice) co_return VoiceAssignment{};
    // A shelf voice is its own assignment: its id, with the engine saved inside it.
    co_return VoiceAssignment{voice->readBy, voice->id};
  }
  if (std::holds_alternative<TavroVoice>(speaker)) co_return appVoice_();
  if (std::holds_alternative<NarratorVoice>(speaker)) {
    if (!session_.current()) co_return VoiceAssignment{};
    const auto& meta = session_.current()->meta;
    co_return VoiceAssignment{meta.narratorEngine, meta.narratorVoice};
  }
  if (!session_.current()) co_return VoiceAssignment{};
  const std::string& id = std::get<CharacterVoice>(speaker).entryId;
  platform::Task<std::vector<format::CodexEntry>> reading = plan_.codex();
  for (const auto& entry : co_await reading) {
    if (entry.id == id) co_return VoiceAssignment{entry.voiceEngine, entry.voice};
  }
  co_return VoiceAssignment{};
}

platform::Task<std::optional<std::string>> SpeakerVoices::nameOf(VoiceSubject speaker) {
  if (const auto* shelf = std::get_if<ShelfVoice>(&speaker)) {
    platform::Task<std::optional<SavedVoice>> finding = libraries_.shelf().find(shelf->id);
    const auto voice = co_await finding;
    co_return voice ? std::optional(voice->name) : std::nullopt;
  }
  if (std::holds_alternative<TavroVoice>(speaker)) co_return std::string("Tavro");
  if (std::holds_alternative<NarratorVoice>(speaker)) co_return std::string("the narrator");
  if (!session_.current()) co_return std::nullopt;
  const std::string& id = std::get<CharacterVoice>(speaker).entryId;
  platform::Task<std::vector<format::CodexEntry>> reading = plan_.codex();
  for (const auto& entry : co_await reading) {
    if (entry.id == id) co_return entry.name;
  }
  co_return std::nullopt;
}

// Does nothing for a shelf voice, whose engine is kept in the library. The speaker is taken by
// reference, so the caller must keep it alive until the task is done.
platform::Task<void> SpeakerVoices::record(const VoiceSubject& speaker, VoiceAssignment assignment) {
  if (const auto* character = std::get_if<CharacterVoice>(&speaker)) {
    platform::Task<void> updating =
        plan_.updateCodexEntry(character->entryId, [assignment](const format::CodexEntry& entry) {
          format::CodexEntry changed = entry;
          changed.voice = assignment.voice;
          changed.voiceEngine = assignment.readBy;
          return changed;
        });
    co_await updating;
  } else if (std::holds_alternative<NarratorVoice>(speaker)) {
    platform::Task<format::ProjectMeta> updating = session_.updateMeta(
        [assignment](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.narratorVoice = assignment.voice;
          changed.narratorEngine = assignment.readBy;
          return changed;
        },
        kNarratorVoiceNote);
    co_await updating;
  } else if (std::holds_alternative<TavroVoice>(speaker)) {
    setAppVoice_(std::move(assignment));
  }
}

// Returns the id now in use, or nothing if there is no library or a built-in voice is offered to
// the shelf. A saved voice from elsewhere is copied into the speaker's library, so the speaker
// does not depend on the source staying there.
platform::Task<std::optional<std::string>> SpeakerVoices::use(VoiceSubject speaker, VoiceSource source,
                                                              std::optional<std::string> name,
                                                              std::optional<std::string> readBy) {
  const std::shared_ptr<VoiceLibrary> library = libraryOf(speaker);
  if (!library) co_return std::nullopt;
  const bool shelf = std::holds_alternative<ShelfVoice>(speaker);
  platform::Task<VoiceAssignment> asking = of(speaker);
  const VoiceAssignment current = co_await asking;
  std::optional<std::string> currentName;
  if (shelf) {
    platform::Task<std::optional<SavedVoice>> finding = library->find(current.voice);
    if (const auto voice = co_await finding) currentName = voice->name;
  }
  // A shelf voice is named as asked, else keeps its name; others keep the source's.
  const auto nameFor = [&](const std::string& sourceName) {
    // For a shelf voice called Ada and a source called Bo, asking for Cy gives Cy, and asking for
    // no name keeps Ada. Other speakers get Bo.
    if (!shelf) return sourceName;
    return name ? *name : currentName.value_or(sourceName);
  };
  // Shelf voices carry their engine in the saved recording. For other speakers record stores it in
  // the assignment, so the copy is saved without one.
  const std::optional<std::string> ownReadBy = shelf ? readBy : std::nullopt;

  std::string newId;
  if (const auto* builtin = std::get_if<BuiltinSource>(&source)) {
    if (shelf) co_return std::nullopt;
    newId = builtin->id;
    // A built-in voice is recorded without an engine, even if the caller named one.
    readBy.reset();
  } else if (const auto* saved = std::get_if<SavedSource>(&source)) {
    // The speaker already has this very recording, so its id is reused and no copy is made. The
    // removal at the end is then skipped as well, since old and new ids match.
    if (saved->library->folder() == library->folder() && current.voice == saved->voice.id) {
      newId = saved->voice.id;
      if (shelf && name && *name != saved->voice.name) {
        platform::Task<void> renaming = library->rename(newId, *name);
        co_await renaming;
      }
    } else {
      platform::Task<SavedVoice> copying = library->copyFrom(saved->voice, *saved->library, nameFor(saved->voice.name),
                                                             [ownReadBy] { return ownReadBy; });
      newId = (co_await copying).id;
    }
  } else {
    auto& fresh = std::get<NewSource>(source);
    platform::Task<SavedVoice> saving =
        library->save(nameFor(fresh.name), fresh.description, fresh.transcript, fresh.seed, fresh.audio, ownReadBy);
    newId = (co_await saving).id;
  }

  if (shelf) {
    // A copied or newly saved shelf voice already received its engine above; just the reused one
    // still needs it set.
    if (current.voice == newId) {
      platform::Task<void> setting = library->setReadBy(newId, readBy);
      co_await setting;
    }
  } else {
    platform::Task<void> recording = record(speaker, VoiceAssignment{readBy, newId});
    co_await recording;
  }
  // The replaced voice was a copy this speaker was given; built-in voices stay.
  if (current.voice && *current.voice != newId && isSavedVoiceId(*current.voice)) {
    platform::Task<void> removing = library->remove(*current.voice);
    co_await removing;
  }
  co_return newId;
}

// Adds a new shelf voice and replaces none. A built-in source has no recording to keep, so it
// gives an empty result.
platform::Task<std::optional<SavedVoice>> SpeakerVoices::saveToShelf(VoiceSource source, std::string name,
                                                                     std::optional<std::string> readBy) {
  VoiceLibrary& shelf = libraries_.shelf();
  if (const auto* saved = std::get_if<SavedSource>(&source)) {
    platform::Task<SavedVoice> copying =
        shelf.copyFrom(saved->voice, *saved->library, name, [readBy] { return readBy; });
    co_return co_await copying;
  }
  if (auto* fresh = std::get_if<NewSource>(&source)) {
    platform::Task<SavedVoice> saving =
        shelf.save(name, fresh->description, fresh->transcript, fresh->seed, fresh->audio, readBy);
    co_return co_await saving;
  }
  co_return std::nullopt;
}

platform::Task<void> SpeakerVoices::clear(VoiceSubject speaker) {
  const std::shared_ptr<VoiceLibrary> library = libraryOf(speaker);
  // A shelf voice has no assignment apart from itself, so there is nothing to clear.
  if (!library || std::holds_alternative<ShelfVoice>(speaker)) co_return;
  platform::Task<VoiceAssignment> asking = of(speaker);
  const VoiceAssignment current = co_await asking;
  // The assignment is emptied before the recording is removed, so the speaker is not left pointing
  // at a voice that is gone.
  platform::Task<void> recording = record(speaker, VoiceAssignment{});
  co_await recording;
  if (current.voice && isSavedVoiceId(*current.voice)) {
    platform::Task<void> removing = library->remove(*current.voice);
    co_await removing;
  }
}

}  // namespace tavro::audio
