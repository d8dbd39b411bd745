#include <fake_server.hpp>
#include <ranged_download.hpp>
#include <tavro_ming/ming_pack.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/raw_http_recorder.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace tavro::ming {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* place = "/inclusionAI/Ming-3.0-tts-0.5B/resolve/7247f4c94a5b2e987404ed28a5cfec41b1a4ca61/";
constexpr std::int64_t dataBytes = 10 * 1024 * 1024 + 1234;

std::uint64_t hashOf(std::string_view bytes) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ULL;
  return hash;
}

// A model hub on 127.0.0.1 with the tokenizer and a checkpoint of one
// tensor, answering ranges with 206. It can redirect every checkpoint
// request a number of times, answer ranges with 200, drop connections half
// way through the data, and call a hook once 5 MiB of data have gone out.
// It names the checkpoint's version by an ETag, a Last-Modified date, both
// or neither, and answers a range asked for of another version (If-Range)
// with the whole file; publish puts out a new version.
class Hub {
 public:
  explicit Hub(nlohmann::json metadata = nullptr) {
    nlohmann::json header{{"weights", {{"dtype", "U8"}, {"shape", {dataBytes}}, {"data_offsets", {0, dataBytes}}}}};
    if (!metadata.is_null()) header["__metadata__"] = metadata;
    headerText = header.dump();
    dataStart = static_cast<std::int64_t>(8 + headerText.size());
    publish(1);
    server.server().Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
  }

  // Only between requests, or from the serving thread itself.
  void publish(int version) {
    std::string length(8, '\0');
    for (int i = 0; i < 8; ++i) length[i] = static_cast<char>((headerText.size() >> (8 * i)) & 0xFF);
    data.resize(dataBytes);
    for (std::int64_t i = 0; i < dataBytes; ++i) data[i] = static_cast<char>((i * 7 + 3 * version) & 0xFF);
    checkpoint = length + headerText + data;
    if (!etag.empty()) etag = "\"v" + std::to_string(version) + "\"";
    if (!lastModified.empty()) lastModified = "Tue, 0" + std::to_string(version) + " Dec 2026 10:00:00 GMT";
  }

  std::string base() const { return server.url(""); }
  std::vector<std::string> ranges() {
    std::lock_guard lock(mutex);
    return rangesSeen;
  }
  std::vector<std::string> ifRanges() {
    std::lock_guard lock(mutex);
    return ifRangesSeen;
  }

  ai::testing::FakeServer server;
  // A JSON document of the published size.
  std::string tokenizer = "{\"t\":\"" + std::string(MingPackFiles::tokenizerBytes - 8, 't') + "\"}";
  std::string data;
  std::string checkpoint;
  std::int64_t dataStart = 0;
  std::atomic<int> drops{0};
  std::atomic<int> redirects{0};
  std::atomic<int> tokenizerGets{0};
  std::function<void()> halfway;
  std::int64_t hookAfter = 5 * 1024 * 1024;                    // data bytes sent before halfway runs
  std::string etag = "\"v1\"";                                 // "" sends none
  std::string lastModified = "Tue, 01 Dec 2026 10:00:00 GMT";  // "" sends none
  bool publishOnDrop = false;                                  // a new version goes out as a connection drops
  bool ignoresIfRange = false;  // ranges of whatever version is out, whatever If-Range names
  std::string redirectBase;     // where redirects lead, "" for this hub

