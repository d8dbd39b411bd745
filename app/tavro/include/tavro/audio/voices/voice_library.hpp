#pragma once

#include "tavro/audio/voices/saved_voice.hpp"

#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A folder of saved voices: the index "voices.json", one WAV clip per voice
// and, once computed, its speaker embedding. Every operation reads the index
// afresh; writes into one folder take turns across all library objects.
namespace tavro::audio {

class VoiceLibrary {
 public:
  using Notice = std::function<void(const std::string&)>;

  // The library in "<base>/voices".
  static VoiceLibrary under(const std::filesystem::path& base, platform::Clock& clock, Notice onSetAside = nullptr);
  // The library directly in the folder.
  VoiceLibrary(std::filesystem::path folder, platform::Clock& clock, Notice onSetAside = nullptr);

  const std::filesystem::path& folder() const { return folder_; }

  platform::Task<std::optional<SavedVoice>> find(std::optional<std::string> id);
  // Sorted by name, case-insensitively. Empty without an index or when the
  // index cannot be read; entries whose id could not be a file name are left
  // out. Other malformed content fails.
  platform::Task<std::vector<SavedVoice>> all();
  platform::Task<SavedVoice> save(std::string name, std::string description, std::string transcript, long long seed,
                                  voices::VoiceAudio audio, std::optional<std::string> readBy);
  platform::Task<SavedVoice> copyFrom(SavedVoice voice, VoiceLibrary& from, std::string name,
                                      std::function<std::optional<std::string>()> readBy);
  platform::Task<void> rename(std::string id, std::string name);
  platform::Task<void> setReadBy(std::string id, std::optional<std::string> readBy);
  platform::Task<void> remove(std::string id);
  // The clip, its transcript and a usable cached embedding; the id is the
  // voice id, ":" and the first 8 hex digits of the clip's SHA-1.
  platform::Task<voices::VoiceReference> reference(SavedVoice voice);
  platform::Task<std::vector<std::uint8_t>> sampleWav(SavedVoice voice);

  // Throws std::invalid_argument for an id that could not be a file name.
  std::filesystem::path clipFile(const std::string& id) const;
  std::filesystem::path embeddingFile(const std::string& id) const;

  // Ten characters of a-z and 0-9 from the secure random source.
  static std::string newId();

 private:
  struct Index {
    std::vector<SavedVoice> voices;
    bool unreadable = false;
    // The entries that could not be read, each by its place and why; the
    // voices beside them are read all the same.
    std::vector<std::string> leftOut;
  };
  Index readIndex() const;
  // Under the folder's turn: an index that could not be read whole is kept
  // aside first.
  void write(const std::vector<SavedVoice>& voices);
  // Renames the index aside, saying what of it could not be read.
  void setAside(const Index& index) const;
  // Whether the index or a list kept aside from it names the voice, or may
  // (a list too large to read): its clip stays while one does.
  bool anyListNames(const std::string& id) const;
  template <typename F>
  auto locked(F operation) -> decltype(operation());

  std::filesystem::path folder_;
  platform::Clock& clock_;
  Notice onSetAside_;
};

}  // namespace tavro::audio
