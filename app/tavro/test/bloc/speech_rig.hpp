/*
 * Builds the speech state holders and what they stand on, and gives tests the handles to steer
 * them. The SpeechRig constructor opens the preferences, sets up the two fake servers and then
 * builds the studio, the voices holder and the read engine on top. Tests put packs on disk with
 * installTalker(), make the dictation and Ming holders when they need them, and pass it all on
 * through sources(). Members refer to one another by pointer or reference, so their order of
 * declaration matters, and the destructor closes the holders while what they use is still alive.
 */
#pragma once

// The speech state holders over real folders: a voice studio whose packs
// download from a fake model hub on 127.0.0.1, an output whose clips play
// until stopped, the secret store in memory, the dictation models from a
// fake model server, and a fake clock for the studio.
#include <tavro_dictation_testing/model_bytes.hpp>
#include "../audio/fake_model_hub.hpp"
#include "../generated_project.hpp"
#include "../services/memory_secret_store.hpp"

#include <fake_server.hpp>
#include <tavro/audio/engines/device_read_engine.hpp>
#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro/bloc/speech/ming_install_cubit.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/bloc/voices/voices_cubit.hpp>
#include <tavro_dictation/model_download.hpp>
#include <tavro_dictation_testing/memory_preferences.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/http/http_client.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

namespace fs = std::filesystem;

// Files, the secret store and the network answer on other threads: the
// speech tests wait up to a minute for them.
inline constexpr auto kLimit = std::chrono::seconds(60);

// Runs the loop until the task ends and hands back its result, waiting no longer than kLimit.
template <typename T>
T finish(platform::Task<T> task) {
  return platform::testing::waitUntilDone(task, kLimit);
}

// Plays each clip until stop() or finish() ends it.
class HeldAudioOut final : public audio::AudioOut {
 public:
  std::vector<std::size_t> played;  // the bytes of each clip
  int stops = 0;

  platform::Task<void> play(std::vector<std::uint8_t> wav) override {
    // Noted before the wait, so a test can see the clip while it is still playing.
    played.push_back(wav.size());
    platform::Completer<> done;
    // The list keeps a copy of the completer, and completing that copy ends the wait below.
    pending_.push_back(done);
    platform::Task<void> waiting = done.task();
    co_await waiting;
  }
  // These two end at once and leave no entry in played; only play() is held.
  platform::Task<void> playAudio(voices::VoiceAudio, audio::Micros, audio::PlayProgress, double) override { co_return; }
  platform::Task<void> playParts(platform::Stream<voices::VoiceAudio>, double) override { co_return; }
  platform::Task<void> stop() override {
    ++stops;
    finish();
    co_return;
  }
  void finish() {
    // The list is emptied before any clip is completed, so a play() that starts in response joins
    // a new list and not the one being walked. With nothing pending this does nothing.
    for (const auto& clip : std::exchange(pending_, {})) clip.complete();
  }

 private:
  std::vector<platform::Completer<>> pending_;
};

// Pack files of a few hundred bytes under their published names.
inline audio::VoicePackFiles smallPackFiles(const std::string& hubBase) {
  audio::VoicePackFiles files = audio::VoicePackFiles::published(hubBase, "someone");
  std::int64_t size = 1000;
  // Sizes count up from 1000 in the order of the models, so the first three packs get 1000, 1001
  // and 1002 bytes and a size on disk tells which pack it came from.
  for (auto& [pack, file] : files.models) file.size = size++;
  files.codec.size = 500;
  files.backbone.size = 300;
  // Replaces the size the loop gave this pack, so it equals that of the backbone.
  files.models[audio::VoicePack::zezuz].size = 300;
  files.speakerEncoder.size = 200;
  files.fullDecoder.size = 400;
  files.decoder8.size = 100;
  return files;
}

// A dictation model of two small files on the fake model server.
inline dictation::MoonshineModel smallDictationModel() {
  // The folder name and the file names have to agree with the route that SpeechRig sets up on its
  // model server. The two files make 201,000 bytes together.
  return {"small",
          "small-streaming-en",
          moonshine::MoonshineArch::smallStreaming,
          {{"adapter.ort", 1000}, {"encoder.ort", 200000}},
          "Moonshine Small"};
}

