/*
 * Checks how VoiceStudio picks the engine that reads aloud, from the packs on disk, the libraries
 * present and the stored speed factors, and builds a routing graph around it. DeviceReadEngine
 * adds the user's stored choice and the graphics memory to that decision, and the catalogue
 * functions turn the same state into rows with sizes, states and warnings. The tests put files in
 * place first and then build a studio. They learn what the graph does from the held engines, which
 * record their calls, and from the configurations passed to the engine makers.
 */
#include <tavro/audio/engines/device_read_engine.hpp>
#include <tavro/audio/engines/engine_catalogue.hpp>
#include <tavro/audio/engines/voice_studio.hpp>

#include "../audio_test_support.hpp"
#include "../fake_voice_engines.hpp"

#include <gmock/gmock.h>
#include <tavro_platform/testing/fake_clock.hpp>

namespace tavro::audio {
namespace {

using testing::await;
using testing::HeldStreamingEngine;
namespace fs = std::filesystem;

// Keeps the published file list but shrinks the sizes so the files can really be written. The
// models get 10, 11, 12 and so on, and the other parts smaller numbers, so a sum with a wrong file
// in it gives a different total. The backbone takes the size of the zezuz model entry, so both
// give the same figure.
VoicePackFiles tinyFiles() {
  VoicePackFiles files = VoicePackFiles::published("http://127.0.0.1:1", "someone");
  std::int64_t size = 10;
  for (auto& [pack, file] : files.models) file.size = size++;
  files.codec.size = 5;
  files.backbone.size = files.models[VoicePack::zezuz].size;
  files.speakerEncoder.size = 4;
  files.fullDecoder.size = 3;
  files.decoder8.size = 2;
  return files;
}

// A studio over a library folder and packs put in place by hand, with
// engine makers that hand out held engines and note how they were made.
class VoiceStudioTest : public ::testing::Test {
 protected:
  VoiceStudioTest() {
    fs::create_directories(lib);
    for (const char* library : {"libtavro_zezuz.so", "libqwen.so", "libggml.so"}) std::ofstream(lib / library).close();
    prefs = await(services::PreferencesStore::open(folder.path().string()));
  }

  // Writes exactly the number of bytes the list gives for the file, at the path where the
  // repository looks for it.
  void install(const VoicePackFile& file) {
    fs::create_directories(packs.pathOf(file).parent_path());
    std::ofstream(packs.pathOf(file), std::ios::binary) << std::string(static_cast<std::size_t>(file.size), 'x');
  }
  // Enough for the pack to count as installed, though fullDecoder is absent: decoder8 takes its
  // place on disk, while the download size counts fullDecoder.
  void installZezuz() {
    for (const auto& file : {files.backbone, files.speakerEncoder, files.decoder8}) install(file);
  }
  // A talker pack needs the shared codec beside its own model, so both are written.
  void installTalker(VoicePack pack) {
    install(files.codec);
    install(files.models.at(pack));
  }

  // Call this after the files are in place. The parts point to objects this fixture owns and the
  // next call replaces, so the tests let one studio go before they make another. Without a
  // liveFactor, a value stored earlier stays in force.
  std::unique_ptr<VoiceStudio> studio(std::optional<double> liveFactor = std::nullopt, bool withLib = true) {
    // Stored before the VoiceSpeed objects are made, since they read their factor on construction.
    if (liveFactor) await(prefs->setDouble(VoiceSpeed::liveKey, *liveFactor));
    liveSpeed = std::make_unique<VoiceSpeed>(*prefs);
    zezuzSpeed = std::make_unique<VoiceSpeed>(*prefs, VoiceSpeed::zezuzKey);
    basic = std::make_unique<BasicVoice>(*prefs);
    StudioParts parts;
    parts.basicVoice = basic.get();
    parts.cpuCount = cpuCount;
    if (withLib) parts.libDir = lib.string();
    parts.voicePacks = &packs;
    parts.liveSpeed = liveSpeed.get();
    parts.zezuzSpeed = zezuzSpeed.get();
    // The maker keeps a copy of each configuration, so tests can see which models were asked for
    // and, by the count, how often a graph was built.
    parts.engines.local = [this](const LocalEngineConfig& config) {
      localConfigs.push_back(config);
      local = std::make_shared<HeldStreamingEngine>();
      return local;
    };
    parts.engines.zezuz = [this](const voices::ZezuzEngineConfig&) {
      zezuz = std::make_shared<HeldStreamingEngine>();
      return zezuz;
    };
    parts.engines.elevenLabs = [] { return std::make_shared<HeldStreamingEngine>(); };
    parts.engines.zezuzCpu = [] { return true; };
    return std::make_unique<VoiceStudio>(std::move(parts), clock);
  }

