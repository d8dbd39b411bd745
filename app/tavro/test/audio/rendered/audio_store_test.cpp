/*
 * Drives the store of spoken takes against a real temporary folder, with a fake clock in place of
 * real time. Tests go through the store's awaited calls, then look past it at the audio folder and
 * at index.json, so they pin the format on disk as well as the answers. A take is a file named by
 * key and seed, while the store's calls name it by its position in the key's list, which shifts
 * when an older take is evicted. Several tests write index.json by hand to see what the store
 * accepts, skips or refuses.
 */
#include <tavro/audio/rendered/audio_store.hpp>

#include "../audio_test_support.hpp"
#include "sound_tools.hpp"

#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_testing/required_tool.hpp>

#include <nlohmann/json.hpp>

#include <fstream>

namespace tavro::audio {
namespace {

using testing::await;
using testing::readText;
using testing::writeText;
namespace fs = std::filesystem;

// Keys are twenty lowercase hex digits, the only shape that take file names accept, as the last
// test shows.
const std::string kKey = "0123456789abcdef0123";
const std::string kOther = "fedcba9876543210fedc";

class AudioStoreTest : public ::testing::Test {
 protected:
  platform::testing::TempFolder project;
  platform::testing::FakeClock clock;
  std::unique_ptr<AudioStore> store = std::make_unique<AudioStore>(project.path(), voices::LibraryFolder{}, clock);

