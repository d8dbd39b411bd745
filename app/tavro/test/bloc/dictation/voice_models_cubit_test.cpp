#include <tavro/bloc/dictation/dictation_engine_sync.hpp>
#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro/services/model_required_engine.hpp>
#include <tavro_dictation_testing/memory_preferences.hpp>
#include <tavro_dictation_testing/model_bytes.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_dictation/model_download.hpp>
#include <tavro_platform/http/http_client.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/self_signed_server.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::bloc {
namespace {

namespace fs = std::filesystem;
using dictation::MoonshineModel;
using platform::testing::runUntilDone;
using platform::testing::runUntilIdle;

// Writes each requested file at the size the test gives it, reporting the
// bytes in many small steps; or fails as told; or waits for the test.
class ScriptedDownloader final : public dictation::ModelDownloader {
 public:
  std::map<std::string, std::int64_t> sizes;
  std::exception_ptr failure;
  std::optional<platform::Completer<>> gate;  // set: every transfer waits for it
  std::vector<std::string> fetched;

  platform::Task<void> download(std::string address, std::string target, platform::CancellationToken cancel,
                                std::function<void(std::int64_t)> progress) override {
    fetched.push_back(fs::path(address).filename().string());
    if (gate) {
      platform::Task<void> waiting = gate->task();
      co_await waiting;
    }
    if (cancel.isCancelled()) throw dictation::DownloadCancelled();
    if (failure) std::rethrow_exception(failure);
    const std::int64_t size = sizes.at(fs::path(target).filename().replace_extension().string());
    const std::string name = fs::path(target).filename().replace_extension().string();
    std::ofstream(target, std::ios::binary)
        << dictation::testing::modelFileBytes(name, static_cast<std::size_t>(size), 'm');
    for (std::int64_t done = 0; done <= size; done += 1) progress(done);
  }
};

std::vector<MoonshineModel> testCatalogue() {
  using moonshine::MoonshineArch;
  return {{"small",
           "small-streaming-en",
           MoonshineArch::smallStreaming,
           {{"a.ort", 300}, {"b.ort", 100}},
           "Moonshine Small"},
          {"tiny", "tiny-streaming-en", MoonshineArch::tinyStreaming, {{"c.ort", 50}}, "Moonshine Tiny"}};
}

class VoiceModelsCubitTest : public ::testing::Test {
 protected:
  VoiceModelsCubitTest() { downloader.sizes = {{"a.ort", 300}, {"b.ort", 100}, {"c.ort", 50}}; }
  ~VoiceModelsCubitTest() override { runUntilDone(cubit.close()); }

  void install(const std::string& id) {
    const MoonshineModel model = *repository.byId(id);
    fs::create_directories(repository.dirFor(model));
    for (const auto& file : model.files) {
      std::ofstream(repository.dirFor(model) + "/" + file.name) << std::string(file.size, 'm');
    }
  }

  void load() { runUntilDone(cubit.load()); }

