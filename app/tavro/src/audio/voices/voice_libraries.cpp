/*
 * Resolves a voice id across the two built-in voices and the saved voice libraries. Saved
 * libraries are searched in one order: the open project's folder, the app's own voice, then the
 * shelf. A lookup takes the first match, while the full listing joins the lists in that same
 * order. Built-in ids have no saved entry, so they are answered before a library is read. Narrator
 * and tavro choices end in a built-in fallback, which depends on a process-wide check that starts
 * out false.
 */
#include "tavro/audio/voices/voice_libraries.hpp"

#include "tavro/data/project_session.hpp"

namespace tavro::audio {

namespace {

// Lives in a function-local static, so it exists whenever it is first asked for, and setHere()
// replaces it for the whole process.
std::function<bool()>& builtinHere() {
  static std::function<bool()> here = [] { return false; };
  return here;
}

}  // namespace

bool BuiltinVoices::isBuiltin(std::string_view id) { return id == male || id == female; }

std::string BuiltinVoices::nameOf(std::string_view id) {
  return id == female ? "Vuzirivovu female" : "Vuzirivovu male";
}

std::optional<voices::VoiceReference> BuiltinVoices::reference(std::string_view id) {
  if (!isBuiltin(id)) return std::nullopt;
  voices::VoiceReference reference;
  reference.id = id == female ? "tinyvoca:f2" : "tinyvoca:m2";
  return reference;
}

std::optional<std::string> BuiltinVoices::fallback() {
  if (here()) return std::string(male);
  return std::nullopt;
}

// An empty function handed to setHere() counts as "not here"; calling it would throw
// std::bad_function_call.
bool BuiltinVoices::here() { return builtinHere() && builtinHere()(); }

void BuiltinVoices::setHere(std::function<bool()> here) { builtinHere() = std::move(here); }

// appVoice_ takes its folder from shelf_, so shelf_ must be declared before it in the class. A
// support folder "/s" gives the shelf "/s/voices" and the app voice "/s/voices/tavro".
VoiceLibraries::VoiceLibraries(std::filesystem::path supportFolder, data::ProjectSession& session,
                               platform::Clock& clock, VoiceLibrary::Notice onSetAside)
    : session_(session),
      clock_(clock),
      onSetAside_(onSetAside),
      shelf_(VoiceLibrary::under(supportFolder, clock, onSetAside)),
      appVoice_(shelf_.folder() / "tavro", clock, onSetAside) {}

// Builds a new library object on each call, or null with no project open. Separate objects for one
// folder still take turns at writing, because the write queue belongs to the folder.
std::shared_ptr<VoiceLibrary> VoiceLibraries::project() {
  if (!session_.current()) return nullptr;
  return std::make_shared<VoiceLibrary>(std::filesystem::path(session_.current()->summary.path) / "voices", clock_,
                                        onSetAside_);
}

std::vector<std::shared_ptr<VoiceLibrary>> VoiceLibraries::searchOrder() {
  std::vector<std::shared_ptr<VoiceLibrary>> order;
  if (auto open = project()) order.push_back(std::move(open));
  // An empty owner with a real address: the pointer tests as non-null but deletes nothing, so it
  // must not outlive this object.
  order.push_back(std::shared_ptr<VoiceLibrary>(std::shared_ptr<void>(), &appVoice_));
  order.push_back(std::shared_ptr<VoiceLibrary>(std::shared_ptr<void>(), &shelf_));
  return order;
}

platform::Task<std::optional<std::pair<std::shared_ptr<VoiceLibrary>, SavedVoice>>> VoiceLibraries::find(
    std::optional<std::string> id) {
  if (!id || BuiltinVoices::isBuiltin(*id)) co_return std::nullopt;
  for (auto& library : searchOrder()) {
    platform::Task<std::optional<SavedVoice>> finding = library->find(id);
    // The library travels with the voice because reference() needs the folder that holds its clip.
    if (auto voice = co_await finding) co_return std::make_pair(library, std::move(*voice));
  }
  co_return std::nullopt;
}

platform::Task<std::vector<SavedVoice>> VoiceLibraries::all() {
  std::vector<SavedVoice> voices;
  for (auto& library : searchOrder()) {
    platform::Task<std::vector<SavedVoice>> reading = library->all();
    for (auto& voice : co_await reading) voices.push_back(std::move(voice));
  }
  co_return voices;
}

// A null id passes the built-in test, finds nothing and ends as nullopt.
platform::Task<std::optional<voices::VoiceReference>> VoiceLibraries::reference(std::optional<std::string> id) {
  if (id && BuiltinVoices::isBuiltin(*id)) co_return BuiltinVoices::reference(*id);
  platform::Task<std::optional<std::pair<std::shared_ptr<VoiceLibrary>, SavedVoice>>> finding = find(id);
  auto found = co_await finding;
  if (!found) co_return std::nullopt;
  platform::Task<voices::VoiceReference> making = found->first->reference(found->second);
  co_return co_await making;
}

platform::Task<bool> VoiceLibraries::exists(std::optional<std::string> id) {
  if (id && BuiltinVoices::isBuiltin(*id)) co_return true;
  platform::Task<std::optional<std::pair<std::shared_ptr<VoiceLibrary>, SavedVoice>>> finding = find(id);
  co_return (co_await finding).has_value();
}

platform::Task<std::optional<std::string>> VoiceLibraries::own(std::optional<std::string> id) {
  platform::Task<bool> checking = exists(id);
  if (co_await checking) co_return id;
  co_return std::nullopt;
}

// A stored id whose voice has since been removed fails own(), so the narrator moves to the
// built-in fallback.
platform::Task<std::optional<std::string>> VoiceLibraries::narrator() {
  std::optional<std::string> stored;
  if (session_.current()) stored = session_.current()->meta.narratorVoice;
  platform::Task<std::optional<std::string>> checking = own(stored);
  if (auto id = co_await checking) co_return id;
  co_return BuiltinVoices::fallback();
}

platform::Task<std::optional<std::string>> VoiceLibraries::tavro(std::optional<std::string> id) {
  platform::Task<std::optional<std::string>> checking = own(id);
  if (auto own = co_await checking) co_return own;
  co_return BuiltinVoices::fallback();
}

platform::Task<std::optional<std::string>> VoiceLibraries::descriptionOf(std::optional<std::string> id) {
  platform::Task<std::optional<std::pair<std::shared_ptr<VoiceLibrary>, SavedVoice>>> finding = find(id);
  auto found = co_await finding;
  if (!found) co_return std::nullopt;
  co_return found->second.description;
}

// Takes the stored id as it is, without looking for the voice; narrator() does that check but has
// to be awaited.
std::optional<std::string> VoiceLibraries::narratorVoiceIn(const data::ProjectSession& session) {
  if (session.current() && session.current()->meta.narratorVoice) return session.current()->meta.narratorVoice;
  return BuiltinVoices::fallback();
}

}  // namespace tavro::audio