 private:
  void answer(const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    if (path == std::string(place) + "tokenizer.json") {
      ++tokenizerGets;
      response.set_content(tokenizer, "application/json");
      return;
    }
    int hop = path.rfind("/hop/", 0) == 0 ? std::stoi(path.substr(5)) : 0;
    if (hop == 0 && path != std::string(place) + "model.safetensors") {
      response.status = 404;
      return;
    }
    if (hop < redirects) {
      response.status = 302;
      response.set_header("Location", redirectBase + "/hop/" + std::to_string(hop + 1));
      return;
    }
    std::string range = request.get_header_value("Range");
    const std::string ifRange = request.get_header_value("If-Range");
    {
      std::lock_guard lock(mutex);
      rangesSeen.push_back(range);
      ifRangesSeen.push_back(ifRange);
    }
    if (!etag.empty()) response.set_header("ETag", etag);
    if (!lastModified.empty()) response.set_header("Last-Modified", lastModified);
    if (range.empty() || (!ignoresIfRange && !ifRange.empty() && ifRange != etag && ifRange != lastModified)) {
      response.status = 200;
      response.set_content(checkpoint, "application/octet-stream");
      return;
    }
    // The server cuts the requested range out of the whole file and answers
    // 206; the provider sees offsets into the whole checkpoint.
    auto dash = range.find('-');
    std::int64_t first = std::stoll(range.substr(6, dash - 6));
    std::int64_t last = std::stoll(range.substr(dash + 1));
    bool drop = first >= dataStart && drops.fetch_sub(1) > 0;
    bool hook = first >= dataStart && halfway;
    std::size_t dropAt = static_cast<std::size_t>(first + (last + 1 - first) / 2);
    std::size_t hookAt = static_cast<std::size_t>(first + hookAfter);
    response.set_content_provider(
        checkpoint.size(), "application/octet-stream",
        [this, drop, hook, dropAt, hookAt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          constexpr std::size_t piece = 256 * 1024;
          if (drop && offset >= dropAt) {
            if (publishOnDrop) publish(2);
            return false;
          }
          if (hook && offset >= hookAt && offset < hookAt + piece) halfway();
          sink.write(checkpoint.data() + offset, std::min(piece, length));
          return true;
        });
  }

  std::string headerText;
  std::mutex mutex;
  std::vector<std::string> rangesSeen;
  std::vector<std::string> ifRangesSeen;
};

class MingInstallerTest : public ::testing::Test {
 protected:
  MingPackInstaller installer(Hub& hub) {
    MingPackInstaller::Options options;
    options.hubBase = hub.base();
    options.stallTimeout = stallTimeout;
    options.fileDomains = fileDomains;
    options.wait = [this](std::chrono::seconds pause) { waits.push_back(pause.count()); };
    return MingPackInstaller(files, TAVRO_FAKE_MING_LIBRARY, options);
  }

  // The failure's text, or "" when the install succeeded.
  std::string install(Hub& hub, platform::CancellationToken cancel = {}) {
    auto installing = installer(hub).install(cancel, [this](std::int64_t received, std::int64_t total) {
      progress.emplace_back(received, total);
      if (onProgress) onProgress(received);
    });
    try {
      platform::testing::waitUntilDone(installing, std::chrono::seconds(120));
    } catch (const std::exception& failure) {
      return failure.what();
    }
    platform::testing::runUntilIdle();
    return "";
  }

  // The resumed request starts where the library said: after the one block
  // (at least 4 MiB) fed before, at an offset the progress reported.
  void expectResumedAfterOneBlock(const std::string& range, const Hub& hub) {
    auto dash = range.find('-');
    std::int64_t start = std::stoll(range.substr(6, dash - 6));
    EXPECT_GE(start, hub.dataStart + 4'194'304) << range;
    EXPECT_LT(start, hub.dataStart + 2 * 4'194'304) << range;
    EXPECT_EQ(range.substr(dash + 1), std::to_string(hub.dataStart + dataBytes - 1));
    bool reported = false;
    for (const auto& [received, total] : progress) reported |= received == start + MingPackFiles::tokenizerBytes;
    EXPECT_TRUE(reported) << "the offset the library gave is the one reported";
  }

  std::string modelHash() {
    std::ifstream in(files.modelPath() + ".hash");
    std::string hash;
    in >> hash;
    return hash;
  }

  platform::testing::TempFolder folder;
  MingPackFiles files{(folder.path() / "voices/models/ming").string()};
  std::vector<long> waits;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  std::function<void(std::int64_t)> onProgress;
  std::chrono::seconds stallTimeout = 30s;
  std::vector<std::string> fileDomains;

  // Where the request after the first of the data started.
  std::int64_t startOfResumedRequest(Hub& hub, std::size_t index) {
    const auto ranges = hub.ranges();
    if (ranges.size() <= index) return -1;
    return std::stoll(ranges[index].substr(6, ranges[index].find('-') - 6));
  }
};