  platform::testing::TempFolder temp;
  dictation::testing::MemoryPreferences preferences;
  ScriptedDownloader downloader;
  dictation::VoiceModelsRepository repository{temp.path().string() + "/models", preferences, downloader,
                                              "https://models.example.org", testCatalogue()};
  std::optional<std::int64_t> free = 5'000'000'000;
  VoiceModelsCubit cubit{repository,
                         [this](std::string) -> platform::Task<std::optional<std::int64_t>> { co_return free; }};
};

TEST_F(VoiceModelsCubitTest, LoadReadsTheInstalledModelsAndTheChoice) {
  install("tiny");
  preferences.values["voiceModel"] = std::string("medium");
  load();
  const auto& state = cubit.state();
  EXPECT_TRUE(state.loaded);
  EXPECT_EQ(state.selectedId, "small");
  EXPECT_EQ(state.chosenId, std::nullopt);
  EXPECT_EQ(state.entry("small").status, ModelStatus::absent);
  EXPECT_EQ(state.entry("tiny").status, ModelStatus::installed);
  EXPECT_EQ(state.entry("tiny").received, 50);
  EXPECT_EQ(state.entry("tiny").bytesOnDisk, 50);
  EXPECT_EQ(state.freeBytes, 5'000'000'000);
  EXPECT_EQ(state.activeModel()->id, "tiny");
  EXPECT_EQ(state.engineAutomatic(), "moonshine-tiny");
}

TEST_F(VoiceModelsCubitTest, TheActiveModelAndTheEnginesFollowTheChoice) {
  install("small");
  install("tiny");
  preferences.values["voiceModel"] = std::string("tiny");
  load();
  EXPECT_EQ(cubit.state().activeModel()->id, "tiny");
  EXPECT_EQ(cubit.state().engineAutomatic(), "moonshine-small");
  EXPECT_EQ(cubit.state().engineChosen(), "moonshine-tiny");
  runUntilDone(cubit.remove("tiny"));
  // Deleting the chosen model forgets the choice.
  EXPECT_EQ(cubit.state().chosenId, std::nullopt);
  EXPECT_EQ(cubit.state().selectedId, "small");
  EXPECT_EQ(preferences.values.count("voiceModel"), 0u);
  EXPECT_EQ(cubit.state().entry("tiny").status, ModelStatus::absent);
  EXPECT_FALSE(fs::exists(repository.dirFor(*repository.byId("tiny"))));
}

TEST_F(VoiceModelsCubitTest, TheChosenEngineIsNoneWhileItsModelIsMissing) {
  preferences.values["voiceModel"] = std::string("tiny");
  load();
  EXPECT_EQ(cubit.state().chosenId, "tiny");
  EXPECT_EQ(cubit.state().engineChosen(), std::nullopt);
  EXPECT_EQ(cubit.state().activeModel(), std::nullopt);
  EXPECT_FALSE(cubit.state().anyInstalled());
}

TEST_F(VoiceModelsCubitTest, ADownloadInstallsAndReportsEachPercentOnce) {
  load();
  std::vector<VoiceModelsState> states;
  auto listening = cubit.stream().listen([&](const VoiceModelsState& s) { states.push_back(s); });
  runUntilDone(cubit.download("small"));
  runUntilIdle();
  EXPECT_EQ(cubit.state().entry("small").status, ModelStatus::installed);
  EXPECT_EQ(cubit.state().entry("small").bytesOnDisk, 400);
  std::vector<std::int64_t> received;
  for (const auto& s : states) {
    if (s.entry("small").status == ModelStatus::downloading) received.push_back(s.entry("small").received);
  }
  // 400 bytes in single steps: one state per whole percent, 0 to 100.
  EXPECT_EQ(received.size(), 101u);
  EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
}

TEST_F(VoiceModelsCubitTest, FailedDownloadsTellTheAuthorWhatToDo) {
  struct Case {
    std::exception_ptr failure;
    ModelStatus status;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::connection, "refused")),
       ModelStatus::failed, VoiceModelsCubit::kConnectionMessage},
      {std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::other, "HTTP 404")), ModelStatus::failed,
       VoiceModelsCubit::kConnectionMessage},
      {std::make_exception_ptr(fs::filesystem_error("full", std::make_error_code(std::errc::no_space_on_device))),
       ModelStatus::failed, VoiceModelsCubit::kStorageMessage},
      {std::make_exception_ptr(std::runtime_error("odd")), ModelStatus::failed, VoiceModelsCubit::kOtherMessage},
      {std::make_exception_ptr(dictation::WrongSizeDownload("encoder.ort", 70'000, 200'000)), ModelStatus::failed,
       "The download ended early: encoder.ort came to 70000 bytes, shorter than the 200000 bytes the model list "
       "gives. Try again."},
      {std::make_exception_ptr(dictation::WrongSizeDownload("encoder.ort", 920'400'000, 629'000'000)),
       ModelStatus::failed,
       "The download came out wrong: encoder.ort came to 920 MB, longer than the 629 MB the model list gives. "
       "Try again."},
      {std::make_exception_ptr(dictation::DownloadCancelled()), ModelStatus::absent, std::nullopt},
  };
  load();
  for (const auto& c : cases) {
    downloader.failure = c.failure;
    runUntilDone(cubit.download("tiny"));
    EXPECT_EQ(cubit.state().entry("tiny").status, c.status) << c.message.value_or("cancelled");
    EXPECT_EQ(cubit.state().entry("tiny").error, c.message);
    EXPECT_FALSE(fs::exists(repository.stagingFor(*repository.byId("tiny"))))
        << "an empty folder was left for a download with nothing to resume";
  }
}

