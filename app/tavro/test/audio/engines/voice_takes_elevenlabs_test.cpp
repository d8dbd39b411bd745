/*
 * Runs voice takes from the cubit through the real studio's graph to the ElevenLabs engine and on
 * to a local fake server. The cubit asks the studio for its graph, the engine reads its key
 * through a callback and posts a design request, and the previews in the answer become takes. That
 * key callback is also the test's hook: it counts the reads and can stop the cubit at a chosen
 * one, which places the stop inside a running take without any timing.
 */
#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro/bloc/voices/voice_takes_cubit.hpp>

#include "../audio_test_support.hpp"
#include "../fake_voice_design_service.hpp"
#include "../fake_voice_engines.hpp"

#include <fake_server.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_voices/elevenlabs_voice_engine.hpp>

#include <nlohmann/json.hpp>

#include <mutex>

// Takes made by the real studio's engine graph, routed to the ElevenLabs
// engine, against a server on this machine that speaks the service's
// voice-design format.
namespace tavro::audio {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kApiKey = "xi-test-key-77";

// Pack files small enough to write in a test.
VoicePackFiles tinyDesignPack() {
  // Only the design model and the codec are written to disk, so only their sizes are made small.
  VoicePackFiles files = VoicePackFiles::published("http://127.0.0.1:1", "someone");
  files.models.at(VoicePack::design).size = 10;
  files.codec.size = 5;
  return files;
}

class ElevenLabsTakesTest : public ::testing::Test {
 protected:
  ElevenLabsTakesTest() {
    prefs = testing::await(services::PreferencesStore::open(folder.path().string()));
    // A design pack on disk is what makes the studio build its graph.
    for (const VoicePackFile& file : {files.models.at(VoicePack::design), files.codec}) {
      fs::create_directories(packs.pathOf(file).parent_path());
      std::ofstream(packs.pathOf(file), std::ios::binary) << std::string(static_cast<std::size_t>(file.size), 'x');
    }
    fs::create_directories(lib);
    for (const char* library : {"libqwen.so", "libggml.so"}) std::ofstream(lib / library).close();
    liveSpeed = std::make_unique<VoiceSpeed>(*prefs);
    zezuzSpeed = std::make_unique<VoiceSpeed>(*prefs, VoiceSpeed::zezuzKey);
    basic = std::make_unique<BasicVoice>(*prefs);
    StudioParts parts;
    parts.basicVoice = basic.get();
    parts.libDir = lib.string();
    parts.voicePacks = &packs;
    parts.liveSpeed = liveSpeed.get();
    parts.zezuzSpeed = zezuzSpeed.get();
    parts.engines.local = [](const LocalEngineConfig&) { return std::make_shared<testing::HeldStreamingEngine>(); };
    // The callback uses takes, which is created further down. That works because it runs only when
    // a request needs the key, by which time the constructor has finished.
    parts.engines.elevenLabs = [this] {
      return std::make_shared<voices::ElevenLabsVoiceEngine>(
          [this]() -> platform::Task<std::optional<std::string>> {
            ++keyReads;
            // The count has already gone up, so it is at least 1 here and the default
            // stopAtKeyRead of 0 never stops anything.
            if (keyReads == stopAtKeyRead) takes->stop();
            co_return std::string(kApiKey);
          },
          server.url());
    };
    studio = std::make_unique<VoiceStudio>(std::move(parts), clock);

    // The handler may run on a server thread while the test body runs on its own, so the list of
    // formats is guarded by a lock on both sides.
    server.post(testing::kVoiceDesignPath, [this](const httplib::Request& request, httplib::Response& response) {
      {
        std::lock_guard guard(formatsLock);
        formats.push_back(request.get_param_value("output_format"));
      }
      response.set_content(testing::voiceDesignReply(), "application/json");
    });
    takes = std::make_unique<bloc::VoiceTakesCubit>(bloc::VoiceTakesParts{
        .engineGraph = [this]() -> std::shared_ptr<voices::VoiceEngine> { return studio->engine(); },
        .hold = [] {},
        .release = [] {},
        .ready = [](int) {},
        .preferences = prefs.get(),
        .clock = &clock,
        // Counting up, so no two drawn descriptions are the same.
        .random = [draws = std::size_t{0}](std::size_t bound) mutable { return draws++ % bound; }});
  }
  ~ElevenLabsTakesTest() override {
    // The cubit closes first because it gets its engine from the studio, which must still be there
    // while a take is being ended.
    testing::await(takes->close());
    testing::await(studio->close());
  }

  platform::testing::TempFolder folder;
  platform::testing::FakeClock clock;
  fs::path lib = folder.path() / "lib";
  VoicePackFiles files = tinyDesignPack();
  VoicePacksRepository packs{folder.path() / "support", nullptr, nullptr, files};
  std::unique_ptr<services::PreferencesStore> prefs;
  std::unique_ptr<VoiceSpeed> liveSpeed;
  std::unique_ptr<VoiceSpeed> zezuzSpeed;
  std::unique_ptr<BasicVoice> basic;
  std::unique_ptr<VoiceStudio> studio;
  ai::testing::FakeServer server;
  std::mutex formatsLock;
  std::vector<std::string> formats;
  int keyReads = 0;
  int stopAtKeyRead = 0;
  std::unique_ptr<bloc::VoiceTakesCubit> takes;
};

TEST_F(ElevenLabsTakesTest, ThreeTakesFromTheServiceAndAStopDuringTheSecondKeepsTwo) {
  takes->enter("shelf:new");
  testing::await(takes->make("shelf:new", "A warm low voice.", "elevenlabs"));
  ASSERT_EQ(takes->state().takes.size(), 3u) << takes->state().error.value_or("");
  // With a description, a single request is enough: its answer holds three previews, and each
  // becomes a take of its own with one second of audio (24,000 samples at 24,000 Hz).
  EXPECT_EQ(server.requests().size(), 1u) << "one answer brings all three previews";
  const auto request = server.lastRequest();
  EXPECT_EQ(request.header("xi-api-key"), kApiKey);
  const auto body = nlohmann::json::parse(request.body);
  EXPECT_EQ(body["voice_description"], "A warm low voice.");
  EXPECT_EQ(body["text"], voices::ElevenLabsVoiceEngine::designLineFor("elevenlabs"));
  // The seed sent to the service is the one kept on the first take.
  EXPECT_EQ(body["seed"], takes->state().takes[0].seed);
  for (const auto& take : takes->state().takes) {
    EXPECT_EQ(take.engine, "elevenlabs");
    EXPECT_EQ(take.audio.sampleRate(), 24'000);
    EXPECT_EQ(take.audio.samples().size(), 24'000u);
  }

  // Without a description each take asks for a voice of its own; the stop
  // comes while the second is being made.
  stopAtKeyRead = keyReads + 2;
  testing::await(takes->make("shelf:new", "", "elevenlabs"));
  std::vector<int> numbers;
  for (const auto& take : takes->state().takes) numbers.push_back(take.number);
  // Takes 1 to 3 from the first round stay. The take that was running at the stop is still
  // finished and kept as number 5, and the third is never asked for, so the server has seen 1 + 2
  // = 3 requests.
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(takes->state().made, 2);
  EXPECT_EQ(takes->state().making, 0);
  EXPECT_EQ(server.requests().size(), 3u);
  std::lock_guard guard(formatsLock);
  EXPECT_EQ(formats, (std::vector<std::string>(3, "pcm_24000")));
}

}  // namespace
}  // namespace tavro::audio