  std::vector<std::string> routeIds(const std::shared_ptr<voices::RoutingVoiceEngine>& graph) {
    std::vector<std::string> ids;
    for (const auto& [id, engine] : graph->routes()) ids.push_back(id);
    return ids;
  }
  // Which engine reads a plain text through the graph.
  void read(const std::shared_ptr<voices::RoutingVoiceEngine>& graph) {
    // The held engine records the call once the stream is listened to and the loop has run. It is
    // never given a reply, so callers check the recorded calls and not any audio.
    auto parts = graph->speakParts("Hello.", {}, 1, "English", std::nullopt);
    auto listening = parts.listen([](const voices::VoiceAudio&) {});
    platform::testing::runUntilIdle();
  }

  platform::testing::FakeClock clock;
  platform::testing::TempFolder folder;
  fs::path lib = folder.path() / "lib";
  int cpuCount = 12;
  VoicePackFiles files = tinyFiles();
  // Built from folder and files, so it has to stay declared after both.
  VoicePacksRepository packs{folder.path() / "support", nullptr, nullptr, files};
  std::unique_ptr<services::PreferencesStore> prefs;
  std::unique_ptr<VoiceSpeed> liveSpeed;
  std::unique_ptr<VoiceSpeed> zezuzSpeed;
  std::unique_ptr<BasicVoice> basic;
  std::vector<LocalEngineConfig> localConfigs;
  std::shared_ptr<HeldStreamingEngine> local;
  std::shared_ptr<HeldStreamingEngine> zezuz;
};

// Every pack is installed here, so the missing library folder alone is what stops the reading.
TEST_F(VoiceStudioTest, WithoutTheLibraryFolderNothingReads) {
  installZezuz();
  installTalker(VoicePack::natural);
  auto plain = studio(std::nullopt, false);
  EXPECT_FALSE(plain->speakPack());
  EXPECT_FALSE(plain->zezuzAvailable());
  EXPECT_EQ(plain->engine(), nullptr);
  EXPECT_FALSE(plain->readsAloud());
  EXPECT_FALSE(plain->basicReads());  // the basic voice has no models in this build
}

TEST_F(VoiceStudioTest, ZezuzReadyAndATalkerThatFitsReadsWithTheTalkerAndRoutesZezuz) {
  installZezuz();
  installTalker(VoicePack::natural);
  auto fits = studio(1.0);
  auto graph = fits->engine();
  ASSERT_TRUE(graph);
  // The routes list engines that are asked for by name. The talker is not among them because it is
  // what the graph uses when no engine is named.
  EXPECT_EQ(routeIds(graph), (std::vector<std::string>{"elevenlabs", "zezuz"}));
  ASSERT_EQ(localConfigs.size(), 1u);
  EXPECT_EQ(localConfigs[0].speakModel, packs.pathOf(files.models.at(VoicePack::natural)).string());
  EXPECT_EQ(localConfigs[0].codecPath, packs.codecPath().string());
  read(graph);
  EXPECT_EQ(local->calls.size(), 1u);
  EXPECT_TRUE(zezuz->calls.empty());
  EXPECT_TRUE(fits->readsAloud());
  // Twenty one-letter words. While the talker reads at a factor that fits, the prebuffer is 800 ms
  // even for a text of this length.
  EXPECT_EQ(fits->prebuffer("a b c d e f g h i j k l m n o p q r s t"), std::chrono::milliseconds(800));
}

// At a factor of 2.0, above the 1.25 limit, zezuz becomes the reader and so is no longer a
// separate route. The local engine is still built for voice design, but its configuration has no
// speak model, so the model that is too slow is not asked for.
TEST_F(VoiceStudioTest, ATalkerTooSlowHandsReadingToZezuzWithoutASpeakModel) {
  installZezuz();
  installTalker(VoicePack::natural);
  installTalker(VoicePack::design);
  auto slow = studio(2.0);
  await(slow->fit());
  auto graph = slow->engine();
  ASSERT_TRUE(graph);
  EXPECT_EQ(routeIds(graph), std::vector<std::string>{"elevenlabs"});
  ASSERT_EQ(localConfigs.size(), 1u);
  EXPECT_FALSE(localConfigs[0].speakModel);
  EXPECT_EQ(localConfigs[0].designModel, packs.pathOf(files.models.at(VoicePack::design)).string());
  read(graph);
  EXPECT_EQ(zezuz->calls.size(), 1u);
  EXPECT_TRUE(local->calls.empty());
  EXPECT_FALSE(slow->readerWarm());
}

TEST_F(VoiceStudioTest, ZezuzAloneReadsButCannotDesign) {
  installZezuz();
  auto alone = studio();
  auto graph = alone->engine();
  ASSERT_TRUE(graph);
  EXPECT_TRUE(localConfigs.empty());
  read(graph);
  EXPECT_EQ(zezuz->calls.size(), 1u);
  // Zezuz has no design ability and no design pack is installed, so the call fails with an engine
  // exception when it is awaited.
  auto designing = graph->design("A calm voice", 1, "Hello.", "English");
  EXPECT_THROW(await(std::move(designing)), voices::VoiceEngineException);
}

TEST_F(VoiceStudioTest, ATalkerWithoutZezuzReadsThroughTheTimedTalker) {
  installTalker(VoicePack::light4);
  // No factor is stored, so the fit is unknown. An unmeasured talker still gets to read; only a
  // measured slow one is passed over.
  auto talker = studio();
  auto graph = talker->engine();
  ASSERT_TRUE(graph);
  EXPECT_EQ(routeIds(graph), std::vector<std::string>{"elevenlabs"});
  EXPECT_EQ(talker->speakPack(), VoicePack::light4);
  read(graph);
  EXPECT_EQ(local->calls.size(), 1u);
  // Still null because the maker was never called, which shows that no zezuz engine is built
  // without its pack.
  EXPECT_EQ(zezuz, nullptr);
}

TEST_F(VoiceStudioTest, ANewFitDropsTheGraphAndTheSameFitKeepsIt) {
  installTalker(VoicePack::natural);
  auto studied = studio(1.0);
  EXPECT_EQ(await(studied->fit()), VoiceFit::fits);
  auto first = studied->engine();
  EXPECT_EQ(studied->engine(), first);
  EXPECT_EQ(await(studied->fit()), VoiceFit::fits);
  EXPECT_EQ(studied->engine(), first);
  // Smoothing takes the factor from 1.0 to 0.6 * 1.0 + 0.4 * 3.0 = 1.8, which is past 1.25, so the
  // next fit() gives a different answer and the graph has to be built anew.
  liveSpeed->record(3'000'000, 1'000'000);
  // A later write of the same value ends after the measurement's own write.
  await(prefs->setDouble(VoiceSpeed::liveKey, *liveSpeed->factor()));
  EXPECT_EQ(await(studied->fit()), VoiceFit::tooSlow);
  EXPECT_NE(studied->engine(), first);
  EXPECT_EQ(localConfigs.size(), 2u);
}

TEST_F(VoiceStudioTest, PrebufferGrowsWithTheZezuzFactorWhileZezuzReads) {
  installZezuz();
  await(prefs->setDouble(VoiceSpeed::zezuzKey, 1.2));
  auto reading = studio();
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "word ";
  // The longer text needs a larger head start when zezuz makes audio more slowly than it plays
  // (factor 1.2): 3200 ms for twenty words, while a single word stays at 800 ms.
  EXPECT_EQ(reading->prebuffer(twenty), std::chrono::milliseconds(3200));
  EXPECT_EQ(reading->prebuffer("Short."), std::chrono::milliseconds(800));
  // From the fixture's 12 cores: a quarter of them for the backbone and half for the decoder.
  EXPECT_EQ(reading->zezuzConfig().backboneThreads, 3);
  EXPECT_EQ(reading->zezuzConfig().decoderThreads, 6);
}

TEST_F(VoiceStudioTest, ZezuzThreadsNeverOutnumberTheUsableCores) {
  installZezuz();
  struct Case {
    int cpus, backbone, decoder;
  };
  // The numbers follow a quarter and a half of the cores, with at least 1 thread each and at most
  // 4 and 8. On 2 cores a quarter would be none, so it is raised to 1; on 64 cores the results 16
  // and 32 are cut to 4 and 8.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 1}, Case{4, 1, 2}, Case{8, 2, 4}, Case{64, 4, 8}}) {
    cpuCount = c.cpus;
    auto reading = studio();
    EXPECT_EQ(reading->zezuzConfig().backboneThreads, c.backbone) << c.cpus << " cores";
    EXPECT_EQ(reading->zezuzConfig().decoderThreads, c.decoder) << c.cpus << " cores";
  }
}

// The blocks end each studio and choice before the next is made, because studio() replaces the
// shared speed objects and current() points to a living choice.
TEST_F(VoiceStudioTest, TheAutomaticReadingEngineFollowsThePacksAndTheSpeed) {
  {
    auto nothing = studio();
    DeviceReadEngine choice(*prefs, *nothing);
    EXPECT_EQ(choice.automatic(), "system");  // the basic voice is not available in this build
    EXPECT_EQ(choice.inUse(), "system");
  }
  installTalker(VoicePack::light4);
  {
    auto light = studio();
    DeviceReadEngine choice(*prefs, *light);
    EXPECT_EQ(choice.automatic(), "qwen-light-q4");
    EXPECT_EQ(DeviceReadEngine::current(), &choice);
  }
  installZezuz();
  installTalker(VoicePack::natural);
  // Both talkers are installed, yet at 2.0 they are too slow to read live, so the automatic choice
  // moves to zezuz.
  auto slow = studio(2.0);
  DeviceReadEngine choice(*prefs, *slow);
  EXPECT_EQ(choice.automatic(), "zezuz");
  await(choice.choose("zezuz"));
  EXPECT_EQ(choice.lineEngine(), std::nullopt);  // the graph already reads with it
}

TEST_F(VoiceStudioTest, ChoosingStoresTheChoiceRebuildsForAnotherPackAndSetsTheSystemFlags) {
  installTalker(VoicePack::natural);
  installTalker(VoicePack::light);
  auto chosen = studio(1.0);
  DeviceReadEngine choice(*prefs, *chosen);
  auto first = chosen->engine();
  // A choice does three things together: it is stored under the preference key, it changes the
  // pack that speaks, and it drops the existing graph, so the next engine() call asks for the
  // newly chosen model.
  await(choice.choose("qwen-light"));
  EXPECT_EQ(prefs->getString(DeviceReadEngine::preferenceKey), "qwen-light");
  EXPECT_EQ(chosen->speakPack(), VoicePack::light);
  EXPECT_NE(chosen->engine(), first);
  EXPECT_EQ(localConfigs.back().speakModel, packs.pathOf(files.models.at(VoicePack::light)).string());
  await(choice.choose("system"));
  EXPECT_TRUE(liveSpeed->systemHere());
  EXPECT_TRUE(liveSpeed->systemOnly());
  EXPECT_FALSE(chosen->readsAloud());
  liveSpeed->fellBehind = true;
  // Choosing nothing returns to the automatic engine. It removes the stored choice and also clears
  // the system voice and fell-behind flags, which would otherwise keep the device on the system
  // voice.
  await(choice.choose(std::nullopt));
  EXPECT_FALSE(prefs->getString(DeviceReadEngine::preferenceKey));
  EXPECT_FALSE(liveSpeed->fellBehind);
  EXPECT_FALSE(liveSpeed->systemHere());
  EXPECT_EQ(choice.lineEngine(), std::nullopt);
}

TEST(DeviceReadEngineMachine, PicksByGraphicsMemory) {
  using Kind = voices::VoiceEngineKindId;
  EXPECT_EQ(DeviceReadEngine::pickReadingEngine({"ming"}, 8192), "ming");
  // Too little memory gives no reading engine at all, while the design picker below falls back to
  // qwen when its list is empty or the memory is unknown.
  EXPECT_EQ(DeviceReadEngine::pickReadingEngine({"ming"}, 6143), std::nullopt);
  EXPECT_EQ(DeviceReadEngine::pickReadingEngine({}, 99999), std::nullopt);
  EXPECT_EQ(DeviceReadEngine::pickDesignEngine({Kind::qwen, Kind::voxcpm}, 8192), Kind::voxcpm);
  EXPECT_EQ(DeviceReadEngine::pickDesignEngine({Kind::qwen, Kind::voxcpm}, std::nullopt), Kind::qwen);
  EXPECT_EQ(DeviceReadEngine::pickDesignEngine({Kind::elevenlabs}, 8192), Kind::elevenlabs);
  EXPECT_EQ(DeviceReadEngine::pickDesignEngine({}, 8192), Kind::qwen);
  EXPECT_FALSE(DeviceReadEngine::roomFor("other", 16383));
  // The limit itself is enough: 16384 passes and 16383, one less, does not.
  EXPECT_TRUE(DeviceReadEngine::roomFor("other", 16384));
}

TEST(DeviceReadEngineMachine, TheLargestOfTheVendorToolAndTheDrmDevicesCounts) {
  platform::testing::TempFolder drm;
  const auto card = [&](const std::string& name, const std::string& bytes) {
    fs::create_directories(drm.path() / name / "device");
    std::ofstream(drm.path() / name / "device" / "mem_info_vram_total") << bytes;
  };
  {
    testing::FakePrograms programs;
    EXPECT_EQ(DeviceReadEngine::gpuMb(drm.path()), std::nullopt);
    // Each output line is read as a number with the spaces around it ignored. The line that is not
    // a number is skipped, and the larger of 8192 and 4096 wins.
    programs.add("ruvido-smi", "printf '8192\\n 4096 \\nnot a number\\n'");
    EXPECT_EQ(DeviceReadEngine::gpuMb(drm.path()), 8192);
    card("card0", "25769803776\n");  // 24,576 MiB
    // Unreadable contents, and a device folder without the memory file as made below, are passed
    // over without spoiling the result of card0.
    card("card1", "junk");
    fs::create_directories(drm.path() / "renderD128");
    EXPECT_EQ(DeviceReadEngine::gpuMb(drm.path()), 24576);
    programs.add("ruvido-smi", "printf '99999\\n'; exit 3");  // a failing tool is not believed
    EXPECT_EQ(DeviceReadEngine::gpuMb(drm.path()), 24576);
  }
  EXPECT_EQ(DeviceReadEngine::gpuMb(drm.path() / "missing"), std::nullopt);
}

// Without a library folder no pack can run, so only the ElevenLabs and system rows are usable and
// they come first. The pack rows stay in the list with a reason, and carry no speed warning
// because they could not read anyway.
TEST_F(VoiceStudioTest, TheCatalogueListsRunnableRowsFirst) {
  auto plain = studio(std::nullopt, false);
  auto rows = speechEngines(*plain, std::nullopt);
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"elevenlabs", "system", "voxcpm", "qwen-design", "qwen", "qwen-light",
                                           "qwen-design-q4", "qwen-q4", "qwen-light-q4", "ming", "zezuz"}));
  for (const auto& row : rows) {
    if (row.pack) {
      EXPECT_EQ(row.state, EngineState::cantRun);
      EXPECT_EQ(row.cant,
                row.pack == VoicePack::zezuz ? "not available on this device yet" : VoiceStudio::talkerMissing);
      EXPECT_FALSE(row.caution);
    }
  }
  EXPECT_EQ(rows[0].subtitle(false), "ElevenLabs \u00B7 your own key");
  EXPECT_EQ(rows[1].subtitle(true), "this device\u2019s own \u00B7 built in \u00B7 in use");
}