TEST_F(MingInstallerTest, InstallsThePackAndReportsProgressOnTheWay) {
  Hub hub;
  EXPECT_EQ(install(hub), "");
  EXPECT_TRUE(files.installed());
  EXPECT_FALSE(files.partial());
  EXPECT_EQ(fs::file_size(files.tokenizerPath()), static_cast<std::uintmax_t>(MingPackFiles::tokenizerBytes));
  EXPECT_EQ(modelHash(), std::to_string(hashOf(hub.data))) << "every data byte was fed once, in order";
  ASSERT_GE(progress.size(), 3U);
  const std::int64_t total = 2'970'486'893;
  EXPECT_EQ(progress.front(), std::make_pair(hub.dataStart + MingPackFiles::tokenizerBytes, total));
  EXPECT_EQ(progress.back(), std::make_pair(hub.dataStart + dataBytes + MingPackFiles::tokenizerBytes, total));
  EXPECT_EQ(hub.ranges(), (std::vector<std::string>{"bytes=0-7", "bytes=8-" + std::to_string(hub.dataStart - 1),
                                                    "bytes=" + std::to_string(hub.dataStart) + "-" +
                                                        std::to_string(hub.dataStart + dataBytes - 1)}));
}

TEST_F(MingInstallerTest, ACompleteTokenizerIsKeptAndAWrongOneFetchedAgain) {
  Hub hub;
  fs::create_directories(files.folder());
  std::ofstream(files.tokenizerPath()) << std::string(MingPackFiles::tokenizerBytes, 'k');
  EXPECT_EQ(install(hub), "");
  EXPECT_EQ(hub.tokenizerGets, 0);

  fs::remove(files.modelPath());
  std::ofstream(files.tokenizerPath()) << "short";
  EXPECT_EQ(install(hub), "");
  EXPECT_EQ(hub.tokenizerGets, 1);
  EXPECT_EQ(fs::file_size(files.tokenizerPath()), static_cast<std::uintmax_t>(MingPackFiles::tokenizerBytes));
}

TEST_F(MingInstallerTest, FourRedirectsAreFollowedAndAFifthIsNot) {
  struct Case {
    int redirects;
    std::string failure;
  };
  for (const auto& [redirects, failure] : std::vector<Case>{{4, ""}, {5, "too many redirects"}}) {
    Hub hub;
    hub.redirects = redirects;
    files.remove();
    EXPECT_EQ(install(hub), failure) << redirects;
    EXPECT_EQ(files.installed(), failure.empty());
  }
}

// The hub may send the checkpoint on within its host and to the domains
// named; another host is refused before any request goes there.
TEST_F(MingInstallerTest, RedirectsOffTheHubsHostsAreNotFollowed) {
  Hub hub;
  hub.redirects = 1;
  hub.redirectBase = "http://localhost:" + hub.base().substr(hub.base().rfind(':') + 1);
  EXPECT_EQ(install(hub),
            "The server sent the download on to localhost, which is not where Tavro downloads from, so Tavro stopped.");
  EXPECT_FALSE(files.installed());

  fileDomains = {"localhost"};
  EXPECT_EQ(install(hub), "");
  EXPECT_TRUE(files.installed());
}

// A conversion goes on from where it stopped only with the bytes of the
// version of the checkpoint it began with: the version's validator goes out
// as If-Range, and without a validator (or with a weak ETag alone) the
// conversion starts over from the first data byte.
TEST_F(MingInstallerTest, ADroppedStreamResumesOnlyOfTheSameVersion) {
  struct Case {
    std::string name, etag, lastModified;
    bool resumes;
  };
  const std::vector<Case> cases{
      {"etag", "\"v1\"", "Tue, 01 Dec 2026 10:00:00 GMT", true},
      {"date", "", "Tue, 01 Dec 2026 10:00:00 GMT", true},
      {"weak", "W/\"v1\"", "", false},
      {"none", "", "", false},
  };
  for (const Case& c : cases) {
    Hub hub;
    hub.etag = c.etag;
    hub.lastModified = c.lastModified;
    hub.drops = 1;
    files.remove();
    waits.clear();
    EXPECT_EQ(install(hub), "") << c.name;
    EXPECT_EQ(modelHash(), std::to_string(hashOf(hub.data))) << c.name;
    EXPECT_EQ(waits, std::vector<long>{3}) << c.name;
    const auto ifRanges = hub.ifRanges();
    ASSERT_EQ(ifRanges.size(), 4U) << c.name;
    EXPECT_EQ(ifRanges[0], "") << "the first answer names the version";
    const std::string validator = c.etag.starts_with("\"") ? c.etag : c.resumes ? c.lastModified : "";
    EXPECT_EQ(ifRanges[3], validator) << c.name;
    if (c.resumes) {
      expectResumedAfterOneBlock(hub.ranges()[3], hub);
    } else {
      EXPECT_EQ(startOfResumedRequest(hub, 3), hub.dataStart) << c.name;
    }
  }
}

