#pragma once

#include "tavro/audio/audiobook/audiobook_format.hpp"
#include "tavro/audio/audiobook/audiobook_script.hpp"

#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_voices/native_libraries.hpp>
#include <tavro_voices/voice_audio.hpp>
#include <tavro_voices/voice_engine.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Speaks an audiobook script into audio files, one per section or one for
// the whole book with chapter marks, taking every line the project's audio
// store already holds and speaking the rest with the engine.
namespace tavro::audio {

// The takes of the project's audio store, as the audiobook sees them.
class AudiobookTakes {
 public:
  virtual ~AudiobookTakes() = default;
  // The chosen take of the text in the voice (none: the narrator's), or
  // none when nothing is stored.
  virtual platform::Task<std::optional<voices::VoiceAudio>> find(std::string text,
                                                                 std::optional<std::string> voice) = 0;
  // Keeps audio spoken for the book as the chosen take.
  virtual platform::Task<void> keep(std::string text, std::optional<std::string> voice, voices::VoiceAudio audio,
                                    long long seed) = 0;
};

// The caller's voice lookup; none asks for the narrator's voice.
using AudiobookVoiceLookup =
    std::function<platform::Task<std::optional<voices::VoiceReference>>(std::optional<std::string> voice)>;

// Called before every line (lines done, lines in all, the section's title)
// and once at the end with an empty title.
using AudiobookProgress = std::function<void(int done, int total, const std::string& section)>;

struct AudiobookResult {
  std::string folder;
  std::vector<std::string> files;         // the paths written, in order
  std::chrono::microseconds duration{0};  // all files together

  bool operator==(const AudiobookResult&) const = default;
};

struct AudiobookRequest {
  std::vector<AudiobookSection> sections;
  std::optional<std::string> author;  // the artist tag
  std::string title;                  // the book's title, trimmed, "Untitled" when empty
  std::string folder;                 // created with its parents
  double speed = 1.0;                 // the reading speed factor
  AudiobookFormat format = AudiobookFormat::flac;
  AudiobookLayout layout = AudiobookLayout::perChapter;
};

// The most chapters one MP3 file's table of contents can count.
constexpr std::size_t kMaxMp3Chapters = 255;

class AudiobookRenderer {
 public:
  AudiobookRenderer(std::shared_ptr<voices::VoiceEngine> engine, std::shared_ptr<AudiobookTakes> prerendered,
                    AudiobookVoiceLookup referenceOf, std::optional<voices::LibraryFolder> libDir);

  // Fails with AudiobookCancelled at the next line once cancel is
  // cancelled, the files finished before it kept; with
  // AudiobookException for a missing narrator's voice, an encoder that
  // would not start or a failed write; engine errors pass unchanged. No
  // unfinished file or part file remains after any failure.
  platform::Task<AudiobookResult> render(AudiobookRequest request, ai::CancelToken cancel,
                                         AudiobookProgress onProgress);

  // Silence after a line: the pause at the rate, shortened or lengthened
  // with the speed, rounded half away from zero.
  static std::size_t silenceSamples(double pause, int rate, double speed);

 private:
  using VoiceCache = std::map<std::optional<std::string>, std::optional<voices::VoiceReference>>;

  platform::Task<voices::VoiceAudio> lineAudio(const AudiobookLine& line, VoiceCache& voices);
  platform::Task<voices::VoiceAudio> speakLive(const AudiobookLine& line, VoiceCache& voices);
  platform::Task<std::optional<voices::VoiceReference>> referenceFor(std::optional<std::string> voice,
                                                                     VoiceCache& voices);

  std::shared_ptr<voices::VoiceEngine> engine_;
  std::shared_ptr<AudiobookTakes> prerendered_;
  AudiobookVoiceLookup referenceOf_;
  std::optional<voices::LibraryFolder> libDir_;
};

}  // namespace tavro::audio