TEST_F(VoiceStudioTest, ASlowMachineWarnsOnTheTalkerRowsAndInstalledPacksCountTheirFiles) {
  installZezuz();
  auto slow = studio(2.0);
  auto rows =
      speechEngines(*slow,
                    std::vector<DictationModelState>{{{"small", "Moonshine Small", 123'000'000}, false, {}, {}},
                                                     {{"tiny", "Moonshine Tiny", 45'000'000}, true, 50'000'000, {}}},
                    true);
  const auto row = [&](const std::string& id) {
    return *std::find_if(rows.begin(), rows.end(), [&](const EngineInfo& r) { return r.id == id; });
  };
  EXPECT_EQ(row("qwen").caution, "too slow to read live on this device: renders in the background");
  // The design pack makes voices and does not read live, so the slow factor gives it no warning.
  EXPECT_FALSE(row("qwen-design").caution);
  EXPECT_EQ(row("zezuz").state, EngineState::installed);
  EXPECT_EQ(row("zezuz").onDisk, files.installedBytes(VoicePack::zezuz));
  // Comes from the true passed as the last argument, which says that a key exists.
  EXPECT_EQ(row("elevenlabs").state, EngineState::keyAdded);
  EXPECT_EQ(row("moonshine-tiny").label, "Light \u00B7 fastest");
  EXPECT_EQ(row("moonshine-small").state, EngineState::canDownload);
  EXPECT_EQ(rows[rows.size() - 2].id, "moonshine-small");  // dictation rows come last, in model order
  EXPECT_EQ(rows.back().id, "moonshine-tiny");
  // Too slow, and Zezuz is on offer but already installed: nothing to suggest.
  EXPECT_FALSE(betterReadEngine(rows, "system", *slow));
}

