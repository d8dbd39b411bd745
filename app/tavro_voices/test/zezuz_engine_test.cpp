#include "sound_tools.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/npy_file.hpp>
#include <tavro_voices/zezuz_voice_engine.hpp>

#include <ggml.h>
#include <gguf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tavro::voices {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;

std::string failureOf(platform::Task<VoiceAudio>& task) {
  try {
    waitUntilDone(task);
  } catch (const VoiceEngineException& failure) {
    return failure.message();
  }
  return "no failure";
}

// The engine library over scripted models: a backbone of 4 codebooks and 3
// prefix rows whose 44,100 Hz decoder makes 1,600 samples at 24 kHz a frame,
// and a speaker encoder whose embedding is the recording's length, its rate
// and its first sample, then zeros.
class ZezuzEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "lib");
    fs::create_symlink(TAVRO_ZEZUZ_FAKE_LIBRARY, dir / "lib/libtavro_zezuz.so");
    script({{"steps", 40}});
    std::ofstream(dir / "dec.json") << "{}";
    std::ofstream(dir / "spk.json") << "{}";
  }

  void script(json backbone) {
    backbone["log"] = (dir / "backbone.log").string();
    std::ofstream(dir / "bb.json") << backbone.dump();
  }

  ZezuzEngineConfig config() {
    ZezuzEngineConfig made;
    made.libDir = (dir / "lib").string();
    made.backbonePath = (dir / "bb.json").string();
    made.decoderPath = (dir / "dec.json").string();
    made.speakerEncoderPath = (dir / "spk.json").string();
    return made;
  }

  std::vector<json> log() {
    std::vector<json> lines;
    std::ifstream in(dir / "backbone.log");
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  std::vector<std::string> prompts() {
    std::vector<std::string> texts;
    for (const auto& line : log()) {
      if (line.contains("prompt")) texts.push_back(line["prompt"]);
    }
    return texts;
  }

  void TearDown() override {
    if (gateFd >= 0) ::close(gateFd);
  }

  // The fake backbone stops before a step until a byte reaches this pipe. The
  // fixture holds the pipe open itself, so a byte written before the backbone
  // has opened it waits there for it instead of being dropped.
  std::string makeGate() {
    std::string path = (dir / "gate").string();
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    gateFd = ::open(path.c_str(), O_RDWR);
    EXPECT_GE(gateFd, 0);
    return path;
  }
  void releaseGate() const {
    const char byte = 1;
    EXPECT_EQ(::write(gateFd, &byte, 1), 1);
  }

  static VoiceReference voice(std::vector<float> embedding) {
    VoiceReference reference;
    reference.id = "narrator";
    reference.embedding = std::move(embedding);
    return reference;
  }
  static VoiceReference recorded(std::string id, std::size_t samples, float first) {
    VoiceReference reference;
    reference.id = std::move(id);
    reference.samples.assign(samples, 0.1F);
    reference.samples[0] = first;
    return reference;
  }

  platform::testing::TempFolder folder;
  fs::path dir = folder.path();
  std::vector<float> embedding = std::vector<float>(8, 0.5F);
  int gateFd = -1;
};

TEST_F(ZezuzEngineTest, StreamsTheLibrarysBlocksAs24kHzParts) {
  ZezuzVoiceEngine engine(config());
  EXPECT_FALSE(engine.loaded());
  std::vector<VoiceAudio> parts;
  bool done = false;
  auto listening =
      engine.speakParts("[laugh] Some text that is long enough.", voice(embedding), 42, "English", std::nullopt)
          .listen([&](const VoiceAudio& part) { parts.push_back(part); }, nullptr, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return done; }, std::chrono::seconds(60)));
  ASSERT_FALSE(parts.empty());
  std::size_t total = 0;
  for (const auto& part : parts) {
    EXPECT_EQ(part.sampleRate(), 24'000);
    total += part.samples().size();
  }
  EXPECT_EQ(total, 37U * 1600U) << "40 frames after 3 prefix rows";
  EXPECT_TRUE(engine.loaded());

  auto whole = engine.speak("Again, once more.", voice(embedding), 7, "English", std::nullopt);
  EXPECT_EQ(waitUntilDone(whole, std::chrono::seconds(60)).samples().size(), 37U * 1600U);

  auto lines = log();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["embedding"], json(embedding));
  EXPECT_EQ(prompts().size(), 2U);
  EXPECT_EQ(prompts()[0].find("[laugh]"), std::string::npos) << "sound tags never reach the engine";
}