TEST_F(MingInstallerTest, ACheckpointChangedWhileItStreamsIsConvertedAgainFromTheNewVersion) {
  Hub hub;
  hub.drops = 1;
  hub.publishOnDrop = true;
  EXPECT_EQ(install(hub), "");
  EXPECT_TRUE(files.installed());
  EXPECT_EQ(modelHash(), std::to_string(hashOf(hub.data))) << "nothing of the old version is in the model";
  const auto ranges = hub.ranges();
  ASSERT_EQ(ranges.size(), 7U);
  EXPECT_EQ(hub.ifRanges()[3], "\"v1\"");
  EXPECT_EQ(ranges[4], "bytes=0-7") << "the new version is read from its start";
  EXPECT_EQ(startOfResumedRequest(hub, 6), hub.dataStart);
  EXPECT_FALSE(fs::exists(files.sourcePath()));
}

// The server ignores If-Range and answers the resumed range with 206 of the
// new version: its validator tells, and the two versions are never joined.
TEST_F(MingInstallerTest, ARangeOfAnotherVersionIsNeverJoinedToTheFirst) {
  Hub hub;
  hub.drops = 1;
  hub.publishOnDrop = true;
  hub.ignoresIfRange = true;
  EXPECT_EQ(install(hub), "");
  EXPECT_TRUE(files.installed());
  EXPECT_EQ(modelHash(), std::to_string(hashOf(hub.data))) << "nothing of the old version is in the model";
  EXPECT_EQ(hub.ifRanges()[3], "\"v1\"");
  EXPECT_EQ(hub.ranges()[4], "bytes=0-7") << "the new version is read from its start";
}

// The tokenizer of the right size that does not read as JSON (zeros) is
// removed and said to be damaged; nothing is converted.
TEST_F(MingInstallerTest, ATokenizerThatIsNoJsonIsRemovedAndCalledDamaged) {
  Hub hub;
  hub.tokenizer = std::string(MingPackFiles::tokenizerBytes, '\0');
  EXPECT_EQ(install(hub),
            "The downloaded file tokenizer.json is damaged, so Tavro removed it and installed nothing. "
            "Try again later.");
  EXPECT_FALSE(fs::exists(files.tokenizerPath()));
  EXPECT_FALSE(fs::exists(files.tokenizerPath() + ".part"));
  EXPECT_TRUE(hub.ranges().empty()) << "the checkpoint was not fetched";
}

TEST_F(MingInstallerTest, AConversionLeftFromAnotherVersionStartsOver) {
  Hub hub;
  hub.drops = 100;  // every try drops: the install gives up with its work left
  EXPECT_NE(install(hub), "");
  ASSERT_TRUE(files.partial());

  Hub changed;
  changed.publish(2);
  EXPECT_EQ(install(changed), "");
  EXPECT_EQ(modelHash(), std::to_string(hashOf(changed.data)));
  EXPECT_EQ(startOfResumedRequest(changed, 2), changed.dataStart);
}

TEST_F(MingInstallerTest, ADroppedStreamResumesWhereTheLibrarySays) {
  Hub hub;
  hub.drops = 1;
  EXPECT_EQ(install(hub), "");
  EXPECT_TRUE(files.installed());
  EXPECT_EQ(waits, std::vector<long>{3});
  auto ranges = hub.ranges();
  ASSERT_EQ(ranges.size(), 4U);
  expectResumedAfterOneBlock(ranges[3], hub);
  EXPECT_EQ(modelHash(), std::to_string(hashOf(hub.data)));
}