class SpeechRig {
 public:
  SpeechRig() {
    // The secrets are static and outlive a rig, so a key stored by an earlier test would otherwise
    // still be there.
    services::testing::MemorySecretStore::clearAll();
    fs::create_directories(lib);
    // The talker's libraries are here, so its packs are offered.
    for (const char* library : {"libqwen.so", "libggml.so"}) std::ofstream(lib / library).close();
    // Opened before the objects below, since the speeds, the basic voice and the read engine are
    // all built on it.
    prefs = platform::testing::waitUntilDone(services::PreferencesStore::open(folder.path().string()),
                                             std::chrono::seconds(60));
    // The hub serves each file at the small size set in smallPackFiles(), the same one the packs
    // repository is given.
    for (const auto& [pack, file] : files.models) hub.serve(file.name, file.size);
    for (const auto& file : {files.codec, files.speakerEncoder, files.fullDecoder}) hub.serve(file.name, file.size);
    // The part of the path after the folder is the file name. A name in the model gets bytes of
    // its listed size, and any other name gets 404.
    modelServer.get(R"(/model/small-streaming-en/quantized_26_08_21/(.+))", [this](const httplib::Request& request,
                                                                                   httplib::Response& response) {
      const std::string name = request.matches[1].str();
      // Looked up on each request, so a test can make downloads fail and later let them work again
      // with the same server.
      if (modelServerFails) {
        response.status = 503;
        return;
      }
      const auto model = smallDictationModel();
      for (const auto& file : model.files) {
        if (file.name != name) continue;
        response.set_content(dictation::testing::modelFileBytes(name, static_cast<std::size_t>(file.size), 'm'),
                             "application/octet-stream");
        return;
      }
      response.status = 404;
    });
    liveSpeed = std::make_unique<audio::VoiceSpeed>(*prefs);
    zezuzSpeed = std::make_unique<audio::VoiceSpeed>(*prefs, audio::VoiceSpeed::zezuzKey);
    basic = std::make_unique<audio::BasicVoice>(*prefs);
    // The parts are mostly raw pointers to members of the rig. The rig keeps ownership, and those
    // members have to outlive the studio.
    audio::StudioParts parts;
    parts.basicVoice = basic.get();
    parts.cpuCount = 4;
    parts.keyStore = &keyStore;
    parts.libDir = lib.string();
    parts.voiceLibrary = &libraries.shelf();
    parts.audioOut = &out;
    parts.voicePacks = &packs;
    parts.liveSpeed = liveSpeed.get();
    parts.zezuzSpeed = zezuzSpeed.get();
    studio = std::make_unique<audio::VoiceStudio>(std::move(parts), clock);
    voices = std::make_unique<VoicesCubit>(*studio, libraries);
    readEngine = std::make_unique<audio::DeviceReadEngine>(*prefs, *studio);
  }
  // The Ming holder closes before the voices holder because its default callback reloads the
  // voices. The last turn of the loop lets leftover work finish while the members still exist.
  ~SpeechRig() {
    if (voiceModels) platform::testing::waitUntilDone(voiceModels->close());
    if (ming) platform::testing::waitUntilDone(ming->close());
    platform::testing::waitUntilDone(voices->close());
    platform::testing::runUntilIdle();
  }
  SpeechRig(const SpeechRig&) = delete;
  SpeechRig& operator=(const SpeechRig&) = delete;

  // Writes a pack file at the size given (its own size by default).
  void writePackFile(const audio::VoicePackFile& file, std::optional<std::int64_t> size = std::nullopt) {
    fs::create_directories(packs.pathOf(file).parent_path());
    // Passing another size leaves a file whose length differs from the listed one.
    std::ofstream(packs.pathOf(file), std::ios::binary)
        << std::string(static_cast<std::size_t>(size.value_or(file.size)), 'x');
  }
  // Writes the shared codec and the pack's model straight to disk, past the downloader and without
  // telling any holder; for the light pack that is 500 and 1002 bytes. A pack without a model
  // entry makes at() throw.
  void installTalker(audio::VoicePack pack) {
    writePackFile(files.codec);
    writePackFile(files.models.at(pack));
  }

