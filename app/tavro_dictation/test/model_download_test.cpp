#include <tavro_dictation_testing/memory_preferences.hpp>
#include <tavro_dictation_testing/model_bytes.hpp>

#include <fake_server.hpp>
#include <tavro_dictation/voice_models_repository.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace tavro::dictation {
namespace {

namespace fs = std::filesystem;
using platform::testing::waitUntilDone;
using ::testing::ElementsAre;

// A model of three small files, served under the real paths.
MoonshineModel smallTestModel() {
  return {"small",
          "small-streaming-en",
          moonshine::MoonshineArch::smallStreaming,
          {{"adapter.ort", 1000}, {"encoder.ort", 200000}, {"streaming_config.json", 10}},
          "Moonshine Small"};
}

std::string bytes(std::size_t count, char fill) { return std::string(count, fill); }

std::string ortModel(std::size_t count, char fill) { return testing::modelFileBytes("model.ort", count, fill); }

void writeFile(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ModelDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files["adapter.ort"] = ortModel(1000, 'a');
    files["encoder.ort"] = ortModel(200000, 'e');
    files["streaming_config.json"] = "{\"n\":1234}";
    server.get(R"(/model/small-streaming-en/quantized_26_08_21/(.+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                 std::lock_guard lock(mutex);
                 auto found = files.find(request.matches[1].str());
                 if (found == files.end()) {
                   response.status = 404;
                   response.set_content("not here", "text/plain");
                   return;
                 }
                 if (auto cut = brokenAt.find(found->first); cut != brokenAt.end()) {
                   // The length is announced, then the server hangs up early.
                   response.set_content_provider(
                       found->second.size(), "application/octet-stream",
                       [content = found->second, at = cut->second](std::size_t, std::size_t, httplib::DataSink& sink) {
                         sink.write(content.data(), at);
                         return false;
                       });
                   return;
                 }
                 response.set_content(found->second, "application/octet-stream");
               });
  }

  std::vector<std::string> requestedFiles() const {
    std::vector<std::string> names;
    for (const auto& request : server.requests()) names.push_back(fs::path(request.path).filename().string());
    return names;
  }

  // Runs the download; returns the error's text, or "" on success.
  std::string download(platform::CancellationToken cancel = {}) {
    try {
      waitUntilDone(repository.download(
          model, cancel, [this](std::int64_t done, std::int64_t total) { reports.emplace_back(done, total); }));
      return "";
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  platform::testing::TempFolder temp;
  std::string models = temp.path().string() + "/models";
  ai::testing::FakeServer server;
  std::mutex mutex;
  std::map<std::string, std::string> files;
  std::map<std::string, std::size_t> brokenAt;  // files the server ends after so many bytes
  testing::MemoryPreferences preferences;
  platform::HttpClient http;
  HttpModelDownloader downloader{http};
  MoonshineModel model = smallTestModel();
  VoiceModelsRepository repository{models, preferences, downloader, server.url(), {model}};
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
};

TEST_F(ModelDownloadTest, DownloadsEveryFileAndMovesTheModelIntoPlace) {
  EXPECT_EQ(download(), "");
  EXPECT_TRUE(repository.isInstalled(model));
  EXPECT_FALSE(fs::exists(repository.stagingFor(model)));
  EXPECT_EQ(readFile(repository.dirFor(model) + "/encoder.ort"), files["encoder.ort"]);
  EXPECT_THAT(requestedFiles(), ElementsAre("adapter.ort", "encoder.ort", "streaming_config.json"));
  EXPECT_EQ(server.lastRequest().header("User-Agent"), "Tavro/1.0 (libcurl)");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(model.downloadBytes(), model.downloadBytes()));
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(repository.bytesOnDisk(model), model.downloadBytes());
  EXPECT_EQ(repository.installed().size(), 1u);
}

TEST_F(ModelDownloadTest, AResumedDownloadFetchesOnlyTheFilesNotYetComplete) {
  // An earlier run was killed partway through the second file.
  const fs::path staging = repository.stagingFor(model);
  writeFile(staging / "adapter.ort", files["adapter.ort"]);
  writeFile(staging / "encoder.ort.part", bytes(5000, 'e'));
  EXPECT_EQ(download(), "");
  EXPECT_THAT(requestedFiles(), ElementsAre("encoder.ort", "streaming_config.json"));
  EXPECT_EQ(reports.front(), std::make_pair(std::int64_t{1000}, model.downloadBytes()));
  EXPECT_EQ(readFile(repository.dirFor(model) + "/encoder.ort"), files["encoder.ort"]);
}

TEST_F(ModelDownloadTest, AStagedFileOfTheWrongSizeIsFetchedAgain) {
  writeFile(fs::path(repository.stagingFor(model)) / "adapter.ort", bytes(999, 'x'));
  EXPECT_EQ(download(), "");
  EXPECT_THAT(requestedFiles(), ElementsAre("adapter.ort", "encoder.ort", "streaming_config.json"));
  EXPECT_EQ(readFile(repository.dirFor(model) + "/adapter.ort"), files["adapter.ort"]);
}