// A model server whose certificate is for another name is said to be, first,
// where the author was sent to check a connection that works; the download
// refused before its first byte leaves no folder.
TEST(VoiceModelsDownload, AServerWithAnotherNamesCertificateIsSaidSoAndLeavesNoFolder) {
  platform::testing::SelfSignedServer server("DNS:models.example.org");
  ASSERT_TRUE(server.isValid()) << "the test server could not load its certificate";
  platform::testing::TempFolder temp;
  dictation::testing::MemoryPreferences preferences;
  platform::HttpClient http;
  dictation::HttpModelDownloader downloader{http};
  dictation::VoiceModelsRepository repository{temp.path().string() + "/models", preferences, downloader,
                                              server.url(""), testCatalogue()};
  VoiceModelsCubit cubit{repository, [](std::string) -> platform::Task<std::optional<std::int64_t>> {
                           co_return std::int64_t{5'000'000'000};
                         }};
  runUntilDone(cubit.load());
  runUntilDone(cubit.download("tiny"));
  EXPECT_EQ(cubit.state().entry("tiny").status, ModelStatus::failed);
  EXPECT_EQ(cubit.state().entry("tiny").error,
            "The server could not prove it is 127.0.0.1: its certificate is for another name, or no authority Tavro "
            "trusts vouches for it. Nothing was sent to it.");
  EXPECT_FALSE(fs::exists(repository.stagingFor(*repository.byId("tiny"))));
  EXPECT_TRUE(fs::is_empty(temp.path() / "models"));
  EXPECT_EQ(server.requestsServed(), 0);
  runUntilDone(cubit.close());
}

// A download that ended early in its second file keeps the first, and says
// so: those bytes are on the computer, now and after a new start.
TEST_F(VoiceModelsCubitTest, ADownloadEndedEarlyCountsTheFilesItFinished) {
  load();
  downloader.sizes["b.ort"] = 60;  // the server ends it early
  runUntilDone(cubit.download("small"));
  EXPECT_EQ(cubit.state().entry("small").status, ModelStatus::failed);
  EXPECT_EQ(cubit.state().entry("small").unfinishedOnDisk, 300);
  EXPECT_EQ(cubit.state().entry("small").bytesOnDisk, 0);

  VoiceModelsCubit again(repository,
                         [this](std::string) -> platform::Task<std::optional<std::int64_t>> { co_return free; });
  runUntilDone(again.load());
  EXPECT_EQ(again.state().entry("small").status, ModelStatus::absent);
  EXPECT_EQ(again.state().entry("small").unfinishedOnDisk, 300);
  EXPECT_EQ(again.state().entry("tiny").unfinishedOnDisk, 0);
  runUntilDone(again.close());
}

TEST_F(VoiceModelsCubitTest, ASecondDownloadOfTheSameModelDoesNothingAndCancelEndsIt) {
  load();
  downloader.gate.emplace();
  auto first = cubit.download("tiny");
  auto second = cubit.download("tiny");
  runUntilIdle();
  EXPECT_TRUE(second.isDone());
  EXPECT_EQ(downloader.fetched.size(), 1u);
  EXPECT_EQ(cubit.state().entry("tiny").status, ModelStatus::downloading);
  cubit.cancel("tiny");
  downloader.gate->complete();
  runUntilDone(first);
  EXPECT_EQ(cubit.state().entry("tiny").status, ModelStatus::absent);
}

TEST_F(VoiceModelsCubitTest, ChoosingAnEngineStoresTheModelOrTheSystemRecogniser) {
  load();
  runUntilDone(cubit.chooseEngine("moonshine-tiny"));
  EXPECT_EQ(preferences.getString("voiceModel"), "tiny");
  EXPECT_EQ(preferences.getBool("voiceUseSystem"), false);
  EXPECT_EQ(cubit.state().chosenId, "tiny");
  runUntilDone(cubit.chooseEngine("system-recogniser"));
  EXPECT_EQ(preferences.values.count("voiceModel"), 0u);
  EXPECT_EQ(preferences.getBool("voiceUseSystem"), true);
  EXPECT_TRUE(cubit.state().useSystemVoice);
  const auto before = cubit.state();
  runUntilDone(cubit.chooseEngine("cloud-whisperer"));
  EXPECT_EQ(cubit.state(), before);
  EXPECT_EQ(preferences.getBool("voiceUseSystem"), true);
}

TEST(VoiceModelsState, StorageIsLowWithoutRoomForTheModelAndSpare) {
  const auto& small = dictation::moonshineCatalogue().at(0);
  const auto& tiny = dictation::moonshineCatalogue().at(1);
  VoiceModelsState state;
  EXPECT_FALSE(state.storageLow(small));  // unknown free space
  state.freeBytes = 300LL << 20;
  EXPECT_TRUE(state.storageLow(small));
  EXPECT_FALSE(state.storageLow(tiny));
}

TEST_F(VoiceModelsCubitTest, EveryStateReordersTheEnginesByTheInstalledModels) {
  services::DictationEngineRegistry registry({std::make_shared<services::ModelRequiredEngine>()});
  install("small");
  install("tiny");
  load();
  struct Case {
    std::optional<std::string> engine;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"moonshine-tiny", {"moonshine-tiny", "moonshine-small"}},
      {std::nullopt, {"moonshine-small", "moonshine-tiny"}},
  };
  for (const auto& c : cases) {
    runUntilDone(cubit.chooseEngine(c.engine));
    syncDictationEngines(registry, cubit.state());
    EXPECT_EQ(registry.preferred, c.order);
  }
  runUntilDone(cubit.remove("small"));
  syncDictationEngines(registry, cubit.state());
  EXPECT_EQ(registry.preferred, std::vector<std::string>{"moonshine-tiny"});
  EXPECT_EQ(modelsChoice(cubit.state()).activeId, "tiny");
}

}  // namespace
}  // namespace tavro::bloc