// The library folder is there, but one of the talker's libraries is not:
// packs on disk neither read nor show as in use, none is offered for
// download, and each says why.
TEST_F(VoiceStudioTest, WithoutTheTalkerLibrariesNoTalkerPackIsOfferedChosenOrHeard) {
  for (const char* missing : {"libqwen.so", "libggml.so"}) {
    SCOPED_TRACE(missing);
    // Only one library is missing in each round. It is put back at the end of the loop body, so
    // the second round tests the other one alone.
    fs::remove(lib / missing);
    installTalker(VoicePack::light);
    installTalker(VoicePack::design);
    // The factor of 1.0 would fit, so speed cannot be the reason that nothing reads.
    auto here = studio(1.0);
    EXPECT_FALSE(here->talkerAvailable());
    EXPECT_FALSE(here->speakPack());
    EXPECT_FALSE(here->designPack());
    EXPECT_EQ(here->engine(), nullptr);
    DeviceReadEngine choice(*prefs, *here);
    await(choice.choose("qwen-light"));
    EXPECT_EQ(choice.heardChoice(), std::nullopt);
    EXPECT_EQ(choice.inUse(), "system");  // what is heard, not what was once chosen
    const auto rows = speechEngines(*here, std::nullopt);
    for (const auto& row : rows) {
      if (!row.pack || *row.pack == VoicePack::zezuz) continue;
      SCOPED_TRACE(row.id);
      EXPECT_EQ(row.state, EngineState::cantRun);
      EXPECT_EQ(row.cant, VoiceStudio::talkerMissing);
      EXPECT_THAT(row.subtitle(false), ::testing::HasSubstr("libqwen.so"));
    }
    const auto light =
        std::find_if(rows.begin(), rows.end(), [](const EngineInfo& row) { return row.id == "qwen-light"; });
    ASSERT_NE(light, rows.end());
    EXPECT_EQ(light->onDisk, files.installedBytes(VoicePack::light));  // still there to remove
    EXPECT_FALSE(betterReadEngine(rows, "system", *here));
    std::ofstream(lib / missing).close();
    // The store outlives the round, so the choice is removed to let the next one start without it.
    await(choice.choose(std::nullopt));
  }
}