  // The dictation models and their holder, made on demand.
  VoiceModelsCubit& dictationModels() {
    // The first call makes the holder and waits for it to load; later calls return the same one.
    if (!voiceModels) {
      voiceModels = std::make_unique<VoiceModelsCubit>(dictationRepository,
                                                       [](std::string) -> platform::Task<std::optional<std::int64_t>> {
                                                         co_return std::optional<std::int64_t>(50'000'000'000);
                                                       });
      platform::testing::waitUntilDone(voiceModels->load());
    }
    return *voiceModels;
  }
  // The Ming install with the installer given.
  MingInstallCubit& mingInstall(MingInstallCubit::Installer installer, MingInstallCubit::Changed onChanged = nullptr) {
    // Without a callback, an install reloads the voices so that their state follows it.
    if (!onChanged) onChanged = [this] { return voices->load(); };
    // Each call makes a new holder in place of the last, so a reference from an earlier call no
    // longer holds.
    ming = std::make_unique<MingInstallCubit>(*studio, std::move(onChanged), std::move(installer));
    return *ming;
  }

  // The dictation and Ming pointers are null until dictationModels() and mingInstall() have been
  // called, so sources taken earlier don't include those holders.
  SpeechSources sources() { return SpeechSources{*studio, *voices, voiceModels.get(), ming.get(), readEngine.get()}; }
  std::optional<std::string> storedSecret(const std::string& name) {
    const auto secrets = services::testing::MemorySecretStore::copy();
    // Secrets are stored under a key derived from the name, so the plain name has to go through
    // the same function to be found.
    auto found = secrets.find(services::SecureApiKeyStore::key(name));
    if (found == secrets.end()) return std::nullopt;
    return found->second;
  }

  // Members are initialised in the order written here and destroyed in reverse. The folder comes
  // before the paths in it, the hub before the files that carry its address, and the files before
  // the packs; moving one can leave a later initialiser reading an object that isn't built yet.
  platform::testing::FakeClock clock;
  platform::testing::TempFolder folder;
  fs::path lib = folder.path() / "lib";
  fs::path support = folder.path() / "support";
  tavro::testing::GeneratedLibrary projects;
  std::unique_ptr<services::PreferencesStore> prefs;
  audio::testing::FakeModelHub hub;
  audio::VoicePackFiles files = smallPackFiles(hub.base());
  platform::HttpClient http;
  audio::HttpModelDownloader downloader{http, platform::systemClock()};
  audio::VoicePacksRepository packs{support, &downloader, nullptr, files};
  audio::VoiceLibraries libraries{support, *projects.session, clock};
  services::SecureApiKeyStore keyStore{&services::testing::MemorySecretStore::table};
  HeldAudioOut out;
  // The constructor body fills these pointers. The speeds and the basic voice stand before the
  // studio, and the studio before the voices and the read engine, so each is destroyed before what
  // it uses.
  std::unique_ptr<audio::VoiceSpeed> liveSpeed;
  std::unique_ptr<audio::VoiceSpeed> zezuzSpeed;
  std::unique_ptr<audio::BasicVoice> basic;
  std::unique_ptr<audio::VoiceStudio> studio;
  std::unique_ptr<VoicesCubit> voices;
  std::unique_ptr<audio::DeviceReadEngine> readEngine;

  // Atomic because the server's handler reads it on another thread while the test sets it.
  std::atomic<bool> modelServerFails = false;
  ai::testing::FakeServer modelServer;
  dictation::testing::MemoryPreferences dictationPreferences;
  dictation::HttpModelDownloader dictationDownloader{http};
  dictation::VoiceModelsRepository dictationRepository{(support / "models").string(),
                                                       dictationPreferences,
                                                       dictationDownloader,
                                                       modelServer.url(),
                                                       {smallDictationModel()}};
  // Both are empty until asked for, and stand last so that they are destroyed before the
  // repository and the studio they work on.
  std::unique_ptr<VoiceModelsCubit> voiceModels;
  std::unique_ptr<MingInstallCubit> ming;
};

}  // namespace tavro::bloc::testing
