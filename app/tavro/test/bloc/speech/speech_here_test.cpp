/*
 * Checks the picture that speechHere() draws from the rig's state holders: which engines are
 * listed, the state of each, which are chosen or automatic, and what the downloads add up to. A
 * test changes a holder or writes files through the rig, then takes a new picture and compares it
 * with the one before. The last test follows watchSpeech() instead, counting the changes it
 * reports. The dictation and Ming holders exist only once a test asks the rig for them, so they
 * have to be made before the sources are read.
 */
#include "../speech_rig.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using audio::EngineRole;
using audio::EngineState;
using audio::VoicePack;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::SpeechRig;

using testing::finish;
using testing::kLimit;

std::vector<std::string> idsOf(const std::vector<audio::EngineInfo>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.id);
  return ids;
}

class SpeechHereTest : public ::testing::Test {
 protected:
  // Reads the sources anew on each call. A picture is held by value, so tests call this again
  // after a change.
  SpeechHere here() { return speechHere(rig.sources()); }

  SpeechRig rig;
};

TEST_F(SpeechHereTest, WithoutDictationModelsThePictureHasNoDictationRows) {
  const SpeechHere picture = here();
  EXPECT_FALSE(picture.engines.empty());
  for (const auto& row : picture.engines) EXPECT_EQ(row.roles.count(EngineRole::dictation), 0u) << row.id;
  EXPECT_EQ(picture.dictationChosen, std::nullopt);
  EXPECT_EQ(picture.dictationAutomatic, std::nullopt);
}

TEST_F(SpeechHereTest, DictationRowsFollowTheModelsAndTheirChoice) {
  rig.dictationModels();
  // Making the holder is enough for the row to appear; nothing is downloaded yet, so there is no
  // automatic choice either.
  SpeechHere picture = here();
  ASSERT_TRUE(picture.engine("moonshine-small"));
  EXPECT_EQ(picture.engine("moonshine-small")->state, EngineState::canDownload);
  EXPECT_EQ(picture.dictationAutomatic, std::nullopt);

  finish(rig.dictationModels().download("small"));
  finish(rig.dictationModels().chooseEngine("moonshine-small"));
  picture = here();
  EXPECT_EQ(picture.engine("moonshine-small")->state, EngineState::installed);
  // The fake server sends each file at its listed size, so the bytes on disk must equal the
  // model's own total.
  EXPECT_EQ(picture.engine("moonshine-small")->onDisk, testing::smallDictationModel().downloadBytes());
  EXPECT_EQ(picture.dictationChosen, "moonshine-small");
  EXPECT_EQ(picture.dictationAutomatic, "moonshine-small");
  EXPECT_THAT(idsOf(picture.ready(EngineRole::dictation)), ElementsAre("moonshine-small"));
}

TEST_F(SpeechHereTest, TheReadingChoiceIsThePreferenceAndTheAutomaticEngineOtherwise) {
  SpeechHere picture = here();
  EXPECT_EQ(picture.readChosen, std::nullopt);
  EXPECT_EQ(picture.readAutomatic, rig.readEngine->automatic());
  EXPECT_EQ(picture.readAutomatic, "system");  // no own engine and no basic voice here

  rig.installTalker(VoicePack::natural);
  finish(rig.readEngine->choose("qwen"));
  picture = here();
  EXPECT_EQ(picture.readChosen, "qwen");

  // Without a reading-engine record nothing is chosen and the system reads.
  SpeechSources bare{*rig.studio, *rig.voices};
  // The rig's read engine still holds the choice of qwen. The bare sources leave that record out,
  // so the result shows that the choice is read from there and not from the studio.
  picture = speechHere(bare);
  EXPECT_EQ(picture.readChosen, std::nullopt);
  EXPECT_EQ(picture.readAutomatic, "system");
}

TEST_F(SpeechHereTest, EngineOfNoneOrAnUnknownIdIsNone) {
  const SpeechHere picture = here();
  const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
      {std::nullopt, false}, {"nothing-like-it", false}, {"", false}, {"qwen", true}, {"system", true}};
  for (const auto& [id, found] : cases) {
    EXPECT_EQ(picture.engine(id).has_value(), found) << id.value_or("(none)");
    // A missing row must not be dereferenced, and the first case has no id to compare with.
    if (found) {
      EXPECT_EQ(picture.engine(id)->id, *id);
    }
  }
}