// A pack's row keeps one figure, the download's, however much of it is here
// already (it once went from the whole size to what was left, then to 0 MB
// with the files of a stopped download still on disk); those files are said
// apart, and counted in what the downloads take.
TEST_F(VoiceStudioTest, APackRowShowsTheDownloadsSizeAndWhatIsHereApart) {
  // Builds a new studio for each question and returns a copy of the row, so a row taken earlier
  // can still be compared after more files are installed.
  const auto rowOf = [&](const std::string& id) {
    auto here = studio(1.0);
    const auto rows = speechEngines(*here, std::nullopt);
    return *std::find_if(rows.begin(), rows.end(), [&](const EngineInfo& row) { return row.id == id; });
  };
  const std::int64_t zezuzDownload = files.backbone.size + files.speakerEncoder.size + files.fullDecoder.size;
  EXPECT_EQ(rowOf("zezuz").downloadBytes, zezuzDownload);
  EXPECT_EQ(rowOf("zezuz").unfinishedOnDisk, std::nullopt);
  // Two of the three downloaded files without speakerEncoder look like a download that stopped.
  // Their bytes count as used space, but not as an installed pack.
  install(files.backbone);
  install(files.fullDecoder);
  const EngineInfo stopped = rowOf("zezuz");
  EXPECT_EQ(stopped.state, EngineState::canDownload);
  EXPECT_EQ(stopped.downloadBytes, zezuzDownload);
  EXPECT_EQ(stopped.unfinishedOnDisk, files.backbone.size + files.fullDecoder.size);
  EXPECT_EQ(stopped.onDisk, std::nullopt) << "not installed";
  EXPECT_EQ(downloadedBytes({stopped}), files.backbone.size + files.fullDecoder.size);
  EXPECT_EQ(downloadsSummary({stopped}), "Nothing downloaded") << "nothing is installed";
  installZezuz();
  EXPECT_EQ(rowOf("zezuz").downloadBytes, zezuzDownload);
  EXPECT_EQ(rowOf("zezuz").unfinishedOnDisk, std::nullopt);
  // The row gives the model's size alone. Installing natural below brings the shared codec to
  // disk, and the figure is the same before and after.
  EXPECT_EQ(rowOf("qwen-light-q4").downloadBytes, files.models.at(VoicePack::light4).size);
  installTalker(VoicePack::natural);
  EXPECT_EQ(rowOf("qwen-light-q4").downloadBytes, files.models.at(VoicePack::light4).size);
}