  fs::path audio() const { return project.path() / "audio"; }
  nlohmann::json index() const { return nlohmann::json::parse(readText(audio() / "index.json")); }
  // A store over the same folder that reads the index afresh.
  void reopen() { store = std::make_unique<AudioStore>(project.path(), voices::LibraryFolder{}, clock); }
  // The seed ends up in the file name, so seed 5 under kKey gives kKey-5.opus. The result is the
  // new take's position in the list, not its seed.
  int addTake(const std::string& key, long long seed, bool choose = true) {
    return await(store->add(key, testing::audioOf(2400, 0.1f), seed, choose));
  }
};

TEST_F(AudioStoreTest, TheThirteenthTakeEvictsTheOldestUnlessItPlays) {
  for (long long seed = 0; seed < 12; ++seed) EXPECT_EQ(addTake(kKey, seed), seed);
  // Twelve takes are kept for a key. Seed 12 pushes out seed 0, seeds 1 to 11 move down to
  // positions 0 to 10, and the new take lands at 11, not 12.
  EXPECT_EQ(addTake(kKey, 12), 11);
  EXPECT_FALSE(fs::exists(audio() / (kKey + "-0.opus")));
  EXPECT_TRUE(fs::exists(audio() / (kKey + "-1.opus")));
  // takesOf gives the number of takes and the position of the one that plays.
  EXPECT_EQ(await(store->takesOf(kKey)), (std::pair{12, 11}));

  // With the oldest chosen, the second oldest goes and the choice stays on the same take.
  await(store->choose(kKey, 0));
  // The list is now seeds 1 to 12 and seed 1 plays, so seed 2 is evicted instead. That leaves 1,
  // 3, 4 and so on up to 13, with the new take at 11 and the choice still at 0.
  EXPECT_EQ(addTake(kKey, 13, false), 11);
  EXPECT_TRUE(fs::exists(audio() / (kKey + "-1.opus")));
  EXPECT_FALSE(fs::exists(audio() / (kKey + "-2.opus")));
  EXPECT_EQ(await(store->takesOf(kKey)), (std::pair{12, 0}));
  const auto takes = index()["segments"][kKey]["takes"];
  ASSERT_EQ(takes.size(), 12u);
  EXPECT_EQ(takes[0]["file"], kKey + "-1.opus");
  EXPECT_EQ(takes[1]["file"], kKey + "-3.opus");
}

TEST_F(AudioStoreTest, ChoosingKeepsOrMovesThePlayingTake) {
  addTake(kKey, 5);
  addTake(kKey, 6, false);
  EXPECT_EQ(await(store->takesOf(kKey)), (std::pair{2, 0}));
  addTake(kOther, 7, false);  // the only take plays anyway
  EXPECT_EQ(await(store->takesOf(kOther)), (std::pair{1, 0}));

  const std::string before = readText(audio() / "index.json");
  // The clock moves so that a save with a fresh time would show up as a changed file. Positions -1
  // and 2 lie just outside the two takes, and with the unknown key they must leave the index byte
  // for byte as it was.
  clock.advance(std::chrono::seconds(5));
  await(store->choose(kKey, -1));
  await(store->choose(kKey, 2));
  await(store->choose("nosuchkey00000000000", 0));
  EXPECT_EQ(readText(audio() / "index.json"), before);
  await(store->choose(kKey, 1));
  EXPECT_EQ(index()["segments"][kKey]["chosen"], 1);

  EXPECT_EQ(await(store->takesOf("0000000000aaaaaaaaaa")), (std::pair{0, 0}));
  EXPECT_EQ(await(store->rendered({kOther, "0000000000aaaaaaaaaa"})), (std::set<std::string>{kOther}));
  EXPECT_TRUE(await(store->has(kKey)));
}

TEST_F(AudioStoreTest, TakesDecodeBackAndAMissingFileReadsAsNone) {
  const auto tone = voices::testing::sine(24000, 440, 12000, 0.3);
  await(store->add(kKey, voices::VoiceAudio(tone, 24000), 9));
  const auto played = await(store->audio(kKey));
  ASSERT_TRUE(played);
  EXPECT_EQ(played->sampleRate(), 24000);
  // Opus adds a lead-in delay, so an equal count shows that it and any padding are dropped on the
  // way back.
  EXPECT_EQ(played->samples().size(), tone.size());
  EXPECT_TRUE(await(store->takeAudio(kKey, 0)));
  EXPECT_FALSE(await(store->takeAudio(kKey, 1)));
  // has answers from the index and audio needs the file itself, so once the file is gone the two
  // disagree. Callers must be ready for no audio from a key that the store has.
  fs::remove(audio() / (kKey + "-9.opus"));
  EXPECT_FALSE(await(store->audio(kKey)));
  EXPECT_TRUE(await(store->has(kKey)));
}

TEST_F(AudioStoreTest, TheIndexIsCompactJsonThatReadsBack) {
  TAVRO_REQUIRE_TOOL(voices::testing::run("python3 --version").status == 0, "python3, to check the index");
  addTake(kKey, 1);
  addTake(kOther, 2);
  const std::string text = readText(audio() / "index.json");
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // Searching backwards from position 0 can only match at the very start, which makes this a
  // prefix check. It also fixes the order of the fields.
  EXPECT_EQ(text.rfind("{\"version\":1,\"segments\":{\"" + kKey + "\":{\"takes\":[{\"file\":", 0), 0u) << text;
  const auto checked =
      voices::testing::run("python3 -m json.tool " + voices::testing::quoted((audio() / "index.json").string()));
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_FALSE(fs::exists(audio() / "index.json.tmp"));

  // The new store has no memory of the old one, so both answers below must come from disk.
  reopen();
  EXPECT_EQ(await(store->takesOf(kOther)), (std::pair{1, 0}));
  EXPECT_TRUE(await(store->audio(kKey)));
}

TEST_F(AudioStoreTest, ClearDeletesOnlyTakeFilesInTheAudioFolder) {
  addTake(kKey, 1);
  const fs::path outside = project.path() / "x";
  writeText(outside, "keep me");
  writeText(audio() / "notes.opus", "keep me too");
  auto json = index();
  // Two entries that are well-formed JSON but whose file names are not a key and a seed. The store
  // must neither count them as takes nor delete what they name.
  json["segments"]["aaaaaaaaaaaaaaaaaaaa"] = {
      {"takes",
       {{{"file", "../../x"}, {"seed", 0}, {"at", "2026-01-01T00:00:00.000Z"}},
        {{"file", "notes.opus"}, {"seed", 0}, {"at", "2026-01-01T00:00:00.000Z"}}}}};
  writeText(audio() / "index.json", json.dump());
  reopen();
  EXPECT_FALSE(await(store->has("aaaaaaaaaaaaaaaaaaaa")));  // neither name is a take
  // Only the take with seed 1 counts. The segment with the two odd names leaves the index as well,
  // as the empty index below shows.
  EXPECT_EQ(await(store->clear()), 1);
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(audio() / "notes.opus"));
  EXPECT_FALSE(fs::exists(audio() / (kKey + "-1.opus")));
  EXPECT_EQ(index(), nlohmann::json::parse(R"({"version":1,"segments":{}})"));
  EXPECT_EQ(await(store->clear()), 0);
}

TEST_F(AudioStoreTest, ADamagedIndexKeepsWhatWasReadAndACopyOfTheWhole) {
  // The first key is sound, the second has a time that cannot be read, and the third is sound but
  // comes after the damage.
  const std::string damaged =
      R"({"version":1,"segments":{)"
      R"("0123456789abcdef0123":{"takes":[{"file":"0123456789abcdef0123-1.opus","seed":1,"at":"2026-01-01T00:00:00.000Z"},)"
      R"({"file":"0123456789abcdef0123-2.opus","seed":2,"at":"2026-01-01T00:00:01.000Z"}]},)"
      R"("fedcba9876543210fedc":{"takes":[{"file":"fedcba9876543210fedc-3.opus","seed":3,"at":"yesterday"}],"chosen":0},)"
      R"("bbbbbbbbbbbbbbbbbbbb":{"takes":[{"file":"bbbbbbbbbbbbbbbbbbbb-4.opus","seed":4,"at":"2026-01-01T00:00:00.000Z"}]}}})";
  // The fixture built its store before this write, so the index has to be read on first use and
  // not in the constructor.
  writeText(audio() / "index.json", damaged);
  // Without "chosen" the newest take plays; reading stops at the bad time.
  EXPECT_EQ(await(store->takesOf(kKey)), (std::pair{2, 1}));
  EXPECT_FALSE(await(store->has(kOther)));
  EXPECT_FALSE(await(store->has("bbbbbbbbbbbbbbbbbbbb")));

  // Saving replaces the index with only the entries that were read, which would lose the rest for
  // good. The damaged text is therefore kept beside it first, and the new index holds the two
  // takes read plus this one.
  addTake(kKey, 5);
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(audio())) {
    if (entry.path().filename().string().starts_with("index.json.bad-")) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readText(kept[0]), damaged);
  EXPECT_EQ(index()["segments"][kKey]["takes"].size(), 3u);

