// The files of the support folder that the program reads at start, fed any
// bytes: the preferences ("preferences.json") and the index of saved voices
// ("voices.json"). Preferences that cannot be read are set aside and the
// store starts empty; either way a value set afterwards reads back after the
// store is opened again. The index is read whatever it holds, an entry that
// is no voice left out. Every voice the index gives is found by its id, has
// its clip inside the library, and keeps the name it is renamed to.
#include <tavro/audio/voices/voice_library.hpp>
#include <tavro/services/preferences_store.hpp>

#include <tavro_format/errors.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/testing/loop.hpp>

#include <tavro_platform/testing/temp_folder.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tavro::platform::testing::waitUntilDone;

void require(bool condition) {
  if (!condition) std::abort();
}

// Removed with what the last input left when the fuzzer ends.
const fs::path& scratch() {
  static const tavro::platform::testing::TempFolder folder;
  return folder.path();
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void preferences(const fs::path& folder, const std::uint8_t* data, std::size_t size) {
  using tavro::services::PreferencesStore;
  writeFile(folder / PreferencesStore::fileName, data, size);
  auto store = waitUntilDone(PreferencesStore::open(folder.string()));
  waitUntilDone(store->setString("fuzzKey", "kept"));
  auto again = waitUntilDone(PreferencesStore::open(folder.string()));
  require(again->getString("fuzzKey") == "kept");
}

void voiceIndex(const fs::path& folder, const std::uint8_t* data, std::size_t size) {
  using tavro::audio::VoiceLibrary;
  writeFile(folder / "voices.json", data, size);
  VoiceLibrary library(folder, tavro::platform::systemClock());
  const std::vector<tavro::audio::SavedVoice> voices = waitUntilDone(library.all());
  for (const auto& voice : voices) {
    require(waitUntilDone(library.find(voice.id)).has_value());
    require(library.clipFile(voice.id).parent_path() == folder);
  }
  if (voices.empty()) return;
  waitUntilDone(library.rename(voices.front().id, "Renamed"));
  const auto renamed = waitUntilDone(library.find(voices.front().id));
  require(renamed && renamed->name == "Renamed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = scratch() / "support";
  fs::remove_all(folder);
  preferences(folder, data, size);
  voiceIndex(folder / "voices", data, size);
  return 0;
}
