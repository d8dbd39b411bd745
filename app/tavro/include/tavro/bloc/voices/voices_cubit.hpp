#pragma once

#include <tavro/audio/engines/voice_packs.hpp>
#include <tavro/audio/engines/voice_speed.hpp>
#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro/audio/voices/saved_voice.hpp>
#include <tavro/audio/voices/voice_libraries.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

// Everything the application knows about voices on this computer: the
// installed packs, what the own engines can do, the saved voices of every
// library and of the shelf, the ElevenLabs key, the machine's fit and the
// measured speeds; and the one pack download that may run.
namespace tavro::bloc {

struct VoicesState {
  bool available = false;  // the program's engine library folder is there
  std::set<audio::VoicePack> installed;
  bool designReady = false;
  bool speakReady = false;
  std::optional<audio::VoicePack> downloading;
  double progress = 0.0;
  std::vector<audio::SavedVoice> voices;  // shelf, app voice, open project
  std::vector<audio::SavedVoice> shelf;
  std::optional<std::string> busyVoice;  // the voice whose clip plays
  std::optional<std::string> error;
  // The pack whose download the error tells of, said at its own row.
  std::optional<audio::VoicePack> failedDownload;
  bool elevenLabs = false;
  audio::VoiceFit fit = audio::VoiceFit::unknown;
  bool systemVoice = false;
  std::optional<double> speedFactor;
  bool zezuzOffered = false;
  bool zezuzReads = false;
  std::optional<double> zezuzSpeedFactor;

  // A built-in voice's name, else the name of the first saved voice with
  // the id; none for none or an unknown id.
  std::optional<std::string> nameOf(const std::optional<std::string>& id) const;

  bool operator==(const VoicesState&) const = default;
};

class VoicesCubit final : public platform::Cubit<VoicesState>, public VoicesHolder {
 public:
  static constexpr const char* kDownloadFailed = "The download failed. Check your connection and try again. (";
  static constexpr const char* kPlayFailed = "That voice\u2019s recording couldn\u2019t be played. (";

  VoicesCubit(audio::VoiceStudio& studio, audio::VoiceLibraries& voiceLibraries);

  platform::Task<void> load() override;
  platform::Task<void> loadOnce() override;
  std::optional<std::string> nameOf(const std::optional<std::string>& voiceId) const override {
    return state().nameOf(voiceId);
  }
  platform::Subscription watch(std::function<void()> listener) const override {
    return stream().listen([listener = std::move(listener)](const VoicesState&) { listener(); });
  }

  // One pack download at a time; a second call while one runs does nothing.
  platform::Task<void> download(audio::VoicePack pack);
  void cancelDownload();
  // Shelf voices only.
  platform::Task<void> remove(audio::SavedVoice voice);
  platform::Task<void> rename(audio::SavedVoice voice, std::string name);
  platform::Task<void> play(audio::SavedVoice voice);
  platform::Task<void> stop();
  // None or blank removes the key; gives the sentence of a failure, or none.
  platform::Task<std::optional<std::string>> setElevenLabsKey(std::optional<std::string> key);
  platform::Task<void> deletePack(audio::VoicePack pack);
  // Cancels a running pack download, as the other download holders do.
  platform::Task<> close() override;

 private:
  platform::Task<void> embedMissing();

  audio::VoiceStudio& studio_;
  audio::VoiceLibraries& voiceLibraries_;
  std::optional<ai::CancelToken> downloadToken_;
  bool embedding_ = false;
  bool loadAsked_ = false;  // once, the voices were read or are being read
};

}  // namespace tavro::bloc