  // The copy is made once, not at every save.
  clock.advance(std::chrono::seconds(2));
  addTake(kKey, 6);
  std::size_t copies = 0;
  for (const auto& entry : fs::directory_iterator(audio())) {
    copies += entry.path().filename().string().starts_with("index.json.bad-") ? 1 : 0;
  }
  EXPECT_EQ(copies, 1u);
}

TEST_F(AudioStoreTest, AValueOfTheWrongTypeLeavesTheIndexUnreadUntilItIsMended) {
  // This parses as JSON, but the entry has no list of takes. Unlike the damaged text above, it
  // makes the call throw instead of yielding a partial index.
  writeText(audio() / "index.json", R"({"version":1,"segments":{"0123456789abcdef0123":{"chosen":0}}})");
  EXPECT_THROW(await(store->has(kKey)), std::runtime_error);
  // The same store reads the file again after the failure, so a mended index works without
  // reopening. Neither a version, a chosen take nor milliseconds in the time are required.
  writeText(
      audio() / "index.json",
      R"({"segments":{"0123456789abcdef0123":{"takes":[{"file":"0123456789abcdef0123-1.opus","seed":1,"at":"2026-01-01T00:00:00Z"}]}}})");
  EXPECT_TRUE(await(store->has(kKey)));
}

TEST_F(AudioStoreTest, TouchRefreshesOnlyEntriesUnusedForAnHour) {
  addTake(kKey, 1);
  const auto usedAtFirst = index()["segments"][kKey]["used"];
  // 59 minutes is under the hour, so the entry stays as it is. Two more make 61 and the time is
  // renewed. kOther has no entry, and naming it must not make the call fail.
  clock.advance(std::chrono::minutes(59));
  await(store->touch({kKey}));
  EXPECT_EQ(index()["segments"][kKey]["used"], usedAtFirst);
  clock.advance(std::chrono::minutes(2));
  await(store->touch({kKey, kOther}));
  EXPECT_NE(index()["segments"][kKey]["used"], usedAtFirst);
}

TEST(TakeFileNames, OnlyKeyAndSeedNamesAreTakes) {
  for (const char* name : {"0123456789abcdef0123-0.opus", "0123456789abcdef0123-1073741823.opus"}) {
    EXPECT_TRUE(isTakeFileName(name)) << name;
  }
  // In turn: a path, capital hex digits, no seed, a key of nineteen digits, a path after a good
  // name, another extension, a negative seed and an empty name.
  for (const char* name :
       {"../../x", "0123456789ABCDEF0123-1.opus", "0123456789abcdef0123-.opus", "0123456789abcdef012-1.opus",
        "0123456789abcdef0123-1.opus/..", "0123456789abcdef0123-1.wav", "0123456789abcdef0123--1.opus", ""}) {
    EXPECT_FALSE(isTakeFileName(name)) << name;
  }
}

}  // namespace
}  // namespace tavro::audio
