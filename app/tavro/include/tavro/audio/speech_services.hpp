#pragma once

#include "tavro/audio/engines/basic_voice.hpp"
#include "tavro/audio/engines/desktop_voice_host.hpp"
#include "tavro/audio/engines/http_model_downloader.hpp"
#include "tavro/audio/engines/voice_packs.hpp"
#include "tavro/audio/engines/voice_speed.hpp"
#include "tavro/audio/engines/voice_studio.hpp"
#include "tavro/audio/playback/audio_out.hpp"
#include "tavro/audio/voices/voice_library.hpp"

#include <tavro/services/preferences_store.hpp>
#include <tavro/services/secure_api_key_store.hpp>
#include <tavro_platform/http/http_client.hpp>
#include <tavro_voices/stream_player.hpp>

#include <memory>
#include <optional>
#include <string>

// The speech objects the application makes once at start-up: the audio
// output, the voice host, the two speed records, the basic voice, the shelf
// of saved voices, the voice packs and the studio that joins them.
namespace tavro::audio {

// Where the published voice packs come from, unless the settings say.
inline constexpr const char* kModelHub = "https://huggingface.co";
// The default hub hands its files to its delivery network under this domain.
inline constexpr const char* kModelHubFileDomain = "hf.co";
inline constexpr const char* kTalkerAccount = "tavro-voices";
inline constexpr const char* kVoicePackHubKey = "voicePackHub";
inline constexpr const char* kVoicePackAccountKey = "voicePackAccount";

// The published voice packs on the hub the settings name, under the account
// they name. A hub address that is neither https nor a loopback host, or an
// account that is no plain name, gives way to the default.
VoicePackFiles publishedVoicePacks(const services::PreferencesStore& preferences);

struct SpeechServices {
  std::optional<std::string> libDir;
  std::shared_ptr<voices::StreamPlayer> streamPlayer;  // none when the audio library did not open
  std::unique_ptr<AudioOut> audioOut;
  std::unique_ptr<DesktopVoiceHost> voiceHost;
  std::unique_ptr<VoiceSpeed> liveSpeed;
  std::unique_ptr<VoiceSpeed> zezuzSpeed;
  std::unique_ptr<BasicVoice> basicVoice;
  std::unique_ptr<VoiceLibrary> shelf;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<HttpModelDownloader> downloader;
  std::unique_ptr<VoicePacksRepository> voicePacks;
  std::unique_ptr<VoiceStudio> studio;
};

struct SpeechOptions {
  std::string supportFolder;
  services::PreferencesStore* preferences = nullptr;
  platform::Clock* clock = &platform::systemClock();
  // The program's library folder; programLibDir() when not given.
  std::optional<std::optional<std::string>> libDir;
  // The program's data folder, where the basic voice's assets are; "data"
  // beside the program when not given.
  std::optional<std::string> dataFolder;
  // The ElevenLabs service's address; the service's own when not given.
  std::optional<std::string> elevenLabsBase;
  VoiceLibrary::Notice onVoicesSetAside;
};

// Opens the stream player from the library folder, else plays through the
// desktop's player programs, and makes the rest; the studio's fit is not
// measured yet (fitSpeech does that), and the key store joins once the
// window's plugins are known (VoiceStudio::useKeyStore).
std::unique_ptr<SpeechServices> makeSpeechServices(SpeechOptions options);
platform::Task<void> fitSpeech(SpeechServices& speech);

}  // namespace tavro::audio