// A request that fails before its first byte (here a TLS handshake with a
// server that speaks plain HTTP) once left an empty file where the model
// was to go.
TEST_F(ModelDownloadTest, ARequestThatBringsNoBytesLeavesNoFile) {
  const fs::path target = temp.path() / "never.ort";
  std::string address = server.url() + "/never.ort";
  ASSERT_EQ(address.rfind("http://", 0), 0u);
  address.insert(4, "s");
  EXPECT_THROW(platform::testing::runUntilDone(downloader.download(address, target.string(), {}, [](std::int64_t) {})),
               platform::HttpError);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(ModelDownloadTest, FailuresRemoveTheFileInTransferAndKeepCompletedOnes) {
  struct Case {
    const char* name;
    std::function<void(std::map<std::string, std::string>&)> serve;
    const char* error;
  };
  const Case cases[] = {
      {"short body", [](auto& f) { f["streaming_config.json"] = "{}{}{"; },
       "streaming_config.json: got 5 bytes, expected 10"},
      {"long body", [](auto& f) { f["streaming_config.json"] = bytes(11, '{'); },
       "streaming_config.json: got 11 bytes, expected 10"},
      {"missing", [](auto& f) { f.erase("streaming_config.json"); }, "HTTP 404"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    repository.remove(model);
    c.serve(files);
    EXPECT_EQ(download(), c.error);
    const fs::path staging = repository.stagingFor(model);
    EXPECT_FALSE(fs::exists(staging / "streaming_config.json.part"));
    EXPECT_TRUE(fs::exists(staging / "adapter.ort"));
    EXPECT_TRUE(fs::exists(staging / "encoder.ort"));
    EXPECT_FALSE(repository.isInstalled(model));
  }
}

// Files of the listed sizes that are no files of their kinds (zeros, a page
// of the server's) are refused by their structure and removed.
TEST_F(ModelDownloadTest, AFileOfTheListedSizeThatIsNoModelIsRemovedAndNamed) {
  const std::pair<std::string, std::string> damaged[] = {{"encoder.ort", bytes(200000, '\0')},
                                                         {"streaming_config.json", "<html>x</>"}};
  for (const auto& [name, content] : damaged) {
    SCOPED_TRACE(name);
    const std::string good = files[name];
    {
      std::lock_guard lock(mutex);
      files[name] = content;
    }
    EXPECT_EQ(download(), "The downloaded file " + name +
                              " is damaged, so Tavro removed it and installed nothing. "
                              "Try again later.");
    EXPECT_FALSE(repository.isInstalled(model));
    EXPECT_FALSE(fs::exists(repository.stagingFor(model) + "/" + name));
    EXPECT_FALSE(fs::exists(repository.stagingFor(model) + "/" + name + ".part"));
    std::lock_guard lock(mutex);
    files[name] = good;
  }
  EXPECT_EQ(download(), "");
  EXPECT_TRUE(repository.isInstalled(model));
}

TEST_F(ModelDownloadTest, AFileTheServerBreaksOffIsReportedAsShorterThanListed) {
  brokenAt["encoder.ort"] = 70000;
  std::optional<WrongSizeDownload> short_;
  try {
    waitUntilDone(repository.download(model, {}, [](std::int64_t, std::int64_t) {}));
  } catch (const WrongSizeDownload& error) {
    short_ = error;
  }
  ASSERT_TRUE(short_) << "the break was not reported as a short file";
  EXPECT_EQ(short_->file(), "encoder.ort");
  EXPECT_EQ(short_->got(), 70000);
  EXPECT_EQ(short_->expected(), 200000);
  const fs::path staging = repository.stagingFor(model);
  EXPECT_FALSE(fs::exists(staging / "encoder.ort.part"));
  EXPECT_TRUE(fs::exists(staging / "adapter.ort"));
  EXPECT_FALSE(repository.isInstalled(model));
}

TEST_F(ModelDownloadTest, CancellingMidFileKeepsFinishedFiles) {
  platform::CancellationSource cancel;
  bool cancelled = false;
  auto task = repository.download(model, cancel.token(), [&](std::int64_t done, std::int64_t) {
    if (done > 1000 && !cancelled) {  // the second file is arriving
      cancelled = true;
      cancel.cancel();
    }
  });
  EXPECT_THROW(waitUntilDone(task), DownloadCancelled);
  const fs::path staging = repository.stagingFor(model);
  EXPECT_TRUE(fs::exists(staging / "adapter.ort"));
  EXPECT_FALSE(fs::exists(staging / "encoder.ort.part"));
  EXPECT_FALSE(fs::exists(staging / "encoder.ort"));

  // Cancelled before anything starts: nothing is fetched.
  reports.clear();
  const auto before = server.requests().size();
  EXPECT_EQ(download(cancel.token()), "Download cancelled");
  EXPECT_EQ(server.requests().size(), before);
  EXPECT_EQ(reports, (decltype(reports){{1000, model.downloadBytes()}}));
}

TEST_F(ModelDownloadTest, RemoveDeletesTheModelAndItsDownload) {
  writeFile(fs::path(repository.stagingFor(model)) / "adapter.ort", "x");
  writeFile(fs::path(repository.dirFor(model)) / "adapter.ort", "x");
  repository.remove(model);
  EXPECT_FALSE(fs::exists(repository.stagingFor(model)));
  EXPECT_FALSE(fs::exists(repository.dirFor(model)));
  repository.remove(model);  // nothing left: nothing happens
}

// The real catalogue, installed as sparse files of the exact sizes.
class RealCatalogueTest : public ::testing::Test {
 protected:
  void install(const MoonshineModel& model, const std::string& folder, std::size_t files) {
    fs::create_directories(folder);
    for (std::size_t i = 0; i < files; ++i) {
      std::ofstream(folder + "/" + model.files[i].name).close();
      fs::resize_file(folder + "/" + model.files[i].name, static_cast<std::uintmax_t>(model.files[i].size));
    }
  }

  platform::testing::TempFolder temp;
  testing::MemoryPreferences preferences;
  platform::HttpClient http;
  HttpModelDownloader downloader{http};
  VoiceModelsRepository repository{temp.path().string() + "/models", preferences, downloader};
};

TEST_F(RealCatalogueTest, TheCatalogueSizesAddUp) {
  const auto& catalogue = repository.catalogue();
  ASSERT_EQ(catalogue.size(), 2u);
  EXPECT_EQ(catalogue[0].downloadBytes(), 224067582);
  EXPECT_EQ(catalogue[1].downloadBytes(), 77748675);
  EXPECT_EQ(catalogue[0].engineId(), "moonshine-small");
  EXPECT_EQ(repository.byId("tiny")->label, "Moonshine Tiny");
  EXPECT_FALSE(repository.byId("medium"));
}

TEST_F(RealCatalogueTest, InstalledMeansEveryFileWithItsExactSize) {
  const MoonshineModel small = *repository.byId("small");
  EXPECT_EQ(repository.bytesOnDisk(small), 0);
  install(small, repository.dirFor(small), small.files.size());
  EXPECT_TRUE(repository.isInstalled(small));
  EXPECT_EQ(repository.installed().size(), 1u);
  fs::create_directories(repository.dirFor(small) + "/extra");  // folders are not counted
  EXPECT_EQ(repository.bytesOnDisk(small), small.downloadBytes());
  fs::resize_file(repository.dirFor(small) + "/tokenizer.bin", 249973);
  EXPECT_FALSE(repository.isInstalled(small));
}

TEST_F(RealCatalogueTest, AResumeAfterFourFilesStartsWithTheirBytes) {
  const MoonshineModel small = *repository.byId("small");
  install(small, repository.stagingFor(small), 4);
  platform::CancellationSource cancel;
  cancel.cancel();
  std::vector<std::int64_t> done;
  auto task = repository.download(small, cancel.token(), [&](std::int64_t d, std::int64_t) { done.push_back(d); });
  EXPECT_THROW(waitUntilDone(task), DownloadCancelled);
  EXPECT_THAT(done, ElementsAre(2870368, 8226904, 90105504, 171872112));
}

TEST_F(RealCatalogueTest, TheChoiceOfModelIsAPreference) {
  waitUntilDone(repository.setSelected("tiny"));
  EXPECT_EQ(repository.selectedId(), "tiny");
  waitUntilDone(repository.setSelected(std::nullopt));
  EXPECT_EQ(preferences.values.count("voiceModel"), 0u);
  EXPECT_FALSE(repository.useSystemVoice());
  waitUntilDone(repository.setUseSystemVoice(true));
  EXPECT_TRUE(repository.useSystemVoice());
}

TEST(ModelBaseAddress, HttpsOrALoopbackHostOnly) {
  const std::pair<const char*, bool> cases[] = {
      {"https://models.example.org/dl/", true},
      {"http://127.0.0.1:8080", true},
      {"http://localhost/x", true},
      {"http://[::1]:9", true},
      {"http://models.example.org", false},
      {"http://localhost.evil.org", false},
      {"ftp://127.0.0.1", false},
      {"https://", false},
      {"file:///etc", false},
  };
  for (const auto& [address, allowed] : cases) {
    if (allowed) {
      EXPECT_NO_THROW(checkedModelBaseAddress(address)) << address;
    } else {
      EXPECT_THROW(checkedModelBaseAddress(address), std::invalid_argument) << address;
    }
  }
  EXPECT_EQ(checkedModelBaseAddress("https://models.example.org/dl/"), "https://models.example.org/dl");
}

TEST(DictationPreferenceOrder, PutsTheSelectedModelFirst) {
  const auto& both = moonshineCatalogue();
  using Order = std::vector<std::string>;
  EXPECT_EQ(dictationPreferenceOrder(both, "tiny"), (Order{"moonshine-tiny", "moonshine-small"}));
  EXPECT_EQ(dictationPreferenceOrder(both, std::nullopt), (Order{"moonshine-small", "moonshine-tiny"}));
  EXPECT_EQ(dictationPreferenceOrder(both, "medium"), (Order{"moonshine-small", "moonshine-tiny"}));
  EXPECT_EQ(dictationPreferenceOrder({}, "tiny"), Order{});
}

}  // namespace
}  // namespace tavro::dictation
