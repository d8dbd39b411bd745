/*
 * Runs the voice pack repository and its downloader against a fake hub on this machine and a
 * temporary support folder, and looks at what is left on disk after success, failure, cancelling
 * and removal. A download fetches the files a pack still lacks, one after another, and for the
 * zezuz pack then hands the full decoder to a preparer that writes the 8-bit one. Finished files
 * mostly survive a later failure, unfinished ones do not, and a pack counts as installed by the
 * files present and their sizes. The hub's behaviour is set per file name with serve, and serving
 * a name again changes it for the next request.
 */
#include <tavro/audio/engines/voice_packs.hpp>
#include <tavro/audio/engines/voice_studio.hpp>
#include <tavro/audio/speech_services.hpp>

#include "../audio_test_support.hpp"
#include "../fake_model_hub.hpp"

#include <tavro_format/sha256.hpp>
#include <tavro_platform/async/clock.hpp>

#include <set>

namespace tavro::audio {
namespace {

using namespace std::chrono_literals;
using Hub = testing::FakeModelHub;
using testing::await;
namespace fs = std::filesystem;

// Small files under the published names, so every case downloads in moments.
VoicePackFiles smallFiles(const std::string& hubBase) {
  VoicePackFiles files = VoicePackFiles::published(hubBase, "someone");
  std::int64_t size = 1000;
  // Each model gets a size of its own, 1000, 1001 and so on in the map's order, so a mix-up of two
  // models shows in the byte counts. Tests read these sizes from the catalogue, since they depend
  // on that order.
  for (auto& [pack, file] : files.models) file.size = size++;
  files.codec.size = 500;
  files.backbone.size = 300;
  // The backbone is also the zezuz entry of the models, so both must carry the same size: the hub
  // serves the file by this entry, and the repository checks it against the backbone's.
  files.models[VoicePack::zezuz].size = 300;
  files.speakerEncoder.size = 200;
  files.fullDecoder.size = 400;
  files.decoder8.size = 100;
  return files;
}

class VoicePacksTest : public ::testing::Test {
 protected:
  VoicePacksTest() {
    // The backbone is served through the zezuz entry here. The 8-bit decoder is left out because
    // it is made on this machine and not fetched.
    for (const auto& [pack, file] : files.models) hub.serve(file.name, file.size);
    for (const auto& file : {files.codec, files.speakerEncoder, files.fullDecoder}) hub.serve(file.name, file.size);
  }

