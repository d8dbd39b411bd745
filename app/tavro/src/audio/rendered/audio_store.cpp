/*
 * Keeps a project's rendered audio on disk, as one Opus file per take and an index.json that tells
 * which takes a segment key has, which one is chosen and when the key was last used. The
 * operations on keys call load first, which reads the index once, then work on entries_ and order_
 * in memory, and those that change something write the whole index back through save. Encoding,
 * decoding and index writing run on worker_, while the maps are changed in the calling coroutine.
 * order_ keeps the keys in file order and must name only keys that entries_ holds, since save and
 * clear look each one up with at.
 */
#include "tavro/audio/rendered/audio_store.hpp"

#include "tavro/audio/shared/audio_files.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/json/bounded_json.hpp>
#include <tavro_voices/opus_stream.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace tavro::audio {

namespace {

constexpr const char* kStoreIndexName = "index.json";
// In bytes: 64 MiB for the index here and 256 MiB for a single take below.
constexpr std::uint64_t kStoreIndexLimit = 64u << 20;
constexpr std::uint64_t kTakeFileLimit = 256u << 20;
constexpr auto kTouchAfter = std::chrono::hours(1);

// A value of the wrong type: the index is not read at all.
[[noreturn]] void badIndex(const std::string& what) {
  throw std::runtime_error("The audio index of this project has " + what + ".");
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

nlohmann::ordered_json AudioTake::toJson() const {
  return nlohmann::ordered_json{{"file", file}, {"seed", seed}, {"at", format::formatUtcTime(at)}};
}

// Accepts 20 lowercase hex digits, a dash, a seed of digits and the suffix. No slash can pass, so
// an accepted name stays inside the audio folder; a negative seed fails, as its minus sign is no
// digit.
bool isTakeFileName(std::string_view name) {
  constexpr std::size_t kKey = 20;
  constexpr std::string_view kSuffix = ".opus";
  // The length is tested first because the character lookup here and the subtraction for the seed
  // rely on it. The shortest name has 20 + 1 + 1 + 5 = 27 characters.
  if (name.size() < kKey + 1 + 1 + kSuffix.size() || !name.ends_with(kSuffix) || name[kKey] != '-') return false;
  const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  const std::string_view seed = name.substr(kKey + 1, name.size() - kKey - 1 - kSuffix.size());
  return std::all_of(name.begin(), name.begin() + kKey, isHex) && std::all_of(seed.begin(), seed.end(), isDigit);
}

AudioStore::AudioStore(std::filesystem::path projectFolder, voices::LibraryFolder libraries, platform::Clock& clock)
    : projectFolder_(std::move(projectFolder)), libraries_(std::move(libraries)), clock_(clock) {}

AudioStore::~AudioStore() = default;

format::UtcTime AudioStore::now() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(clock_.wallNow());
}

std::filesystem::path AudioStore::takePath(const AudioTake& take) const { return audioFolder() / take.file; }

// Everything is read into locals and moved to the members at the end. If badIndex throws on the
// way, loaded_ stays false, the members are unchanged and the next call reads the file again.
void AudioStore::load() {
  if (loaded_) return;
  const auto bytes = readFileNoFollow(audioFolder() / kStoreIndexName, kStoreIndexLimit);
  std::vector<std::string> order;
  std::unordered_map<std::string, Entry> entries;
  bool damaged = false;
  // When no bytes come back, an empty object stands in, so the store starts empty and is not
  // marked as damaged.
  const auto json =
      bytes
          ? platform::tryReadOrderedJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
          : std::optional<nlohmann::ordered_json>(nlohmann::ordered_json::object());
  if (!json || !json->is_object()) {
    // Damage does not stop the load; it makes the next save put the old index aside before
    // replacing it.
    damaged = true;
  } else if (const auto segments = json->find("segments"); segments != json->end() && segments->is_object()) {
    const format::UtcTime readAt = now();
    for (const auto& [key, member] : segments->items()) {
      const auto takes = member.is_object() ? member.find("takes") : member.end();
      if (!member.is_object() || takes == member.end() || !takes->is_array()) badIndex("an entry without takes");
      Entry entry;
      bool unreadableTime = false;
      for (const auto& take : *takes) {
        if (!take.is_object() || !take.contains("file") || !take["file"].is_string()) badIndex("a take without a file");
        if (!take.contains("seed") || !take["seed"].is_number()) badIndex("a take without a seed");
        if (!take.contains("at") || !take["at"].is_string()) badIndex("a take without a time");
        const std::string file = take["file"].get<std::string>();
        // Only names of take files are ever joined to the folder.
        if (!isTakeFileName(file)) {
          // Only this take is skipped; the other takes of the entry are still read.
          damaged = true;
          continue;
        }
        try {
          entry.takes.push_back(
              AudioTake{file, take["seed"].get<long long>(), format::parseUtcTime(take["at"].get<std::string>())});
        } catch (const format::FormatException&) {
          unreadableTime = true;
          break;
        }
      }
      if (unreadableTime) {
        damaged = true;
        // An unreadable time ends the reading: this entry and those after it are left out, while
        // the entries before it are kept.
        break;
      }
      // Guarantees that a loaded entry has a take; with none, last would be -1 and the clamp below
      // would have its bounds crossed.
      if (entry.takes.empty()) continue;
      const int last = static_cast<int>(entry.takes.size()) - 1;
      if (const auto chosen = member.find("chosen"); chosen == member.end()) {
        entry.chosen = last;
      } else if (!chosen->is_number()) {
        badIndex("a chosen take that is no number");
      } else {
        // The stored index may be too high once takes were skipped: with two left, a stored 2
        // becomes 1.
        entry.chosen = std::clamp(chosen->get<int>(), 0, last);
      }
      // The time of loading stands when the last use is missing or cannot be parsed, which is not
      // counted as damage.
      entry.used = readAt;
      if (const auto used = member.find("used"); used != member.end() && used->is_string()) {
        try {
          entry.used = format::parseUtcTime(used->get<std::string>());
        } catch (const format::FormatException&) {
        }
      }
      // The key is listed only if it was really inserted, so order_ holds no key twice.
      if (entries.emplace(key, std::move(entry)).second) order.push_back(key);
    }
  }
  order_ = std::move(order);
  entries_ = std::move(entries);
  damaged_ = damaged;
  loaded_ = true;
}

// The pointer stays valid while other keys are added, as an unordered_map does not move its
// elements, but not once this entry is erased.
AudioStore::Entry* AudioStore::entryOf(const std::string& key) {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

// Not a coroutine: the text is built during the call and handed to the worker, so the job touches
// no members and later changes cannot mix into it.
platform::Task<void> AudioStore::save() {
  nlohmann::ordered_json segments = nlohmann::ordered_json::object();
  for (const auto& key : order_) {
    const Entry& entry = entries_.at(key);
    nlohmann::ordered_json takes = nlohmann::ordered_json::array();
    for (const auto& take : entry.takes) takes.push_back(take.toJson());
    segments[key] = nlohmann::ordered_json{
        {"takes", std::move(takes)}, {"chosen", entry.chosen}, {"used", format::formatUtcTime(entry.used)}};
  }
  std::string text = nlohmann::ordered_json{{"version", 1}, {"segments", std::move(segments)}}.dump();
  // Cleared at once, so that a later save does not set aside the index this one writes.
  const bool keepAside = std::exchange(damaged_, false);
  const std::string aside = std::string(kStoreIndexName) + ".bad-" + compactUtcTime(clock_.wallNow());
  return worker_.run(
      [folder = audioFolder(), text = std::move(text), keepAside, aside](const platform::CancellationToken&) {
        std::filesystem::create_directories(folder);
        const auto index = folder / kStoreIndexName;
        if (keepAside) {
          // What could not be read stays, so the takes listed after the damage
          // can be found again.
          if (const auto old = readFileNoFollow(index, kStoreIndexLimit)) writeFileNoFollow(folder / aside, *old);
        }
        // Written in full beside the index and then renamed over it, so a write that breaks off
        // leaves the old index in place.
        const auto temporary = folder / (std::string(kStoreIndexName) + ".tmp");
        writeFileNoFollow(temporary, bytesOf(text));
        if (std::rename(temporary.c_str(), index.c_str()) != 0) {
          throw std::system_error(errno, std::generic_category(), "Tavro could not replace " + index.string());
        }
      });
}

// The file is written before the take is listed, so a failed encoding leaves the index as it was.
// The key must be 20 lowercase hex digits and the seed not negative, or the name check throws
// before anything is written.
platform::Task<int> AudioStore::add(std::string key, voices::VoiceAudio audio, long long seed, bool choose) {
  load();
  const std::string file = key + "-" + std::to_string(seed) + ".opus";
  if (!isTakeFileName(file)) throw std::invalid_argument("An audio segment key names no file.");
  platform::Task<void> writing = worker_.run([libraries = libraries_, folder = audioFolder(), file,
                                              audio = std::move(audio)](const platform::CancellationToken&) {
    const auto bytes = voices::encodeOggOpus(libraries, audio.samples(), audio.sampleRate());
    std::filesystem::create_directories(folder);
    writeFileNoFollow(folder / file, bytes);
  });
  co_await writing;

  // Looked up only after the wait, since other calls may have changed the entries in the meantime.
  Entry* entry = entryOf(key);
  if (entry == nullptr) {
    entry = &entries_.emplace(key, Entry{{}, 0, now()}).first->second;
    order_.push_back(key);
  }
  entry->takes.push_back(AudioTake{file, seed, now()});
  // The first take is chosen even when the caller did not ask, as there is no other to play.
  if (choose || entry->takes.size() == 1) entry->chosen = static_cast<int>(entry->takes.size()) - 1;
  while (entry->takes.size() > static_cast<std::size_t>(kMaxTakes)) {
    // Drops the oldest take that is not the chosen one. With chosen at 2, take 0 goes and chosen
    // becomes 1, still the same take; with chosen at 0, take 1 goes and chosen stays.
    const int dropped = entry->chosen == 0 ? 1 : 0;
    const AudioTake gone = entry->takes[static_cast<std::size_t>(dropped)];
    entry->takes.erase(entry->takes.begin() + dropped);
    if (dropped < entry->chosen) --entry->chosen;
    // Another take of the same seed may share the name: keep its file.
    const bool shared = std::any_of(entry->takes.begin(), entry->takes.end(),
                                    [&](const AudioTake& take) { return take.file == gone.file; });
    if (!shared) std::filesystem::remove(takePath(gone));
  }
  entry->used = now();
  // Worked out after the drops, because they shift the positions.
  const int index = static_cast<int>(entry->takes.size()) - 1;
  platform::Task<void> saving = save();
  co_await saving;
  co_return index;
}

// An unknown key or an index out of range changes nothing and writes nothing.
platform::Task<void> AudioStore::choose(std::string key, int index) {
  load();
  Entry* entry = entryOf(key);
  if (entry == nullptr || index < 0 || index >= static_cast<int>(entry->takes.size())) co_return;
  entry->chosen = index;
  platform::Task<void> saving = save();
  co_await saving;
}

// Not a coroutine: the path is worked out during the call, so the entry may change or go while the
// worker decodes. A file that yields no bytes gives no audio instead of an error.
platform::Task<std::optional<voices::VoiceAudio>> AudioStore::decodeTake(const AudioTake& take) {
  return worker_.run([libraries = libraries_,
                      path = takePath(take)](const platform::CancellationToken&) -> std::optional<voices::VoiceAudio> {
    const auto bytes = readFileNoFollow(path, kTakeFileLimit);
    if (!bytes) return std::nullopt;
    return voices::VoiceAudio(voices::decodeOggOpus(libraries, *bytes), 24000);
  });
}

// Plays the chosen take. Reading does not renew the time of last use; touch does that.
platform::Task<std::optional<voices::VoiceAudio>> AudioStore::audio(std::string key) {
  load();
  const Entry* entry = entryOf(key);
  if (entry == nullptr || entry->takes.empty()) co_return std::nullopt;
  const int index = std::clamp(entry->chosen, 0, static_cast<int>(entry->takes.size()) - 1);
  platform::Task<std::optional<voices::VoiceAudio>> decoding =
      decodeTake(entry->takes[static_cast<std::size_t>(index)]);
  co_return co_await decoding;
}

platform::Task<std::optional<voices::VoiceAudio>> AudioStore::takeAudio(std::string key, int index) {
  load();
  const Entry* entry = entryOf(key);
  if (entry == nullptr || index < 0 || index >= static_cast<int>(entry->takes.size())) co_return std::nullopt;
  platform::Task<std::optional<voices::VoiceAudio>> decoding =
      decodeTake(entry->takes[static_cast<std::size_t>(index)]);
  co_return co_await decoding;
}

// An unknown key gives 0 and 0, so look at the count first: 0 is also a valid chosen index.
platform::Task<std::pair<int, int>> AudioStore::takesOf(std::string key) {
  load();
  const Entry* entry = entryOf(key);
  if (entry == nullptr) co_return std::pair{0, 0};
  co_return std::pair{static_cast<int>(entry->takes.size()), entry->chosen};
}

platform::Task<bool> AudioStore::has(std::string key) {
  load();
  co_return entryOf(key) != nullptr;
}

// Answers from the index alone and does not look whether the files are still on disk.
platform::Task<std::set<std::string>> AudioStore::rendered(std::vector<std::string> keys) {
  load();
  std::set<std::string> held;
  for (auto& key : keys) {
    if (entryOf(key) != nullptr) held.insert(std::move(key));
  }
  co_return held;
}

platform::Task<void> AudioStore::touch(std::vector<std::string> keys) {
  load();
  const format::UtcTime at = now();
  bool changed = false;
  for (const auto& key : keys) {
    Entry* entry = entryOf(key);
    // Renewed only after more than an hour, which spares rewriting the index on each use: a key
    // used at 10:00 is left alone at 10:40 and renewed at 11:01. All keys of one call share a
    // single save.
    if (entry != nullptr && at - entry->used > kTouchAfter) {
      entry->used = at;
      changed = true;
    }
  }
  if (!changed) co_return;
  platform::Task<void> saving = save();
  co_await saving;
}

// Returns the number of segments, not of takes: two keys with three takes each give 2. Only files
// listed in the index are removed.
platform::Task<int> AudioStore::clear() {
  load();
  const int count = static_cast<int>(order_.size());
  for (const auto& key : order_) {
    // Takes of one entry may share a file name; removing a file that is already gone is no error.
    for (const auto& take : entries_.at(key).takes) std::filesystem::remove(takePath(take));
  }
  order_.clear();
  entries_.clear();
  platform::Task<void> saving = save();
  co_await saving;
  co_return count;
}

}  // namespace tavro::audio
