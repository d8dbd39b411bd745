#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_voices/local_voice_engine.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::voices {
namespace {

namespace fs = std::filesystem;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;
using Lines = std::vector<std::string>;

// Runs the task to its end and turns success into "no failure", so both outcomes can be compared
// as text. The task stays with the caller, which must hold it in a variable.
std::string failureOf(platform::Task<VoiceAudio>& task) {
  try {
    waitUntilDone(task);
  } catch (const VoiceEngineException& failure) {
    return failure.message();
  }
  return "no failure";
}

// The engine over the stand-in libraries in a library folder of its own,
// with a speak model at 22,050 Hz and a design model at 24 kHz.
class LocalVoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "lib");
    fs::create_symlink(fs::path(TAVRO_FAKE_QWEN_DIR) / "libqwen.so", dir / "lib/libqwen.so");
    fs::create_symlink(fs::path(TAVRO_FAKE_QWEN_DIR) / "libggml.so", dir / "lib/libggml.so");
    fs::create_symlink(TAVRO_CANCEL_LIBRARY, dir / "lib/libtavro_cancel.so");
    model("speak.bin", "22050");
    model("design.bin", "24000");
  }

  void model(const std::string& name, const std::string& line) { std::ofstream(dir / name) << line << "\n"; }

  // The order is library folder, codec, design model, speak model.
  LocalVoiceEngineConfig config() {
    return {(dir / "lib").string(), (dir / "codec.bin").string(), (dir / "design.bin").string(),
            (dir / "speak.bin").string()};
  }

  // A log that does not exist yet gives an empty list, so a test can poll it before the model is
  // loaded.
  Lines log(const std::string& name) {
    Lines lines;
    std::ifstream in(dir / (name + ".log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The id stays the same whatever the first sample is, which lets a test offer other samples
  // under a known voice. The default 0.5 shows in the log as ref=48/500.
  static VoiceReference anna(float first = 0.5F) {
    VoiceReference reference;
    reference.id = "anna";
    reference.samples.assign(48, 0.1F);
    reference.samples[0] = first;
    reference.refText = "Hello there.";
    return reference;
  }

  platform::testing::TempFolder folder;
  // Initialised from the folder, so it must be declared after it.
  fs::path dir = folder.path();
};

TEST_F(LocalVoiceTest, SpeaksAtTheLibrarysRateAndKeepsTheVoiceReference) {
  LocalVoiceEngine engine(config());
  auto first = engine.speak("[sigh] Cafe\xcc\x81.", anna(), 9, "German", std::nullopt);
  auto audio = waitUntilDone(first);
  EXPECT_EQ(audio.sampleRate(), 22'050);
  EXPECT_EQ(audio.samples().size(), 60U) << "ten samples a byte of \"Caf\u00e9.\"";
  auto second = engine.speak("Again.", anna(0.9F), 1, "English", std::nullopt);
  waitUntilDone(second);
  // The voice is kept by its id: there is one extract line, and the second synthesis still shows
  // 500 although its first sample was 0.9. The library is given English for the German request
  // too.
  EXPECT_EQ(log("speak.bin"),
            (Lines{"init codec=" + (dir / "codec.bin").string(), "extract 48",
                   "synth text=Caf\xc3\xa9. language=English instruction=(none) transcript=Hello there. seed=9 "
                   "ref=48/500 cancel=clear",
                   "synth text=Again. language=English instruction=(none) transcript=Hello there. seed=1 "
                   "ref=48/500 cancel=clear"}))
      << "one extraction per voice, whatever samples come later";
  std::ifstream backends(dir / "lib/backends.log");
  std::string loadedFrom;
  std::getline(backends, loadedFrom);
  EXPECT_EQ(loadedFrom, (dir / "lib").string());
}

TEST_F(LocalVoiceTest, DesignsWithTheDesignModelAndReleasesIt) {
  LocalVoiceEngine engine(config());
  waitUntilDone(engine.releaseDesign());
  EXPECT_FALSE(fs::exists(dir / "lib/backends.log")) << "a release before any request starts no worker";
  auto designed = engine.design("A warm voice.", 3, "\uE000g=qwen\uE001Say this.", "French");
  EXPECT_EQ(waitUntilDone(designed).sampleRate(), 24'000);
  waitUntilDone(engine.releaseDesign());
  // A second release finds nothing to free, so the log below holds a single "free".
  waitUntilDone(engine.releaseDesign());
  EXPECT_EQ(log("design.bin"),
            (Lines{"init codec=" + (dir / "codec.bin").string(),
                   "synth text=Say this. language=English instruction=A warm voice. transcript=(none) seed=3 "
                   "ref=0/0 cancel=clear",
                   "free"}));
}

TEST_F(LocalVoiceTest, FailuresCarryTheirMessages) {
  // Replaced before the engine exists, since the file's line is read when the model is loaded.
  model("design.bin", "fail");
  LocalVoiceEngine engine(config());
  struct Case {
    std::function<platform::Task<VoiceAudio>()> call;
    std::string failure;
  };
  // One failure at each stage: loading, synthesis and extraction. The engine puts its own words
  // before the library's last error. The third voice has no samples, so the library gets a count
  // of 0.
  for (auto& [call, failure] : std::vector<Case>{
           {[&] { return engine.design("Voice.", 1, "Hi.", "English"); },
            "Could not load the voice design model: failed to allocate 2 GB"},
           {[&] { return engine.speak("fail", anna(), 1, "English", std::nullopt); },
            "Speech generation failed: the double was told to fail"},
           {[&] {
              VoiceReference silent;
              silent.id = "silent";
              return engine.speak("Hi.", silent, 1, "English", std::nullopt);
            },
            "Could not read the voice sample: no samples"},
       }) {
    auto task = call();
    EXPECT_EQ(failureOf(task), failure);
  }

  // A model that is not configured and one whose file is missing both count as not installed.
  LocalVoiceEngine uninstalled(
      {(dir / "lib").string(), (dir / "codec.bin").string(), std::nullopt, (dir / "missing.bin").string()});
  auto speak = uninstalled.speak("Hi.", anna(), 1, "English", std::nullopt);
  EXPECT_EQ(failureOf(speak), "The voice model is not installed.");
  auto design = uninstalled.design("Voice.", 1, "Hi.", "English");
  EXPECT_EQ(failureOf(design), "The voice design model is not installed.");
}

TEST_F(LocalVoiceTest, CancellationBeforeAndDuringASpeak) {
  LocalVoiceEngine engine(config());
  VoiceCancel early;
  early.cancel();
  auto before = engine.speak("Hi.", anna(), 1, "English", early);
  EXPECT_EQ(failureOf(before), "Cancelled.");
  EXPECT_FALSE(fs::exists(dir / "lib/backends.log")) << "nothing was sent";

  VoiceCancel cancel;
  auto running = engine.speak("wait for it", anna(), 1, "English", cancel);
  // The three lines are init, extract and synth. The third is written as the synthesis begins, so
  // the cancel meets a running call.
  ASSERT_TRUE(waitUntil([&] { return log("speak.bin").size() >= 3; }, std::chrono::seconds(60)));
  cancel.cancel();
  EXPECT_EQ(failureOf(running), "Cancelled.");
}

TEST_F(LocalVoiceTest, CloseEndsASpeakAndTheNextRequestStartsAgain) {
  LocalVoiceEngine engine(config());
  // Closing an unused engine ends at once and does not stop it from taking requests later.
  waitUntilDone(engine.close());
  auto running = engine.speak("wait for it", anna(), 1, "English", std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return log("speak.bin").size() >= 3; }, std::chrono::seconds(60)));
  auto closing = engine.close();
  // The speak must fail while the go file does not exist yet, so the caller does not depend on
  // that file to be told.
  EXPECT_EQ(failureOf(running), "Cancelled.");
  // Lets a synthesis that is still waiting return, so that the worker can free its models and the
  // close can end.
  std::ofstream(dir / "speak.bin.go") << "";
  waitUntilDone(closing);
  EXPECT_EQ(log("speak.bin").back(), "free") << "the models go with the worker";

  auto again = engine.speak("Hi.", anna(), 1, "English", std::nullopt);
  EXPECT_EQ(waitUntilDone(again).samples().size(), 30U);
  // The third line from the end is an init, so the new request loaded the model again and
  // extracted the voice again as well.
  EXPECT_EQ(log("speak.bin")[log("speak.bin").size() - 3], "init codec=" + (dir / "codec.bin").string());
}

}  // namespace
}  // namespace tavro::voices