  // Writes the 8-bit decoder at the size given, after reporting halfway.
  VoicePacksRepository::DecoderPreparer preparerMaking(std::int64_t size) {
    // This lambda is a coroutine: its parameters are copied into the coroutine's frame, but this
    // and size stay in the lambda object, which must therefore live until the task has ended.
    return [this, size](std::string full, std::string decoder8,
                        std::function<void(double)> onProgress) -> platform::Task<void> {
      preparedFrom.push_back(full);
      onProgress(0.5);
      // A fraction far above 1 is reported on purpose. The zezuz download must still end on equal
      // done and total counts.
      onProgress(7.0);
      std::ofstream(decoder8, std::ios::binary) << std::string(static_cast<std::size_t>(size), 'q');
      co_return;
    };
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  // The reports pile up over all downloads of a test, so a test that looks at a second download
  // clears the list first.
  VoicePacksRepository::Progress record = [this](std::int64_t done, std::int64_t total) {
    progress.emplace_back(done, total);
  };

  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse. The hub must run before its address goes into files, and the downloader must exist
  // before packs takes a pointer to it and must outlive it.
  platform::testing::TempFolder support;
  Hub hub;
  VoicePackFiles files = smallFiles(hub.base());
  platform::HttpClient http;
  HttpModelDownloader downloader{http, platform::systemClock()};
  std::vector<std::string> preparedFrom;
  VoicePacksRepository packs{support.path(), &downloader, preparerMaking(100), files};

  std::vector<fs::path> partFiles() {
    std::vector<fs::path> parts;
    // A recursive iterator throws on a folder that does not exist, and a failed download may have
    // removed it, so a missing folder counts as no part files.
    if (!fs::exists(packs.dir())) return parts;
    for (const auto& entry : fs::recursive_directory_iterator(packs.dir())) {
      if (entry.path().extension() == ".part") parts.push_back(entry.path());
    }
    return parts;
  }
  // Gives the text of the exception the download ended with, or an empty string when it succeeded.
  // Tests compare it with the full sentence the user would read.
  std::string failureOf(VoicePack pack, ai::CancelToken cancel = {}) {
    try {
      await(packs.download(pack, cancel, record));
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }
};

// Every pack has a title and a description of its own, the 4-bit ones
// named after the pack they shrink.
TEST(VoicePackWordsTest, EveryPackHasItsOwnTitleAndDescription) {
  std::set<std::string_view> titles;
  std::set<std::string_view> descriptions;
  for (VoicePack pack : kAllVoicePacks) {
    const VoicePackWords words = voicePackWords(pack);
    EXPECT_FALSE(words.title.empty());
    EXPECT_FALSE(words.description.empty());
    titles.insert(words.title);
    descriptions.insert(words.description);
  }
  // A set drops duplicates, so it is as large as the list of packs only if no two packs share a
  // title.
  EXPECT_EQ(titles.size(), kAllVoicePacks.size());
  EXPECT_EQ(descriptions.size(), kAllVoicePacks.size());
  const std::pair<VoicePack, VoicePack> shrunk[] = {{VoicePack::design4, VoicePack::design},
                                                    {VoicePack::natural4, VoicePack::natural},
                                                    {VoicePack::light4, VoicePack::light}};
  for (const auto& [small, full] : shrunk) {
    EXPECT_EQ(voicePackWords(small).title, std::string(voicePackWords(full).title) + ", 4-bit");
  }
  EXPECT_EQ(voicePackWords(VoicePack::design).title, "Voice design");
  EXPECT_EQ(voicePackWords(VoicePack::zezuz).title, "Voices for this device");
  EXPECT_EQ(voicePackWords(VoicePack::natural).description,
            "Speaks saved voices with the most natural flow. Best with a graphics card.");
}

TEST_F(VoicePacksTest, ATalkerPackFetchesTheCodecThenItsModelFromTheirRepositories) {
  await(packs.download(VoicePack::natural, {}, record));
  EXPECT_TRUE(packs.isInstalled(VoicePack::natural));
  // The total is known from the catalogue: 500 bytes of codec plus the model. The last report must
  // reach it exactly.
  const std::int64_t total = 500 + files.models[VoicePack::natural].size;
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::make_pair(total, total));
  for (const auto& [done, all] : progress) EXPECT_LE(done, all);
  EXPECT_EQ(hub.paths().front(),
            "someone/Qwen3-TTS-GGUF/resolve/b7ee2e8c7459c3bea99da23e3d178125a7d1713c/qwen-tokenizer-12hz-Q8_0.gguf");

  // The codec is there: the light pack fetches its model alone.
  progress.clear();
  await(packs.download(VoicePack::light, {}, record));
  // The total covers only what is still to be fetched, so the 500 bytes of the codec already on
  // disk are not in it.
  EXPECT_EQ(progress.back().second, files.models[VoicePack::light].size);
  EXPECT_EQ(hub.requests(files.codec.name), 1);
  EXPECT_TRUE(partFiles().empty());
}

TEST_F(VoicePacksTest, AFailedFileLeavesNoPartAndFinishedFilesStay) {
  // The codec is fetched before the model, so it is complete when the model's request gets its
  // 404. The size of 10 plays no part in a missing file.
  hub.serve(files.models[VoicePack::natural].name, 10, Hub::Mode::missing);
  EXPECT_EQ(failureOf(VoicePack::natural), "HTTP 404");
  EXPECT_TRUE(partFiles().empty());
  EXPECT_TRUE(packs.has(files.codec));

  // This mode delivers 3 bytes fewer than the catalogue names, and the message must give both
  // counts.
  hub.serve(files.models[VoicePack::natural].name, files.models[VoicePack::natural].size, Hub::Mode::short_);
  EXPECT_EQ(failureOf(VoicePack::natural), files.models[VoicePack::natural].name + ": got " +
                                               std::to_string(files.models[VoicePack::natural].size - 3) +
                                               " bytes, expected " +
                                               std::to_string(files.models[VoicePack::natural].size));
  EXPECT_TRUE(partFiles().empty());
  EXPECT_FALSE(packs.isInstalled(VoicePack::natural));

  // A transfer the server breaks off mid-file is told by its sizes too, not
  // as a lost connection.
  hub.serve(files.models[VoicePack::natural].name, files.models[VoicePack::natural].size, Hub::Mode::brokenOff);
  EXPECT_EQ(failureOf(VoicePack::natural), files.models[VoicePack::natural].name + ": got " +
                                               std::to_string(files.models[VoicePack::natural].size / 2) +
                                               " bytes, expected " +
                                               std::to_string(files.models[VoicePack::natural].size));
  EXPECT_TRUE(partFiles().empty());
  EXPECT_FALSE(packs.isInstalled(VoicePack::natural));
}

// A download that failed before a file of it was kept once left the
// folders it made behind, empty ("voices/models/zezuz3"): they go with it,
// and a folder that holds a finished file stays.
TEST_F(VoicePacksTest, AFailedDownloadLeavesNoEmptyFolder) {
  // The backbone is the first file of its pack, so nothing has been kept when it fails, and the
  // folders must go right up to voices.
  hub.serve(files.backbone.name, files.backbone.size, Hub::Mode::missing);
  EXPECT_EQ(failureOf(VoicePack::zezuz), "HTTP 404");
  EXPECT_FALSE(fs::exists(support.path() / "voices"));

  hub.serve(files.codec.name, files.codec.size, Hub::Mode::missing);
  EXPECT_EQ(failureOf(VoicePack::natural), "HTTP 404");
  EXPECT_FALSE(fs::exists(support.path() / "voices"));

  hub.serve(files.codec.name, files.codec.size);
  // Now the codec arrives before the model fails. Clearing up must stop at a folder that holds a
  // file, or the finished codec would be lost.
  hub.serve(files.models[VoicePack::natural].name, 10, Hub::Mode::missing);
  EXPECT_EQ(failureOf(VoicePack::natural), "HTTP 404");
  EXPECT_TRUE(packs.has(files.codec));
}

// Files of the right size were once taken whatever their content.
TEST_F(VoicePacksTest, AFileWhoseChecksumDiffersIsRefusedAndRemoved) {
  format::Sha256 zeros;
  // The checksum is taken from the very bytes the hub will send, so the codec passes and the test
  // gets as far as the model.
  const std::string codecBytes = Hub::content(files.codec.name, files.codec.size);
  zeros.add(codecBytes.data(), codecBytes.size());
  VoicePackFiles checked = files;
  checked.codec.sha256 = zeros.finishHex();
  // This has the form of a SHA-256 in hex, 64 digits, but does not match the model's bytes. The
  // size is right, so only the checksum can refuse the file.
  checked.models[VoicePack::natural].sha256 = std::string(64, 'a');
  // The stricter repository shares the support folder with packs, which is why partFiles, looking
  // through packs, sees what this one leaves behind.
  VoicePacksRepository strict(support.path(), &downloader, preparerMaking(100), checked);
  try {
    await(strict.download(VoicePack::natural, {}, record));
    ADD_FAILURE() << "a file of another content was installed";
  } catch (const platform::HttpError& error) {
    EXPECT_EQ(std::string(error.what()),
              files.models[VoicePack::natural].name + ": the download is not the published file (its SHA-256 differs)");
  }
  EXPECT_TRUE(strict.has(checked.codec)) << "the codec matched its checksum";
  EXPECT_FALSE(fs::exists(strict.pathOf(checked.models[VoicePack::natural])));
  EXPECT_TRUE(partFiles().empty());
}

// Where the catalogue names no SHA-256, a file of the right size whose bytes
// are no GGUF file (zeros) is refused by its structure: removed with the
// unfinished files beside it, the sentence naming the file and no folder,
// the finished files of the pack kept and shown apart from the download's
// size.
TEST_F(VoicePacksTest, AFileOfTheRightSizeThatIsNoModelIsRemovedAndNamed) {
  hub.serve(files.fullDecoder.name, files.fullDecoder.size, Hub::Mode::damaged);
  fs::create_directories(packs.zezuzDir());
  // A part file from an earlier run, under a name no pack uses, must go as well when the damaged
  // file is cleared away.
  std::ofstream(packs.zezuzDir() / "other.gguf.part") << "left by a stopped download";
  const std::string failure = failureOf(VoicePack::zezuz);
  EXPECT_EQ(failure,
            "The downloaded file zac-keep2.gguf is damaged, so Tavro removed it and installed nothing. Try "
            "again later.");
  EXPECT_EQ(failure.find(support.path().string()), std::string::npos);
  EXPECT_FALSE(fs::exists(packs.pathOf(files.fullDecoder)));
  EXPECT_TRUE(partFiles().empty());
  EXPECT_TRUE(preparedFrom.empty()) << "nothing damaged reaches the converter";
  EXPECT_FALSE(packs.isInstalled(VoicePack::zezuz));
  EXPECT_TRUE(packs.has(files.backbone) && packs.has(files.speakerEncoder));
  // The decoder comes last, so the other two files are finished by then: 300 + 200 = 500 bytes are
  // here for a pack that is not installed.
  EXPECT_EQ(packs.bytesHereUnfinished(VoicePack::zezuz), files.backbone.size + files.speakerEncoder.size);

  // Served whole, it installs; nothing unfinished is left to count.
  hub.serve(files.fullDecoder.name, files.fullDecoder.size);
  EXPECT_EQ(failureOf(VoicePack::zezuz), "");
  EXPECT_TRUE(packs.isInstalled(VoicePack::zezuz));
  EXPECT_EQ(packs.bytesHereUnfinished(VoicePack::zezuz), 0);
}

// The hub may hand a file to the domains its catalogue names and nowhere
// else: another host's copy is refused before it is fetched.
TEST_F(VoicePacksTest, ADownloadSentOnOffTheCataloguesHostsIsRefused) {
  Hub delivery;
  delivery.serve(files.codec.name, files.codec.size);
  hub.serve(files.codec.name, files.codec.size, Hub::Mode::elsewhere);
  // Both hubs run on this machine, but the second is addressed as localhost, so by name it is
  // another host than the first.
  hub.sendOn(delivery.baseAsLocalhost());
  const std::string failure = failureOf(VoicePack::natural);
  EXPECT_NE(failure.find("on to localhost, which is not where Tavro downloads from"), std::string::npos) << failure;
  // No request reached the second hub, so the host was checked before the redirect was followed
  // and not after the file had come.
  EXPECT_EQ(delivery.requests(files.codec.name), 0);
  EXPECT_TRUE(partFiles().empty());

  // With localhost in the catalogue the same redirect is followed. A new repository is built to
  // work from the changed catalogue.
  files.fileDomains = {"localhost"};
  VoicePacksRepository naming{support.path(), &downloader, preparerMaking(100), files};
  await(naming.download(VoicePack::natural, {}, record));
  EXPECT_TRUE(naming.isInstalled(VoicePack::natural));
  EXPECT_EQ(delivery.requests(files.codec.name), 1);
}

TEST(PublishedVoicePacks, TheHubAndItsAccountAreSettingsWithSafeDefaults) {
  platform::testing::TempFolder folder;
  auto preferences = await(services::PreferencesStore::open(folder.path().string()));
  const VoicePackFiles defaults = VoicePackFiles::published(kModelHub, kTalkerAccount);
  EXPECT_EQ(publishedVoicePacks(*preferences).qwenSource, defaults.qwenSource);
  // The default hub's delivery network is named; a mirror's hand-offs are not trusted.
  EXPECT_EQ(publishedVoicePacks(*preferences).fileDomains, std::vector<std::string>{kModelHubFileDomain});

  struct Case {
    std::string hub, account;
    std::string hubUsed, accountUsed;
  };
  // The first two rows are accepted: a slash at the end is dropped, and plain http is allowed for
  // a loopback address. In the others both settings are unusable, such as http to a distant host,
  // another scheme, a query in the address, or an account that is empty, two dots or holds a
  // slash, and each falls back to its default.
  const Case cases[] = {
      {"https://mirror.example/models/", "someone", "https://mirror.example/models", "someone"},
      {"http://127.0.0.1:8080", "a.b-c_d", "http://127.0.0.1:8080", "a.b-c_d"},
      {"http://mirror.example", "..", kModelHub, kTalkerAccount},
      {"ftp://mirror.example", "some/one", kModelHub, kTalkerAccount},
      {"https://mirror.example?x=", "", kModelHub, kTalkerAccount},
  };
  for (const Case& c : cases) {
    // Each case overwrites both keys, so nothing from the case before remains in the shared store.
    await(preferences->setString(kVoicePackHubKey, c.hub));
    await(preferences->setString(kVoicePackAccountKey, c.account));
    const VoicePackFiles expected = VoicePackFiles::published(c.hubUsed, c.accountUsed);
    const VoicePackFiles used = publishedVoicePacks(*preferences);
    EXPECT_EQ(used.qwenSource, expected.qwenSource) << c.hub << " " << c.account;
    EXPECT_EQ(used.zezuzSource, expected.zezuzSource) << c.hub << " " << c.account;
    // The list of delivery domains is filled for the default hub alone. It must be empty for a
    // mirror and filled again where a refused address fell back to the default.
    EXPECT_EQ(used.fileDomains.empty(), c.hubUsed != kModelHub) << c.hub;
  }
}

TEST(HttpModelDownloaderAddress, PlainHttpIsRefusedBeforeAnythingIsSentUnlessTheHostIsLoopback) {
  platform::testing::TempFolder folder;
  platform::HttpClient http;
  HttpModelDownloader downloader(http, platform::systemClock());
  for (const std::string url : {"http://models.example/x.bin", "ftp://models.example/x.bin", "file:///etc/passwd"}) {
    try {
      await(downloader.download(url, folder.path() / "x.bin", {}, nullptr));
      ADD_FAILURE() << url << " was fetched";
    } catch (const platform::HttpError& error) {
      EXPECT_EQ(error.kind(), platform::HttpError::Kind::invalidRequest) << url;
      EXPECT_EQ(std::string(error.what()), "Tavro downloads voice files over https only, not from " + url + ".");
    }
  }
  // The refusal comes before the target file is opened, so not even an empty file may appear.
  EXPECT_TRUE(fs::is_empty(folder.path()));
  Hub hub;
  hub.serve("near.bin", 10);
  // Plain http is accepted for the hub because it listens on a loopback address. The result has
  // the length of a SHA-256 in hex, 64 characters.
  EXPECT_EQ(await(downloader.download(hub.base() + "/x/near.bin", folder.path() / "near.bin", {}, nullptr)).size(),
            64u);
}

TEST_F(VoicePacksTest, CancellingKeepsFinishedFilesAndTheNextDownloadResumes) {
  ai::CancelToken cancel;
  // The held mode sends part of the file and then waits, so the transfer cannot finish before the
  // cancel takes effect.
  hub.serve(files.models[VoicePack::natural].name, files.models[VoicePack::natural].size, Hub::Mode::held);
  // Progress counts the whole pack: the codec's 500 bytes come first, so a count above 500 means
  // the model has begun to arrive.
  auto downloading = packs.download(VoicePack::natural, cancel, [&](std::int64_t done, std::int64_t) {
    if (done > 500) cancel.cancel();  // halfway into the model file
  });
  try {
    await(std::move(downloading));
    ADD_FAILURE() << "the download went on after cancelling";
  } catch (const DownloadCancelled& cancelled) {
    EXPECT_STREQ(cancelled.what(), "Download cancelled");
  }
  EXPECT_TRUE(packs.has(files.codec));
  EXPECT_TRUE(partFiles().empty());
  hub.release();
  hub.serve(files.models[VoicePack::natural].name, files.models[VoicePack::natural].size);
  // Resuming works by whole files: the part of the model was removed, so the model is fetched
  // anew, while the codec is kept and its request count stays at 1.
  await(packs.download(VoicePack::natural, {}, record));
  EXPECT_TRUE(packs.isInstalled(VoicePack::natural));
  EXPECT_EQ(hub.requests(files.codec.name), 1);
}

TEST_F(VoicePacksTest, ZezuzDownloadsThreeFilesThenConvertsTheDecoder) {
  await(packs.download(VoicePack::zezuz, {}, record));
  // The conversion counts as a tenth of the download on top of it: 900 bytes fetched plus 90 make
  // a total of 990. The preparer's report of 0.5 must therefore show as 945 of 990.
  const std::int64_t sum = 300 + 200 + 400;
  EXPECT_EQ(progress.back(), std::make_pair(sum + sum / 10, sum + sum / 10));
  EXPECT_NE(std::find(progress.begin(), progress.end(), std::make_pair(sum + 45, sum + 90)), progress.end());
  EXPECT_TRUE(packs.isInstalled(VoicePack::zezuz));
  // The full decoder is only the source of the 8-bit one and is deleted once that is made.
  EXPECT_FALSE(fs::exists(packs.pathOf(files.fullDecoder)));
  EXPECT_EQ(packs.pathOf(files.backbone), support.path() / "voices/models/zezuz3/backbone-ptq.gguf");
  EXPECT_NE(hub.paths().front().find("ZEZUZ3-Mini/resolve/d2d142a86b1e6aeb4252679673c86ecd86177bf8/gguf/"),
            std::string::npos);
}

TEST_F(VoicePacksTest, AConversionLeftUndoneRunsAloneAndAWrongSizedResultIsRemoved) {
  fs::create_directories(packs.zezuzDir());
  // All three downloads are put in place at their right sizes, as if the program had stopped just
  // before converting. Their bytes are no GGUF content, so files already here are taken by size.
  for (const auto& file : {files.backbone, files.speakerEncoder, files.fullDecoder}) {
    std::ofstream(packs.pathOf(file), std::ios::binary) << std::string(static_cast<std::size_t>(file.size), 'x');
  }
  // The preparer writes 99 bytes where the catalogue expects 100.
  VoicePacksRepository wrong(support.path(), &downloader, preparerMaking(99), files);
  try {
    await(wrong.download(VoicePack::zezuz, {}, record));
    ADD_FAILURE() << "a wrong-sized decoder was accepted";
  } catch (const fs::filesystem_error& error) {
    EXPECT_NE(std::string(error.what()).find("The voice decoder came out the wrong size"), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(packs.pathOf(files.decoder8)));
  // The full decoder must survive a wrong result, so that the conversion can be tried again
  // without another download.
  EXPECT_TRUE(fs::exists(packs.pathOf(files.fullDecoder)));

  progress.clear();
  await(packs.download(VoicePack::zezuz, {}, record));
  // With nothing to fetch, the byte total would be 0, so the conversion alone is reported as 1 of
  // 1.
  EXPECT_EQ(progress.back(), std::make_pair(std::int64_t{1}, std::int64_t{1}));
  EXPECT_EQ(hub.requests(files.backbone.name), 0);
  EXPECT_TRUE(packs.isInstalled(VoicePack::zezuz));

  VoicePacksRepository withoutPreparer(support.path(), &downloader, nullptr, files);
  // The pack is installed by now, yet without a preparer the call still throws logic_error and
  // does not return quietly.
  EXPECT_THROW(await(withoutPreparer.download(VoicePack::zezuz, {}, nullptr)), std::logic_error);
}

// Files of the right size and shape whose decoder the engine cannot prepare
// are a damaged pack: it is removed whole, installs nothing and leaves
// nothing counted as begun, and the sentence says the file was damaged.
TEST_F(VoicePacksTest, ADecoderTheEngineCannotPrepareRemovesThePackAndSaysItIsDamaged) {
  VoicePacksRepository refusing(
      support.path(), &downloader,
      [](std::string full, std::string, std::function<void(double)>) -> platform::Task<void> {
        // The co_return below is never reached, but it makes the lambda a coroutine, so the
        // exception travels through the task and comes out at the await and not at the call.
        throw DamagedDownload(fs::path(full).filename().string());
        co_return;
      },
      files);
  try {
    await(refusing.download(VoicePack::zezuz, {}, record));
    ADD_FAILURE() << "a pack whose decoder the engine refused was installed";
  } catch (const DamagedDownload& damaged) {
    EXPECT_STREQ(damaged.what(),
                 "The downloaded file zac-keep2.gguf is damaged, so Tavro removed it and installed nothing. "
                 "Try again later.");
  }
  EXPECT_FALSE(refusing.isInstalled(VoicePack::zezuz));
  EXPECT_EQ(refusing.bytesHereUnfinished(VoicePack::zezuz), 0);
  EXPECT_FALSE(fs::exists(refusing.pathOf(files.fullDecoder)));
  EXPECT_FALSE(fs::exists(refusing.pathOf(files.backbone)));
  // All three downloads count as missing again. This differs from a decoder of the wrong size,
  // after which the files stay for another try.
  EXPECT_EQ(refusing.missingFiles(VoicePack::zezuz).size(), 3u);
}

#ifdef TAVRO_ZEZUZ_FAKE_LIBRARY
// The engine library's preparation refuses a decoder file of the right size
// whose bytes are no decoder: the program's preparer calls it damaged, so
// that the pack is removed and said to be.
TEST_F(VoicePacksTest, TheProgramsPreparerCallsADecoderTheEngineCannotReadDamaged) {
  const fs::path lib = support.path() / "lib";
  fs::create_directories(lib);
  // The preparer is given a folder and not a file, so the fake library is linked into it under the
  // name the engine library carries.
  fs::create_symlink(TAVRO_ZEZUZ_FAKE_LIBRARY, lib / "libtavro_zezuz.so");
  const VoicePacksRepository::DecoderPreparer prepare =
      VoiceStudio::decoderPreparer(lib.string(), platform::systemClock());
  ASSERT_TRUE(prepare);
  const fs::path full = support.path() / "zac-keep2.gguf";
  // The file starts with the GGUF mark, so a look at the first four bytes would accept it; the
  // zeros after it are what the engine must refuse.
  std::ofstream(full, std::ios::binary) << "GGUF" << std::string(400, '\0');
  try {
    await(prepare(full.string(), (support.path() / "zac-keep2-q8_0.gguf").string(), [](double) {}));
    ADD_FAILURE() << "zeros were prepared as a decoder";
  } catch (const DamagedDownload& damaged) {
    EXPECT_STREQ(damaged.what(),
                 "The downloaded file zac-keep2.gguf is damaged, so Tavro removed it and installed nothing. "
                 "Try again later.");
  }
}
#endif

TEST_F(VoicePacksTest, RemovingKeepsTheCodecWhileAnotherTalkerPackNeedsIt) {
  await(packs.download(VoicePack::natural4, {}, nullptr));
  await(packs.download(VoicePack::light, {}, nullptr));
  // Both packs use the one codec file. It stays while the light pack is installed and goes with
  // the last pack that needs it.
  await(packs.remove(VoicePack::natural4));
  EXPECT_TRUE(packs.has(files.codec));
  EXPECT_TRUE(packs.isInstalled(VoicePack::light));
  await(packs.remove(VoicePack::light));
  EXPECT_FALSE(fs::exists(packs.codecPath()));
  await(packs.download(VoicePack::zezuz, {}, nullptr));
  await(packs.remove(VoicePack::zezuz));
  EXPECT_FALSE(fs::exists(packs.zezuzDir()));
}

TEST(VoicePacksInstalled, SparseFilesOfThePublishedSizesCount) {
  platform::testing::TempFolder support;
  const VoicePackFiles files = VoicePackFiles::published("http://127.0.0.1:1", "someone");
  // Neither a downloader nor a preparer is given, since asking what is installed needs only the
  // files on disk.
  VoicePacksRepository packs(support.path(), nullptr, nullptr, files);
  const auto place = [&](const VoicePackFile& file, std::int64_t size) {
    fs::create_directories(packs.pathOf(file).parent_path());
    std::ofstream(packs.pathOf(file)).close();
    // Growing an empty file sets its size without writing the bytes, so files of up to two
    // gigabytes take next to no time or space where the file system keeps them sparse.
    fs::resize_file(packs.pathOf(file), static_cast<std::uintmax_t>(size));
  };
  place(files.models.at(VoicePack::natural), 2'079'448'256);
  EXPECT_FALSE(packs.isInstalled(VoicePack::natural));  // no codec
  place(files.codec, 291'150'623);
  // The size must match exactly: 291150623 bytes are refused and 291150624 accepted.
  EXPECT_FALSE(packs.isInstalled(VoicePack::natural));  // one byte short
  place(files.codec, 291'150'624);
  EXPECT_TRUE(packs.isInstalled(VoicePack::natural));
  place(files.backbone, 663'150'624);
  place(files.speakerEncoder, 45'385'728);
  EXPECT_FALSE(packs.isInstalled(VoicePack::zezuz));
  place(files.decoder8, 236'625'184);
  // The pack is complete without the full decoder, which was never placed here.
  EXPECT_TRUE(packs.isInstalled(VoicePack::zezuz));
  EXPECT_EQ(files.downloadBytes(VoicePack::zezuz), 1'160'861'792);
  // This is the sum of the three files placed: 663150624 + 45385728 + 236625184. The download is
  // larger because it brings the full decoder in place of the 8-bit one.
  EXPECT_EQ(files.installedBytes(VoicePack::zezuz), 945'161'536);
  EXPECT_EQ(files.downloadBytes(VoicePack::light), 992'615'488);
}

// A request that fails before its first byte (here a TLS handshake with a
// server that speaks plain HTTP) once left an empty file where the voice
// file was to go.
TEST(HttpModelDownloaderFailure, ARequestThatBringsNoBytesLeavesNoFile) {
  Hub hub;
  hub.serve("never.bin", 10);
  platform::testing::TempFolder folder;
  platform::HttpClient http;
  HttpModelDownloader downloader(http, platform::systemClock());
  std::string url = hub.base() + "/x/never.bin";
  ASSERT_EQ(url.rfind("http://", 0), 0u);
  // The s goes in after the four letters of http and makes the address https, while the server
  // keeps speaking plain HTTP. The check above makes sure the address starts as expected.
  url.insert(4, "s");
  EXPECT_THROW(await(downloader.download(url, folder.path() / "never.bin", {}, nullptr)), platform::HttpError);
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(HttpModelDownloaderStall, ATransferThatStopsSendingFailsAfterTheStallLimit) {
  Hub hub;
  hub.serve("slow.bin", 100, Hub::Mode::held);
  platform::testing::TempFolder folder;
  platform::HttpClient http;
  // The third argument is the stall limit, cut to 300 ms so that the test does not wait long.
  HttpModelDownloader downloader(http, platform::systemClock(), 300ms);
  std::int64_t received = 0;
  try {
    await(downloader.download(hub.base() + "/x/slow.bin", folder.path() / "slow.bin", {},
                              [&](std::int64_t bytes) { received = bytes; }));
    ADD_FAILURE() << "a stalled transfer finished";
  } catch (const platform::HttpError& error) {
    EXPECT_EQ(error.kind(), platform::HttpError::Kind::timeout);
  }
  // The hub sent half of the 100 bytes before it fell silent, so the timeout struck a transfer
  // already under way and not one that never began.
  EXPECT_EQ(received, 50);
}

}  // namespace
}  // namespace tavro::audio
