#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_testing/required_tool.hpp>
#include <tavro_voices/bridge_voice_engine.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace tavro::voices {
namespace {

namespace fs = std::filesystem;
using platform::testing::waitUntil;
using platform::testing::waitUntilDone;

BridgeEnvironment environmentOf(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

std::string failureOf(platform::Task<VoiceAudio>& task) {
  try {
    waitUntilDone(task, std::chrono::seconds(60));
  } catch (const VoiceEngineException& failure) {
    return failure.message();
  }
  return "no failure";
}

// A bridge root whose interpreters are the system's Python and whose two
// scripts are the test bridge; a private folder beside it.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TAVRO_REQUIRE_TOOL(fs::exists("/usr/bin/python3"), "python3 runs the test bridge");
    for (const char* env : {"vox", "ming"}) {
      fs::create_directories(root / "envs" / env / "bin");
      fs::create_symlink("/usr/bin/python3", root / "envs" / env / "bin/python");
    }
    fs::create_directories(root / "bridge");
    for (const char* kind : {"voxcpm", "ming"}) {
      fs::copy_file(fs::path(TAVRO_VOICES_TEST_DIR) / "bridge/bridge_script.py",
                    root / "bridge" / (std::string("bridge_") + kind + ".py"));
    }
    fs::create_directories(privateFolder);
  }

  BridgeVoiceEngine engine(VoiceEngineKindId kind = VoiceEngineKindId::voxcpm) {
    return BridgeVoiceEngine(kind, root.string(), privateFolder.string(), clock);
  }

  std::vector<nlohmann::json> requests() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(root / "requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::vector<fs::path> requestFolders() {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(privateFolder)) {
      if (entry.is_directory()) folders.push_back(entry.path());
    }
    return folders;
  }

  static VoiceReference anna() {
    VoiceReference reference;
    reference.id = "anna";
    reference.samples.assign(2400, 0.25F);
    reference.refText = "Hello.";
    return reference;
  }

  platform::testing::TempFolder folder;
  fs::path root = folder.path() / "root";
  fs::path privateFolder = folder.path() / "private";
  platform::testing::FakeClock clock;
};

TEST_F(BridgeTest, SpeaksThroughTheChildAndWritesEachReferenceOnce) {
  auto bridge = engine();
  EXPECT_FALSE(bridge.loaded());
  auto first = bridge.speak("Cafe\xcc\x81.", anna(), 5, "German", std::nullopt);
  auto audio = waitUntilDone(first, std::chrono::seconds(60));
  EXPECT_EQ(audio.sampleRate(), 24'000) << "the file's own rate is not used";
  EXPECT_EQ(audio.samples().size(), 60U);
  EXPECT_FLOAT_EQ(audio.samples()[0], 0.125F);
  EXPECT_TRUE(bridge.loaded());
  auto second = bridge.speak("Again.", anna(), 6, "English", std::nullopt);
  waitUntilDone(second, std::chrono::seconds(60));

  auto sent = requests();
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[0]["id"], 1);
  EXPECT_EQ(sent[1]["id"], 2);
  EXPECT_EQ(sent[0]["text"], "Caf\xc3\xa9.") << "sent composed";
  EXPECT_EQ(sent[0]["language"], "en");
  EXPECT_EQ(sent[0]["ref_text"], "Hello.");
  EXPECT_EQ(sent[0]["ref_wav"], sent[1]["ref_wav"]) << "one reference file per voice";
  auto folders = requestFolders();
  ASSERT_EQ(folders.size(), 1U);
  EXPECT_EQ(fs::path(sent[0]["out"].get<std::string>()).parent_path(), folders[0]);
  EXPECT_FALSE(fs::exists(sent[0]["out"].get<std::string>())) << "the reply's file is deleted once read";
  EXPECT_TRUE(fs::exists(privateFolder / "tavro-bridge-voxcpm.pid"));

  waitUntilDone(bridge.close());
  EXPECT_TRUE(requestFolders().empty()) << "close deletes the request folder";
  EXPECT_FALSE(bridge.loaded());
}

TEST_F(BridgeTest, AMarkerWithoutWordsStartsTheBridgeButAsksNothing) {
  auto bridge = engine();
  auto silent = bridge.speak("\uE000g=voxcpm\uE001", anna(), 1, "English", std::nullopt);
  auto audio = waitUntilDone(silent, std::chrono::seconds(60));
  EXPECT_TRUE(audio.samples().empty());
  EXPECT_TRUE(bridge.loaded());
  EXPECT_TRUE(requests().empty());
  ASSERT_EQ(requestFolders().size(), 1U);
  EXPECT_TRUE(fs::exists(requestFolders()[0] / "ref-0.wav"));
  waitUntilDone(bridge.close());
}

TEST_F(BridgeTest, FailedRepliesAndRefusedDesignsGiveTheirMessages) {
  auto bridge = engine();
  auto failed = bridge.speak("Please fail.", anna(), 1, "English", std::nullopt);
  EXPECT_EQ(failureOf(failed), "VoxCPM2: model exploded");
  auto designed = bridge.design("A (warm) voice", 4, "\uE000g=voxcpm\uE001Say it.", "English");
  waitUntilDone(designed, std::chrono::seconds(60));
  EXPECT_EQ(requests().back()["text"], "(A warm voice)Say it.");
  EXPECT_EQ(requests().back()["seed"], 4);
  waitUntilDone(bridge.close());

  auto ming = engine(VoiceEngineKindId::ming);
  auto refused = ming.design("A voice.", 1, "Hi.", "English");
  EXPECT_EQ(failureOf(refused), "Ming-3.0-tts makes voices from recordings only.");
  EXPECT_FALSE(ming.loaded());
}