TEST_F(ZezuzEngineTest, DecomposedCharactersAreSentComposed) {
  ZezuzVoiceEngine engine(config());
  auto spoken = engine.speak("Cafe\xcc\x81 au lait.", voice(embedding), 1, "English", std::nullopt);
  waitUntilDone(spoken, std::chrono::seconds(60));
  ASSERT_EQ(prompts().size(), 1U);
  EXPECT_NE(prompts()[0].find("\xc3\xa9"), std::string::npos) << prompts()[0];
  EXPECT_EQ(prompts()[0].find("e\xcc\x81"), std::string::npos) << prompts()[0];
}

TEST_F(ZezuzEngineTest, NothingToSayOrCancelledBeforeTheStartSendsNothing) {
  ZezuzVoiceEngine engine(config());
  auto silent = engine.speak(" [sigh] [cough] ", voice(embedding), 1, "English", std::nullopt);
  auto audio = waitUntilDone(silent);
  EXPECT_TRUE(audio.samples().empty());
  EXPECT_EQ(audio.sampleRate(), 24'000);

  VoiceCancel cancel;
  cancel.cancel();
  auto cancelled = engine.speak("Words.", voice(embedding), 1, "English", cancel);
  EXPECT_EQ(failureOf(cancelled), "Cancelled.");
  EXPECT_FALSE(engine.loaded()) << "no worker answered";
  EXPECT_FALSE(fs::exists(dir / "backbone.log")) << "the library was never asked";
}

TEST_F(ZezuzEngineTest, AFlagSetMidJobEndsItWithinOneRead) {
  std::string gate = makeGate();
  script({{"steps", 1000}, {"gate", gate}, {"gate_step", 100}});
  ZezuzVoiceEngine engine(config());
  VoiceCancel cancel;
  std::size_t heard = 0;
  std::exception_ptr error;
  bool done = false;
  auto listening = engine.speakParts("A long text to stop.", voice(embedding), 1, "English", cancel)
                       .listen([&](const VoiceAudio& part) { heard += part.samples().size(); },
                               [&](std::exception_ptr failure) { error = failure; }, [&] { done = true; });
  ASSERT_TRUE(waitUntil([&] { return heard > 0; }, std::chrono::seconds(60)));
  cancel.cancel();
  releaseGate();
  ASSERT_TRUE(waitUntil([&] { return done; }, std::chrono::seconds(60)));
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), VoiceEngineCancelled);
  EXPECT_LE(heard, 97U * 1600U) << "nothing after the gate is heard";
}

TEST_F(ZezuzEngineTest, CloseEndsARunningSpeakAndTheNextRequestStartsAgain) {
  std::string gate = makeGate();
  script({{"steps", 1000}, {"gate", gate}, {"gate_step", 100}});
  ZezuzVoiceEngine engine(config());
  auto running = engine.speak("A long text.", voice(embedding), 1, "English", std::nullopt);
  // The library has the request (it may not have reached the gate yet).
  ASSERT_TRUE(waitUntil([&] { return !prompts().empty(); }, std::chrono::seconds(60)));
  auto waiting = engine.speak("Waiting its turn.", voice(embedding), 1, "English", std::nullopt);
  auto closing = engine.close();
  EXPECT_EQ(failureOf(running), "Cancelled.");
  EXPECT_EQ(failureOf(waiting), "Cancelled.");
  releaseGate();  // freeing the job waits for its backbone, held at the gate
  waitUntilDone(closing, std::chrono::seconds(60));
  EXPECT_FALSE(engine.loaded());

  script({{"steps", 10}});
  auto again = engine.speak("Short.", voice(embedding), 1, "English", std::nullopt);
  EXPECT_EQ(waitUntilDone(again, std::chrono::seconds(60)).samples().size(), 7U * 1600U);
  EXPECT_TRUE(engine.loaded());
}

