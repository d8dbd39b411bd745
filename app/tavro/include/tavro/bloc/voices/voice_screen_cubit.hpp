#pragma once

#include "tavro/bloc/voices/voice_candidate.hpp"
#include "tavro/bloc/voices/voice_screen_studio.hpp"

#include <tavro/audio/voices/speaker_voices.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/audio/voices/voice_subject.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

// The voice screen's state: which voice reads for one subject (a voice on
// the shelf, the application, the narrator or a character), the candidates
// the author can put on stage, hearing them read a line, and giving the
// staged one to the subject or keeping a copy in "My voices".
namespace tavro::bloc {

// A clip taken on the Recording tab, loudness-normalised.
struct RecordingClip {
  voices::VoiceAudio audio;
  std::string name;  // the picked file's name, or "Recording"

  bool operator==(const RecordingClip& other) const {
    return name == other.name && audio.samples().size() == other.audio.samples().size();
  }
};

enum class HearPhase { idle, making, playing };

struct VoiceScreenState {
  bool loaded = false;
  std::optional<std::string> who;  // the subject's shown name
  std::optional<VoiceCandidate> current;
  std::optional<std::string> currentReadBy;  // engine kind id; none is automatic
  std::optional<VoiceCandidate> staged;      // none: no voice of their own
  std::optional<std::string> readBy;
  std::string line;
  HearPhase hear = HearPhase::idle;
  std::optional<int> hearSeconds;      // estimated wait for the audition
  std::optional<std::string> playing;  // key of the candidate whose sample plays
  std::vector<SavedCandidate> shelf;
  std::optional<RecordingClip> clip;
  std::optional<FreshCandidate> recording;  // from the clip and its words
  std::optional<std::string> error;
  std::optional<std::string> saved;  // name of the voice last kept in "My voices"

  // Whether using the staged voice would change the subject's voice.
  bool changed() const;
  bool operator==(const VoiceScreenState&) const = default;
};

// The row for having no voice of one's own.
struct NoVoiceRow {
  std::string title;
  std::string subtitle;
  bool operator==(const NoVoiceRow&) const = default;
};

struct VoiceScreenLinks {
  // The background prerenderer yields from hold to release.
  std::function<void()> hold;
  std::function<void()> release;
  data::ProjectSession* project = nullptr;
  audio::SpeakerVoices* voices = nullptr;
  audio::VoiceLibraries* libraries = nullptr;
  VoiceScreenStudio* studio = nullptr;
  // After every change to a voice (the voices state holder reloads).
  std::function<platform::Task<void>()> onChanged;
};

class VoiceScreenCubit : public platform::Cubit<VoiceScreenState> {
 public:
  // Read wherever no line is given.
  static constexpr const char* kSampleSentence =
      "Rather than walk the long path to the castle, Martha laughed and caught the last bus home, with a bottle of "
      "water and a new tune in her head.";
  static constexpr const char* kNothingReads =
      "Nothing on this device can read this voice yet. Voice engines (in Read by \u25b8 More engines\u2026) lists "
      "what can be added.";
  static constexpr const char* kShortClip =
      "That recording is under two seconds: use 5 to 20 seconds of one person speaking.";
  static constexpr std::size_t kShortestClipSamples = 48'000;  // 2 s at 24 kHz

  VoiceScreenCubit(VoiceScreenLinks links, audio::VoiceSubject subject);
  ~VoiceScreenCubit() override;

  // Reads the subject's voice, name and line and the shelf.
  platform::Task<void> load();
  void stage(VoiceCandidate candidate);
  void stageNone();
  void setLine(std::string text);
  // Gives the staged voice to the subject (name: a new shelf voice's), or
  // takes the subject's voice away when nothing is staged.
  platform::Task<void> use(std::optional<std::string> name);
  platform::Task<void> saveToShelf(std::string name);

  // The Recording tab's clip: a picked WAV file or a microphone recording.
  void loadClip(std::span<const std::uint8_t> bytes, std::string name);
  void loadRecorded(const voices::VoiceAudio& audio);
  void clearClip();
  platform::Task<void> playClip();
  // The recording candidate, from the clip and the words spoken in it.
  void confirmWords(const std::string& words);

  // Auditions: the staged voice reads the line with the chosen engine.
  platform::Task<void> hear();
  platform::Task<void> stop();
  platform::Task<void> playSample(VoiceCandidate candidate);
  // The view keeps it equal to the voices state's flag.
  void setElevenLabsKey(bool stored) { elevenLabsKey_ = stored; }
  // Chooses the reading engine by its catalogue row; a row without a kind is automatic.
  void setReadBy(const std::string& catalogueId);

  // Engine choice.
  std::vector<audio::EngineInfo> makers();
  std::vector<audio::EngineInfo> readers();
  bool readByMissing();
  std::optional<std::string> catalogueIdOf(const std::optional<std::string>& kind);
  std::optional<std::string> defaultMaker(const std::optional<std::string>& preferred);
  audio::EngineInfo deviceEngine();
  std::optional<audio::EngineInfo> builtinEngine();

  const audio::VoiceSubject& subject() const { return subject_; }
  std::string subjectKey() const { return audio::subjectKey(subject_); }
  // The key the takes are filed under: the subject's first key.
  std::string takesKey() const { return firstSubjectKey_ ? *firstSubjectKey_ : subjectKey(); }
  std::string title() const;
  std::string useLabel() const;
  std::string hearLabel() const;
  std::string noVoice() const;
  std::optional<NoVoiceRow> noVoiceCandidate() const;
  bool canUse();
  // Whether anything here reads a voice made from a recording or a
  // description: without one, such a voice is not offered for use.
  bool voicesReadHere();
  bool canHear() const;
  bool canSaveToShelf() const;
  // The name offered for "My voices", free among the shelf's names.
  std::string shelfName() const;

 private:
  struct Heard {
    std::optional<voices::VoiceReference> reference;
    std::optional<std::string> kind;
  };

  platform::Task<std::optional<VoiceCandidate>> candidateOf(std::optional<std::string> voiceId);
  platform::Task<std::vector<SavedCandidate>> shelfCandidates();
  platform::Task<voices::VoiceReference> referenceOf(VoiceCandidate candidate);
  platform::Task<Heard> unstaged();
  platform::Task<std::vector<std::uint8_t>> sampleOf(VoiceCandidate candidate);
  std::optional<std::string> hearKind();
  std::shared_ptr<voices::VoiceEngine> engineFor(const std::optional<std::string>& kind);
  std::optional<int> estimate(const std::optional<std::string>& kind, const std::string& line);
  std::vector<audio::EngineInfo> ready(audio::EngineRole role);
  void takeClip(voices::VoiceAudio audio, std::string name);
  void showError(std::string message);
  void embed(const std::string& voiceId);

  VoiceScreenLinks links_;
  audio::VoiceSubject subject_;
  std::optional<std::string> firstSubjectKey_;
  bool elevenLabsKey_ = false;
  // Finished auditions and built-in samples as WAV files, for the screen's life.
  std::map<std::string, std::vector<std::uint8_t>> auditions_;
  // Work that outlives the holder looks here after each wait.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::bloc