TEST_F(BridgeTest, AChildThatDiesBeforeItIsReadyQuotesItsMemoryLine) {
  std::ofstream(root / "mode") << "oom";
  auto bridge = engine();
  auto spoken = bridge.speak("Hello.", anna(), 1, "English", std::nullopt);
  try {
    waitUntilDone(spoken, std::chrono::seconds(60));
    ADD_FAILURE() << "the bridge never started";
  } catch (const BridgeStartFailed& failure) {
    EXPECT_EQ(
        failure.message(),
        "VoxCPM2 couldn\u2019t start (1): torch.OutOfMemoryError: CUDA out of memory. Tried to allocate 2.00 GiB");
  }
  EXPECT_FALSE(bridge.loaded());
  EXPECT_TRUE(requestFolders().empty()) << "a failed start deletes its request folder";

  fs::remove(root / "mode");
  auto again = bridge.speak("Hello.", anna(), 1, "English", std::nullopt);
  waitUntilDone(again, std::chrono::seconds(60));
  ASSERT_EQ(requestFolders().size(), 1U);
  EXPECT_TRUE(fs::exists(requestFolders()[0] / "ref-0.wav")) << "the next start begins afresh";
  waitUntilDone(bridge.close());
}

TEST_F(BridgeTest, ACancelledRequestEndsWithinOnePollAndItsLateReplyIsConsumed) {
  auto bridge = engine();
  VoiceCancel cancel;
  auto held = bridge.speak("hold this", anna(), 1, "English", cancel);
  ASSERT_TRUE(waitUntil([&] { return requests().size() == 1; }, std::chrono::seconds(60)));
  cancel.cancel();
  clock.advance(std::chrono::milliseconds(100));
  platform::testing::runUntilIdle();
  ASSERT_TRUE(held.isDone()) << "within 100 ms of clock time";
  EXPECT_EQ(failureOf(held), "Cancelled.");

  std::ofstream(root / "release") << "";
  auto next = bridge.speak("Next.", anna(), 1, "English", std::nullopt);
  EXPECT_EQ(waitUntilDone(next, std::chrono::seconds(60)).samples().size(), 50U);
  EXPECT_EQ(clock.pendingTimers(), 0U) << "nothing polls once a request has ended";
  waitUntilDone(bridge.close());
}

TEST_F(BridgeTest, CloseFailsWaitingRequestsAndTheNextSpeakStartsAfresh) {
  auto bridge = engine();
  auto held = bridge.speak("hold on", anna(), 1, "English", std::nullopt);
  ASSERT_TRUE(waitUntil([&] { return requests().size() == 1; }, std::chrono::seconds(60)));
  auto firstFolder = requestFolders().at(0);
  waitUntilDone(bridge.close());
  EXPECT_EQ(failureOf(held), "Cancelled.");
  EXPECT_FALSE(fs::exists(firstFolder));

  auto again = bridge.speak("Fresh.", anna(), 1, "English", std::nullopt);
  waitUntilDone(again, std::chrono::seconds(60));
  ASSERT_EQ(requestFolders().size(), 1U);
  EXPECT_NE(requestFolders()[0], firstFolder);
  waitUntilDone(bridge.close());
}

TEST_F(BridgeTest, BridgesAreOfferedOnlyWhenComplete) {
  fs::remove(root / "envs/ming/bin/python");
  struct Case {
    std::map<std::string, std::string> variables;
    std::vector<std::string> offered;
  };
  for (const auto& [variables, offered] : std::vector<Case>{
           {{{"TAVRO_TTS_BRIDGE", root.string()}}, {"voxcpm"}},
           {{{"TAVRO_TTS_BRIDGE", root.string()}, {"TAVRO_AUTOMATED_RUN", "1"}}, {}},
           {{{"HOME", folder.path().string()}}, {}},
       }) {
    std::vector<std::string> ids;
    for (const auto& offer : discoverBridges(environmentOf(variables), privateFolder.string(), clock)) {
      ids.push_back(offer.id);
    }
    EXPECT_EQ(ids, offered);
  }
}

TEST(BridgePrivateFolderTest, TheRuntimeFolderWhenItIsOursElseANewOne) {
  platform::testing::TempFolder runtime;
  auto made = bridgePrivateFolder(environmentOf({{"XDG_RUNTIME_DIR", runtime.path().string()}}));
  EXPECT_EQ(made, (runtime.path() / "tavro").string());
  struct stat info {};
  ASSERT_EQ(::lstat(made.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700U);

  platform::testing::TempFolder planted;
  platform::testing::TempFolder elsewhere;
  fs::create_directory_symlink(elsewhere.path(), planted.path() / "tavro");
  auto fallback = bridgePrivateFolder(environmentOf({{"XDG_RUNTIME_DIR", planted.path().string()}}));
  EXPECT_NE(fallback, (planted.path() / "tavro").string()) << "a planted link is never used";
  ASSERT_EQ(::lstat(fallback.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700U);
  fs::remove_all(fallback);
}

}  // namespace
}  // namespace tavro::voices