TEST_F(ZezuzEngineTest, EmbeddingsAreComputedOnceAndKeptThroughATemporaryFile) {
  ZezuzVoiceEngine engine(config());
  auto reference = recorded("anna", 48'000, 0.75F);
  reference.embeddingPath = (dir / "anna.npy").string();
  auto first = engine.speakerEmbedding(reference);
  auto embedded = waitUntilDone(first, std::chrono::seconds(60));
  ASSERT_EQ(embedded.size(), 8U);
  EXPECT_EQ(embedded[0], 32'000.0F) << "24 kHz recordings reach the encoder at 16 kHz";
  EXPECT_EQ(embedded[1], 16'000.0F);
  EXPECT_FALSE(fs::exists(dir / "anna.npy.tmp"));
  auto stored = testing::readFile((dir / "anna.npy").string());
  EXPECT_EQ(decodeNpyF32(stored), embedded);
  auto numpy =
      testing::run("/usr/bin/python3 -c " +
                   testing::quoted("import numpy as np, sys; a = np.load(sys.argv[1]); print(a.dtype, a.shape)") + " " +
                   testing::quoted((dir / "anna.npy").string()));
  EXPECT_EQ(numpy.output, "float32 (8,)\n");

  // The same voice again, with another recording: the kept embedding answers.
  auto again = engine.speakerEmbedding(recorded("anna", 100, 0.1F));
  EXPECT_EQ(waitUntilDone(again), embedded);
}

TEST_F(ZezuzEngineTest, AFolderThatRefusesTheFileStillGivesTheEmbedding) {
  ZezuzVoiceEngine engine(config());
  std::ofstream(dir / "not-a-folder") << "x";
  auto reference = recorded("ben", 24'000, 0.5F);
  reference.embeddingPath = (dir / "not-a-folder/ben.npy").string();
  auto embedded = engine.speakerEmbedding(reference);
  EXPECT_EQ(waitUntilDone(embedded, std::chrono::seconds(60)).size(), 8U);
  auto cached = engine.speakerEmbedding(recorded("ben", 1, 0));
  EXPECT_EQ(waitUntilDone(cached)[0], 16'000.0F) << "kept in memory all the same";
}

TEST_F(ZezuzEngineTest, FailuresCarryTheirMessages) {
  ZezuzVoiceEngine engine(config());
  VoiceReference silent;
  silent.id = "silent";
  auto noRecording = engine.speak("Words.", silent, 1, "English", std::nullopt);
  EXPECT_EQ(failureOf(noRecording), "Could not read the voice sample: tavro_zezuz: bad arguments");

  auto wrongSize = engine.speak("Words.", voice({1.0F, 2.0F}), 1, "English", std::nullopt);
  EXPECT_EQ(failureOf(wrongSize), "The voice\u2019s embedding doesn\u2019t fit this engine.");

  auto design = engine.design("A warm voice.", 1, "Hello.", "English");
  EXPECT_EQ(failureOf(design), "ZEZUZ3-Mini makes no voices from a description; it speaks saved ones.");

  auto settings = config();
  settings.backbonePath = (dir / "missing.gguf").string();
  ZezuzVoiceEngine uninstalled(settings);
  auto missing = uninstalled.speak("Words.", voice(embedding), 1, "English", std::nullopt);
  EXPECT_EQ(failureOf(missing), "The Light voice isn\u2019t installed (" + settings.backbonePath + " is missing).");
  EXPECT_FALSE(uninstalled.loaded());
}

// A small decoder file written with ggml's own GGUF writer.
void writeDecoder(const fs::path& path) {
  ggml_init_params params{16 << 20, nullptr, false};
  ggml_context* ctx = ggml_init(params);
  gguf_context* gguf = gguf_init_empty();
  gguf_set_val_str(gguf, "general.architecture", "mossdual_istft");
  const std::int64_t shape[] = {64, 4};
  ggml_tensor* tensor = ggml_new_tensor(ctx, GGML_TYPE_F32, 2, shape);
  ggml_set_name(tensor, "stage.0.conv.weight");
  for (std::int64_t i = 0; i < ggml_nelements(tensor); ++i) {
    static_cast<float*>(tensor->data)[i] = static_cast<float>(i % 9) / 9.0F;
  }
  gguf_add_tensor(gguf, tensor);
  ASSERT_TRUE(gguf_write_to_file(gguf, path.c_str(), false));
  gguf_free(gguf);
  ggml_free(ctx);
}

TEST_F(ZezuzEngineTest, QuantizeDecoderReportsProgressToTheEndAndWritesAReadableFile) {
  writeDecoder(dir / "decoder.gguf");
  platform::testing::FakeClock clock;
  std::vector<double> progress;
  auto converted = ZezuzVoiceEngine::quantizeDecoder((dir / "decoder.gguf").string(), (dir / "lib").string(),
                                                     [&](double share) { progress.push_back(share); },
                                                     (dir / "decoder-q8.gguf").string(), clock);
  ASSERT_TRUE(waitUntil(
      [&] {
        clock.advance(std::chrono::milliseconds(250));
        return converted.isDone();
      },
      std::chrono::seconds(60)));
  converted.result();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0);
  for (double share : progress) {
    EXPECT_GE(share, 0.0);
    EXPECT_LE(share, 1.0);
  }
  EXPECT_EQ(clock.pendingTimers(), 0U) << "the progress timer stops";

  gguf_init_params params{true, nullptr};
  gguf_context* read = gguf_init_from_file((dir / "decoder-q8.gguf").c_str(), params);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(gguf_get_n_tensors(read), 1);
  gguf_free(read);

  // A file that is no decoder is refused as such, as the caller then
  // counts the download damaged; one that cannot be written is not.
  std::ofstream(dir / "text.gguf") << "just some text";
  struct Refusal {
    fs::path input;
    fs::path output;
    bool unreadable;
  };
  for (const Refusal& refusal : {Refusal{dir / "text.gguf", dir / "out.gguf", true},
                                 Refusal{dir / "decoder.gguf", dir / "no-such-folder" / "out.gguf", false}}) {
    SCOPED_TRACE(refusal.input.string() + " -> " + refusal.output.string());
    auto refused = ZezuzVoiceEngine::quantizeDecoder(
        refusal.input.string(), (dir / "lib").string(), [](double) {}, refusal.output.string(), clock);
    try {
      waitUntilDone(refused, std::chrono::seconds(60));
      ADD_FAILURE() << "the decoder was prepared";
    } catch (const UnreadableDecoder& failure) {
      EXPECT_TRUE(refusal.unreadable) << failure.message();
      EXPECT_EQ(failure.message().rfind("Could not prepare the voice decoder: ", 0), 0U) << failure.message();
    } catch (const VoiceEngineException& failure) {
      EXPECT_FALSE(refusal.unreadable) << failure.message();
      EXPECT_EQ(failure.message().rfind("Could not prepare the voice decoder: Could not write ", 0), 0U)
          << failure.message();
    }
  }
  EXPECT_EQ(clock.pendingTimers(), 0U);
}

}  // namespace
}  // namespace tavro::voices