TEST_F(MingInstallerTest, SixDropsInARowFail) {
  // Each drop comes half way through 5 MiB, before the 4 MiB block is full
  // only on the first try; afterwards every try drops before a block.
  Hub hub;
  hub.drops = 100;
  std::string failure = install(hub);
  EXPECT_FALSE(failure.empty());
  EXPECT_FALSE(files.installed());
  EXPECT_EQ(waits, (std::vector<long>{3, 6, 9, 12, 15}));
}

TEST_F(MingInstallerTest, CancellingStopsTheStreamAndTheNextInstallResumes) {
  // The hub holds the stream after 5 MiB until the author has cancelled,
  // which happens once the first 4 MiB block has been taken.
  Hub hub;
  platform::CancellationSource source;
  std::atomic<bool> cancelled{false};
  hub.halfway = [&cancelled] {
    for (int waited = 0; !cancelled && waited < 60'000; ++waited) std::this_thread::sleep_for(1ms);
  };
  onProgress = [&](std::int64_t received) {
    if (received > hub.dataStart + MingPackFiles::tokenizerBytes) {
      source.cancel();
      cancelled = true;
    }
  };
  EXPECT_EQ(install(hub, source.token()), "MingPackCancelled");
  onProgress = nullptr;
  EXPECT_FALSE(files.installed());
  EXPECT_TRUE(files.partial());

  Hub again;
  EXPECT_EQ(install(again), "");
  EXPECT_TRUE(files.installed());
  ASSERT_EQ(again.ranges().size(), 3U);
  expectResumedAfterOneBlock(again.ranges()[2], again);
  EXPECT_EQ(modelHash(), std::to_string(hashOf(again.data)));
}

TEST_F(MingInstallerTest, AStalledStreamIsGivenUpAndRetried) {
  // The hub sends nothing once, until the installer asks again or for four
  // times the stall time; the transfer as a whole has no deadline.
  stallTimeout = 1s;
  Hub hub;
  hub.hookAfter = 0;
  std::atomic<bool> stalled{false};
  hub.halfway = [&stalled, &hub] {
    if (stalled.exchange(true)) return;
    const std::size_t asked = hub.ranges().size();
    for (int waited = 0; hub.ranges().size() == asked && waited < 4000; ++waited) std::this_thread::sleep_for(1ms);
  };
  EXPECT_EQ(install(hub), "");
  EXPECT_TRUE(files.installed());
  EXPECT_EQ(waits, std::vector<long>{3});
}

TEST_F(MingInstallerTest, AModelOfTheWrongSizeIsNotInstalled) {
  Hub hub(nlohmann::json{{"model_size", "123"}});
  EXPECT_EQ(install(hub), "The converted model has the wrong size (123 bytes).");
  EXPECT_FALSE(files.installed());

  Hub refusing(nlohmann::json{{"fail_begin", "no room"}});
  files.remove();
  EXPECT_EQ(install(refusing), "Could not start the Ming conversion: no room");
}

TEST(RangedDownloadTest, ARangeAnsweredWholeIsRefused) {
  platform::testing::RawRecorder server("whole file", "Content-Type: application/octet-stream\r\n");
  RangedDownload download(30s);
  try {
    download.bytes(server.url() + "/model.safetensors", ByteRange{0, 8});
    ADD_FAILURE() << "a 200 answer to a range was taken";
  } catch (const MingDownloadError& failure) {
    EXPECT_STREQ(failure.what(), "HTTP 200");
  }
  EXPECT_NE(server.head().find("Range: bytes=0-7"), std::string::npos) << server.head();
}

TEST(MingPackFilesTest, RemovesWhicheverFilesThereAre) {
  platform::testing::TempFolder folder;
  MingPackFiles files(folder.path().string());
  std::ofstream(files.modelPath() + ".part") << "";
  std::ofstream(files.tokenizerPath()) << "";
  EXPECT_TRUE(files.partial());
  EXPECT_FALSE(files.installed());
  files.remove();
  EXPECT_FALSE(fs::exists(files.modelPath() + ".part"));
  EXPECT_FALSE(fs::exists(files.tokenizerPath()));
  EXPECT_NO_THROW(files.remove());
}

}  // namespace
}  // namespace tavro::ming