TEST_F(SpeechHereTest, ReadyOffersOnlyEnginesThatRunNow) {
  // The Ming library is absent: its row cannot run and is never offered.
  rig.installTalker(VoicePack::light);
  SpeechHere picture = here();
  ASSERT_TRUE(picture.engine("ming"));
  EXPECT_EQ(picture.engine("ming")->state, EngineState::cantRun);
  // The light pack is there, but this build has no talker engine to run it
  // with; its row still counts as installed.
  EXPECT_EQ(picture.engine("qwen-light")->state, EngineState::installed);
  EXPECT_EQ(picture.engine("qwen")->state, EngineState::canDownload);
  // ElementsAre also fixes the order: the installed pack comes before the system voice.
  EXPECT_THAT(idsOf(picture.ready(EngineRole::reads)), ElementsAre("qwen-light", "system"));
  EXPECT_THAT(idsOf(picture.ready(EngineRole::makesVoices)), IsEmpty());  // ElevenLabs needs a key

  finish(rig.voices->setElevenLabsKey("sk-key"));
  picture = here();
  EXPECT_EQ(picture.engine("elevenlabs")->state, EngineState::keyAdded);
  EXPECT_THAT(idsOf(picture.ready(EngineRole::makesVoices)), ElementsAre("elevenlabs"));
  // The key adds a maker of voices and no reader: the reading rows are still only built-in or
  // installed ones.
  for (const auto& row : picture.ready(EngineRole::reads)) {
    EXPECT_TRUE(row.state == EngineState::builtIn || row.state == EngineState::installed) << row.id;
  }
}

TEST_F(SpeechHereTest, DownloadsSumsWhatIsOnDisk) {
  EXPECT_EQ(here().downloads(), "Nothing downloaded");
  rig.installTalker(VoicePack::light);
  // The 1,002-byte model, and the shared codec counted at its published size.
  EXPECT_EQ(here().downloads(), "1 installed \u00B7 291 MB");
}

TEST_F(SpeechHereTest, MegabytesRoundHalvesAwayFromZero) {
  // A megabyte is 1,000,000 bytes here. 499,999 falls just short of a half and gives 0, 500,000 is
  // exactly a half and gives 1, and 1,972,698,752 is about 1972.7 and gives 1973.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0 MB"},         {499'999, "0 MB"},   {500'000, "1 MB"},          {1'319'664, "1 MB"},
      {1'500'000, "2 MB"}, {2'499'999, "2 MB"}, {1'972'698'752, "1973 MB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(megabytes(bytes), text) << bytes;
}

TEST_F(SpeechHereTest, TheWatcherHearsEveryHolderThatChanges) {
  rig.dictationModels();
  // Passing a callback that does nothing replaces the rig's default, which reloads the voices. The
  // count after the Ming download therefore can't come from the voices holder.
  rig.mingInstall([](platform::CancellationToken, MingInstallCubit::Progress) -> platform::Task<void> { co_return; },
                  []() -> platform::Task<void> { co_return; });
  int changes = 0;
  // The callback writes to the local counter by reference. The watchers are declared after it, so
  // they are destroyed first.
  auto watching = watchSpeech(rig.sources(), [&] { ++changes; });
  EXPECT_EQ(watching.size(), 3u);

  finish(rig.voices->setElevenLabsKey("sk-key"));
  // finish() returns when the task ends; running the loop until idle delivers the notices still
  // queued before the count is read.
  platform::testing::runUntilIdle();
  const int afterVoices = changes;
  EXPECT_GE(afterVoices, 1);
  finish(rig.ming->download());
  platform::testing::runUntilIdle();
  const int afterMing = changes;
  EXPECT_GT(afterMing, afterVoices);
  finish(rig.dictationModels().chooseEngine("system-recogniser"));
  platform::testing::runUntilIdle();
  EXPECT_GT(changes, afterMing);

  // Dropping the watchers ends the listening, so the key change that follows must leave the count
  // as it was.
  watching.clear();
  const int ended = changes;
  finish(rig.voices->setElevenLabsKey(std::nullopt));
  platform::testing::runUntilIdle();
  EXPECT_EQ(changes, ended);
}

}  // namespace
}  // namespace tavro::bloc
