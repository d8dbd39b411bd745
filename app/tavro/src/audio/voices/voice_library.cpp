/*
 * Keeps saved voices in one folder as a JSON index plus a WAV clip, and sometimes an embedding,
 * per voice. Each change waits for the folder's write turn, rereads the index from disk, edits the
 * list in memory and writes it back whole, so nothing is cached between calls. Plain reads take no
 * turn. An index that cannot be fully read is renamed before a new one takes its place, and a
 * removed voice's files go only once no list in the folder names its id.
 */
#include "tavro/audio/voices/voice_library.hpp"

#include "tavro/audio/shared/audio_files.hpp"
#include "tavro/data/turn_queue.hpp"

#include <tavro_format/deterministic_json.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_format/sha256.hpp>
#include <tavro_platform/json/bounded_json.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_voices/npy_file.hpp>
#include <tavro_voices/voice_loudness.hpp>
#include <tavro_voices/wav_file.hpp>

#include <nlohmann/json.hpp>

#include <sys/random.h>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace tavro::audio {

namespace {

constexpr const char* kIndexName = "voices.json";
// Also used for the set-aside lists, which anyListNames() reads.
constexpr std::uint64_t kIndexLimit = 64u << 20;
constexpr std::uint64_t kClipLimit = 256u << 20;
constexpr std::size_t kEmbeddingValues = 192;

// One queue of index writes per folder, shared by every library object in
// the process, so two saves never lose each other's entries.
data::TurnQueue& writeTurns(const std::filesystem::path& folder) {
  // The path is normalised as text first, so "a/./voices" and "a/voices" share a queue; symbolic
  // links are not resolved. Queues are not removed, so the returned reference stays valid.
  static std::map<std::string, std::unique_ptr<data::TurnQueue>> queues;
  auto& queue = queues[folder.lexically_normal().string()];
  if (!queue) queue = std::make_unique<data::TurnQueue>();
  return *queue;
}

// Lower-casing makes "Anna" and "anna" equal, and the stable sort in all() then leaves them in
// index order.
std::u16string sortingName(const std::string& name) { return platform::toLowerCase(platform::toUtf16(name)); }

// Gives the stored embedding only if it is not older than its clip: a clip from 10:05 rules out an
// embedding from 10:00, while equal times pass. A missing clip does not rule it out, but a time
// that cannot be read does.
std::optional<std::vector<float>> usableEmbedding(const std::filesystem::path& clip,
                                                  const std::filesystem::path& embedding) {
  std::error_code error;
  if (!std::filesystem::exists(embedding, error) || error) return std::nullopt;
  if (std::filesystem::exists(clip, error)) {
    const auto clipTime = std::filesystem::last_write_time(clip, error);
    if (error) return std::nullopt;
    const auto embeddingTime = std::filesystem::last_write_time(embedding, error);
    if (error || clipTime > embeddingTime) return std::nullopt;
  }
  try {
    // A failed read or decode means no embedding, as does a file with other than 192 values, so a
    // damaged file does not stop the voice from being used.
    auto bytes = readFileNoFollow(embedding, 1u << 20);
    if (!bytes) return std::nullopt;
    auto values = voices::decodeNpyF32(*bytes);
    if (!values || values->size() != kEmbeddingValues) return std::nullopt;
    return values;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

VoiceLibrary VoiceLibrary::under(const std::filesystem::path& base, platform::Clock& clock, Notice onSetAside) {
  return VoiceLibrary(base / "voices", clock, std::move(onSetAside));
}

VoiceLibrary::VoiceLibrary(std::filesystem::path folder, platform::Clock& clock, Notice onSetAside)
    : folder_(std::move(folder)), clock_(clock), onSetAside_(std::move(onSetAside)) {}

// Draws ten characters one random byte at a time. Byte 251 gives 251 % 36 = 35, the final "9",
// while 252 to 255 are drawn again. The index is not consulted: uniqueness rests on 36^10, about
// 3.7 × 10^15, possible ids.
std::string VoiceLibrary::newId() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  while (id.size() < 10) {
    unsigned char byte = 0;
    if (::getrandom(&byte, 1, 0) != 1) throw std::runtime_error("Tavro could not draw a random voice id.");
    if (byte < 252) id += kAlphabet[byte % 36];  // 252 = 7 × 36 keeps every character equally likely
  }
  return id;
}

// The id is checked before it is joined to the folder and a bad one throws, so remove() tests the
// id itself first.
std::filesystem::path VoiceLibrary::clipFile(const std::string& id) const {
  if (!isSavedVoiceId(id)) throw std::invalid_argument("A saved voice id names no file.");
  return folder_ / (id + ".wav");
}

std::filesystem::path VoiceLibrary::embeddingFile(const std::string& id) const {
  if (!isSavedVoiceId(id)) throw std::invalid_argument("A saved voice id names no file.");
  return folder_ / (id + ".zezuz3.npy");
}

// Tells three cases apart: no file is an empty list, a file without a "voices" array is
// unreadable, and a bad entry is left out while the rest are kept. write() relies on the last two
// to decide whether to set the file aside.
VoiceLibrary::Index VoiceLibrary::readIndex() const {
  Index index;
  auto bytes = readFileNoFollow(folder_ / kIndexName, kIndexLimit);
  if (!bytes) return index;
  auto json = platform::tryReadJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  const nlohmann::json* list = nullptr;
  if (json && json->is_object()) {
    auto found = json->find("voices");
    if (found != json->end() && found->is_array()) list = &*found;
  }
  if (!list) {
    index.unreadable = true;
    return index;
  }
  for (std::size_t at = 0; at < list->size(); ++at) {
    // Positions are reported from one, so index 2 reads "entry 3 (reason)"; the reason loses its
    // full stop because it sits inside a longer sentence.
    const auto leaveOut = [&](const std::exception& error) {
      std::string why = error.what();
      if (why.ends_with('.')) why.pop_back();
      index.leftOut.push_back("entry " + std::to_string(at + 1) + " (" + why + ")");
    };
    try {
      SavedVoice voice = SavedVoice::fromJson((*list)[at]);
      // An id that could not be a file name never becomes a path.
      if (isSavedVoiceId(voice.id)) index.voices.push_back(std::move(voice));
    } catch (const format::FormatException& error) {
      leaveOut(error);
    } catch (const std::invalid_argument& error) {
      leaveOut(error);
    }
  }
  return index;
}

// Expects an index that is unreadable or has left-out entries, since the message below takes the
// first of them. The rename comes first, so a failed one throws before the author is told that the
// list was kept.
void VoiceLibrary::setAside(const Index& index) const {
  // anyListNames() looks for this same ".bad-" prefix; change one and the other must follow.
  const std::string kept = std::string(kIndexName) + ".bad-" + compactUtcTime(clock_.wallNow());
  std::filesystem::rename(folder_ / kIndexName, folder_ / kept);
  if (!onSetAside_) return;
  if (index.unreadable) {
    onSetAside_("Tavro could not read the list of saved voices in " + folder_.string() + ", so it kept it as " +
                kept + " and started a new list.");
    return;
  }
  const std::string& first = index.leftOut.front();
  const std::string list = "the list of saved voices in " + folder_.string();
  const bool one = index.leftOut.size() == 1;
  onSetAside_("Tavro could not read " +
              (one ? first + " of " + list
                   : std::to_string(index.leftOut.size()) + " entries of " + list + ", the first " + first) +
              ", so it kept the list as " + kept + " and left " + (one ? "that entry" : "them") +
              " out of the new one.");
}

// Replaces the whole index with the given list, so a voice missing from it is gone. Call it with
// the folder's turn held and a list read during that turn, or another save could be overwritten.
// If setting the old list aside throws, the old file has not been replaced.
void VoiceLibrary::write(const std::vector<SavedVoice>& voices) {
  std::filesystem::create_directories(folder_);
  const std::filesystem::path indexFile = folder_ / kIndexName;
  // Never overwrite what could not be read: the author may want it back.
  if (const Index read = readIndex(); read.unreadable || !read.leftOut.empty()) setAside(read);
  nlohmann::json list = nlohmann::json::array();
  for (const auto& voice : voices) list.push_back(voice.toJson());
  const std::string text = format::encodeDeterministicJson(nlohmann::json{{"voices", std::move(list)}});
  replaceFile(indexFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Searches the raw bytes instead of parsing, so a set-aside list with broken JSON still protects
// the clips it names. The quotes keep "abc" from matching inside "abcd". A chance match elsewhere
// in the text only means that files are kept.
bool VoiceLibrary::anyListNames(const std::string& id) const {
  const std::string quoted = "\"" + id + "\"";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::string name = entry.path().filename().string();
    if (name != kIndexName && !name.starts_with(std::string(kIndexName) + ".bad-")) continue;
    try {
      const auto bytes = readFileNoFollow(entry.path(), kIndexLimit);
      if (!bytes || std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()).find(quoted) ==
                        std::string_view::npos) {
        continue;
      }
    } catch (const std::exception&) {
      // A list that cannot be read may name it.
    }
    return true;
  }
  // A folder that cannot be listed may hold a list that names it.
  return static_cast<bool>(error);
}

// The turn is a local of this coroutine, so it is held until the operation has finished or thrown.
// Operations capture their caller's locals by reference, which works because each caller awaits
// this before returning.
template <typename F>
auto VoiceLibrary::locked(F operation) -> decltype(operation()) {
  platform::Task<data::TurnQueue::Turn> waiting = writeTurns(folder_).acquire();
  data::TurnQueue::Turn turn = co_await waiting;
  auto running = operation();
  co_return co_await running;
}

platform::Task<std::vector<SavedVoice>> VoiceLibrary::all() {
  std::vector<SavedVoice> voices = readIndex().voices;
  // Sorted for display only; the changing methods read the index directly and keep its stored
  // order.
  std::stable_sort(voices.begin(), voices.end(),
                   [](const SavedVoice& a, const SavedVoice& b) { return sortingName(a.name) < sortingName(b.name); });
  co_return voices;
}

platform::Task<std::optional<SavedVoice>> VoiceLibrary::find(std::optional<std::string> id) {
  if (!id) co_return std::nullopt;
  platform::Task<std::vector<SavedVoice>> reading = all();
  for (auto& voice : co_await reading) {
    if (voice.id == *id) co_return voice;
  }
  co_return std::nullopt;
}

platform::Task<SavedVoice> VoiceLibrary::save(std::string name, std::string description, std::string transcript,
                                              long long seed, voices::VoiceAudio audio,
                                              std::optional<std::string> readBy) {
  auto operation = [&]() -> platform::Task<SavedVoice> {
    const std::string id = newId();
    // The clip goes to disk before the index names it, so a failure in between leaves an unlisted
    // file and not an entry without a clip.
    std::filesystem::create_directories(folder_);
    const auto wav = voices::normaliseVoice(audio).toWav();
    writeFileNoFollow(clipFile(id), wav);
    SavedVoice voice{id,         name, description,
                     transcript, seed, std::chrono::time_point_cast<std::chrono::microseconds>(clock_.wallNow()),
                     readBy};
    // Read only now, inside the turn, so voices added while this save was waiting are kept.
    std::vector<SavedVoice> voices = readIndex().voices;
    voices.push_back(voice);
    write(voices);
    co_return voice;
  };
  platform::Task<SavedVoice> saving = locked(operation);
  co_return co_await saving;
}

// The copy gets a new id, name and creation time, and keeps the description, transcript and seed.
// Only this folder's turn is taken; the source is just read, so copying within one library does
// not wait on itself.
platform::Task<SavedVoice> VoiceLibrary::copyFrom(SavedVoice voice, VoiceLibrary& from, std::string name,
                                                  std::function<std::optional<std::string>()> readBy) {
  auto operation = [&]() -> platform::Task<SavedVoice> {
    const std::string id = newId();
    std::filesystem::create_directories(folder_);
    auto clip = readFileNoFollow(from.clipFile(voice.id), kClipLimit);
    if (!clip) throw std::runtime_error("The clip of the voice " + voice.name + " is missing.");
    writeFileNoFollow(clipFile(id), *clip);
    // A voice without an embedding copies fine. Writing the embedding after the clip keeps it from
    // looking out of date to usableEmbedding().
    if (auto embedding = readFileNoFollow(from.embeddingFile(voice.id), 1u << 20)) {
      writeFileNoFollow(embeddingFile(id), *embedding);
    }
    SavedVoice copy{id,
                    name,
                    voice.description,
                    voice.transcript,
                    voice.seed,
                    std::chrono::time_point_cast<std::chrono::microseconds>(clock_.wallNow()),
                    readBy ? readBy() : std::nullopt};
    std::vector<SavedVoice> voices = readIndex().voices;
    voices.push_back(copy);
    write(voices);
    co_return copy;
  };
  platform::Task<SavedVoice> copying = locked(operation);
  co_return co_await copying;
}

// An unknown id changes no name and raises no error, though the index is still written again.
platform::Task<void> VoiceLibrary::rename(std::string id, std::string name) {
  auto operation = [&]() -> platform::Task<void> {
    std::vector<SavedVoice> voices = readIndex().voices;
    for (auto& voice : voices) {
      if (voice.id == id) voice.name = name;
    }
    write(voices);
    co_return;
  };
  platform::Task<void> renaming = locked(operation);
  co_await renaming;
}

// Passing nullopt clears the reader.
platform::Task<void> VoiceLibrary::setReadBy(std::string id, std::optional<std::string> readBy) {
  auto operation = [&]() -> platform::Task<void> {
    std::vector<SavedVoice> voices = readIndex().voices;
    for (auto& voice : voices) {
      if (voice.id == id) voice.readBy = readBy;
    }
    write(voices);
    co_return;
  };
  platform::Task<void> changing = locked(operation);
  co_await changing;
}

platform::Task<void> VoiceLibrary::remove(std::string id) {
  auto operation = [&]() -> platform::Task<void> {
    std::vector<SavedVoice> voices = readIndex().voices;
    std::erase_if(voices, [&](const SavedVoice& voice) { return voice.id == id; });
    // The index is written before the search for other mentions, or the voice's own old entry
    // would keep its files. If this write set the old list aside, that copy still names the id and
    // the files stay.
    write(voices);
    if (isSavedVoiceId(id) && !anyListNames(id)) {
      // Removing a file that is not there is no error, so a voice without an embedding needs no
      // test.
      std::filesystem::remove(clipFile(id));
      std::filesystem::remove(embeddingFile(id));
    }
    co_return;
  };
  platform::Task<void> removing = locked(operation);
  co_await removing;
}

platform::Task<std::vector<std::uint8_t>> VoiceLibrary::sampleWav(SavedVoice voice) {
  auto bytes = readFileNoFollow(clipFile(voice.id), kClipLimit);
  if (!bytes) throw std::runtime_error("The clip of the voice " + voice.name + " is missing.");
  co_return std::move(*bytes);
}

platform::Task<voices::VoiceReference> VoiceLibrary::reference(SavedVoice voice) {
  platform::Task<std::vector<std::uint8_t>> reading = sampleWav(voice);
  std::vector<std::uint8_t> clip = co_await reading;
  voices::VoiceReference reference;
  // The id carries the first 8 hex digits of the clip's SHA-1, so replacing the clip under the
  // same voice gives a different reference id.
  reference.id = voice.id + ":" + format::sha1Hex(clip).substr(0, 8);
  reference.samples = voices::decodeWav16(clip).samples;
  reference.refText = voice.transcript;
  reference.embedding = usableEmbedding(clipFile(voice.id), embeddingFile(voice.id));
  // Given even when no usable embedding was read, so it names where the file belongs and does not
  // promise that it exists.
  reference.embeddingPath = embeddingFile(voice.id).string();
  co_return reference;
}

}  // namespace tavro::audio
