#pragma once

#include <tavro_format/utc_time.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>
#include <tavro_voices/native_libraries.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The rendered audio of one project's segments, in the project's "audio"
// folder: for every segment key up to twelve takes, each an Ogg Opus file,
// and which take plays. The index "index.json" is read once and afterwards
// only written, whole, through "index.json.tmp" and a rename.
namespace tavro::audio {

struct AudioTake {
  std::string file;  // a name in the audio folder
  long long seed = 0;
  format::UtcTime at{};

  nlohmann::ordered_json toJson() const;
  bool operator==(const AudioTake&) const = default;
};

// Whether a name may be a take file: "<20 hex digits>-<seed>.opus". Only
// such names are ever joined to the audio folder.
bool isTakeFileName(std::string_view name);

class AudioStore {
 public:
  static constexpr int kMaxTakes = 12;

  AudioStore(std::filesystem::path projectFolder, voices::LibraryFolder libraries,
             platform::Clock& clock = platform::systemClock());
  ~AudioStore();
  AudioStore(const AudioStore&) = delete;
  AudioStore& operator=(const AudioStore&) = delete;

  const std::filesystem::path& projectFolder() const { return projectFolder_; }
  std::filesystem::path audioFolder() const { return projectFolder_ / "audio"; }

  // Encodes and stores a take; returns its index. The new take plays when
  // choose is set or it is the key's only one. Past twelve takes the oldest
  // goes (the second oldest when the oldest plays), file and all.
  platform::Task<int> add(std::string key, voices::VoiceAudio audio, long long seed, bool choose = true);
  // Nothing for an unknown key or an index outside its takes.
  platform::Task<void> choose(std::string key, int index);
  // The take that plays; none when the key or its file is missing.
  platform::Task<std::optional<voices::VoiceAudio>> audio(std::string key);
  platform::Task<std::optional<voices::VoiceAudio>> takeAudio(std::string key, int index);
  // (number of takes, chosen index); (0, 0) for an unknown key.
  platform::Task<std::pair<int, int>> takesOf(std::string key);
  platform::Task<bool> has(std::string key);
  platform::Task<std::set<std::string>> rendered(std::vector<std::string> keys);
  // Marks the keys as needed now when they were last needed over an hour ago.
  platform::Task<void> touch(std::vector<std::string> keys);
  // Deletes every take file the index names; returns the number of keys.
  platform::Task<int> clear();

 private:
  struct Entry {
    std::vector<AudioTake> takes;
    int chosen = 0;
    format::UtcTime used{};
  };

  // Reads the index on first use, in the order of the file; a type error
  // leaves it unread.
  void load();
  Entry* entryOf(const std::string& key);
  format::UtcTime now() const;
  // Queues a write of the whole index as it is now; writes run in order.
  platform::Task<void> save();
  platform::Task<std::optional<voices::VoiceAudio>> decodeTake(const AudioTake& take);
  std::filesystem::path takePath(const AudioTake& take) const;

  std::filesystem::path projectFolder_;
  voices::LibraryFolder libraries_;
  platform::Clock& clock_;
  bool loaded_ = false;
  // Part of the index on disk could not be read: it is kept aside before
  // the first write replaces it.
  bool damaged_ = false;
  std::vector<std::string> order_;  // keys in the order first stored
  std::unordered_map<std::string, Entry> entries_;
  platform::Worker worker_{"audio store"};
};

}  // namespace tavro::audio