TEST(EngineCatalogue, SizesAndTheDownloadsSummary) {
  // Sizes are decimal, and GB starts at exactly 1,000,000,000 bytes. One byte less is still shown
  // in MB and rounds up to 1000 MB; 500,000 bytes round up to 1 MB.
  const std::vector<std::pair<std::int64_t, std::string>> sizes{{2'079'448'256, "2.1 GB"}, {1'000'000'000, "1.0 GB"},
                                                                {999'999'999, "1000 MB"},  {920'055'680, "920 MB"},
                                                                {500'000, "1 MB"},         {0, "0 MB"}};
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(engineSize(bytes), text) << bytes;
  EngineInfo light;
  light.id = "qwen-light-q4";
  light.pack = VoicePack::light4;
  light.onDisk = 628'905'056;
  EngineInfo notInstalled;
  notInstalled.id = "qwen";
  EXPECT_EQ(downloadsSummary({notInstalled}), "Nothing downloaded");
  // The row itself holds about 629 MB. The summary adds the codec that the talker packs share,
  // about 291 MB, which gives 920 MB.
  EXPECT_EQ(downloadsSummary({light, notInstalled}), "1 installed \u00B7 920 MB");
  EngineInfo zezuz;
  zezuz.id = "zezuz";
  zezuz.pack = VoicePack::zezuz;
  zezuz.onDisk = 945'161'536;
  EXPECT_EQ(downloadedBytes({zezuz}), 945'161'536);  // no shared codec without a talker pack
  EngineInfo row;
  row.model = "Qwen3-TTS 1.7B";
  row.state = EngineState::canDownload;
  row.downloadBytes = 2'079'448'256;
  row.caution = "too slow to read live on this device: renders in the background";
  EXPECT_EQ(row.subtitle(false),
            "Qwen3-TTS 1.7B \u00B7 2.1 GB \u00B7 too slow to read live on this device: renders in the background");
  row.state = EngineState::installed;
  row.caution.reset();
  EXPECT_EQ(row.subtitle(false), "Qwen3-TTS 1.7B \u00B7 2.1 GB \u00B7 installed");
  row.state = EngineState::canDownload;
  row.unfinishedOnDisk = 707'000'000;
  EXPECT_EQ(row.subtitle(false), "Qwen3-TTS 1.7B \u00B7 2.1 GB \u00B7 707 MB of it already on this computer");
}

}  // namespace
}  // namespace tavro::audio
