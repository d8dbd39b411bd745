/*
 * Runs the voices cubit against a rig with pack files in a folder, a model hub that can hold, cut
 * short or refuse a download, and an output that notes what is played. A test starts an action on
 * rig.voices and either finishes its task or waits for a point midway, then reads the state. Packs
 * count by the files actually on disk, and talker packs share one codec file, which shapes the
 * tests of installing, downloading and deleting. The rest covers playing, the ElevenLabs key and
 * the shelf.
 */
#include "../speech_rig.hpp"

#include <tavro_platform/testing/self_signed_server.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using audio::VoicePack;
using platform::testing::waitUntil;
using ::testing::ElementsAre;
using testing::SpeechRig;
using ::testing::StartsWith;

using testing::finish;
using testing::kLimit;

// A tenth of a second of sound: 2400 samples at 24000 a second.
voices::VoiceAudio clip() { return voices::VoiceAudio(std::vector<float>(2400, 0.2f), 24000); }

class VoicesCubitTest : public ::testing::Test {
 protected:
  // Returns a copy, which stays as it was after this load. The state function below asks the cubit
  // again at each call, which the waits for a change rely on.
  VoicesState load() {
    finish(rig.voices->load());
    return rig.voices->state();
  }
  audio::SavedVoice onShelf(const std::string& name) {
    return finish(rig.libraries.shelf().save(name, "calm", "Hello there.", 4, clip(), std::nullopt));
  }
  const VoicesState& state() { return rig.voices->state(); }

  SpeechRig rig;
};

TEST_F(VoicesCubitTest, InstalledListsOnlyPacksWhoseFilesHaveTheirExactSizes) {
  struct Case {
    const char* name;
    std::function<void(SpeechRig&)> files;
    std::set<VoicePack> installed;
    bool speakReady;
  };
  const std::vector<Case> cases = {
      {"nothing", [](SpeechRig&) {}, {}, false},
      {"a talker pack with the shared codec",
       [](SpeechRig& r) { r.installTalker(VoicePack::natural); },
       {VoicePack::natural},
       false},
      {"a complete model but the codec one byte short",
       [](SpeechRig& r) {
         r.writePackFile(r.files.models.at(VoicePack::natural));
         // The model is whole, but a talker pack needs the codec too, so one missing byte there
         // takes the pack off the list.
         r.writePackFile(r.files.codec, r.files.codec.size - 1);
       },
       {},
       false},
      {"a model one byte over its size",
       [](SpeechRig& r) {
         r.writePackFile(r.files.codec);
         // Too long is as wrong as too short: the size must match exactly, not just be reached.
         r.writePackFile(r.files.models.at(VoicePack::light), r.files.models.at(VoicePack::light).size + 1);
       },
       {},
       false},
      {"the three Zezuz files",
       [](SpeechRig& r) {
         // Zezuz stands on its own three files and needs no codec.
         for (const auto& file : {r.files.backbone, r.files.speakerEncoder, r.files.decoder8}) r.writePackFile(file);
       },
       {VoicePack::zezuz},
       false},
      {"Zezuz without its 8-bit decoder",
       [](SpeechRig& r) {
         for (const auto& file : {r.files.backbone, r.files.speakerEncoder}) r.writePackFile(file);
       },
       {},
       false},
      {"two talker packs on one codec",
       [](SpeechRig& r) {
         r.installTalker(VoicePack::light);
         // Only the model is written, because installing the light pack has already brought the
         // codec that both use.
         r.writePackFile(r.files.models.at(VoicePack::design4));
       },
       {VoicePack::light, VoicePack::design4},
       false},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.name);
    // The cases share one rig, so the files of the case before must go, or its packs would still
    // count as installed.
    std::filesystem::remove_all(rig.packs.dir());
    item.files(rig);
    const VoicesState loaded = load();
    EXPECT_EQ(loaded.installed, item.installed);
    EXPECT_TRUE(loaded.available);
    // Without the talker engine in this build nothing reads or designs.
    EXPECT_EQ(loaded.speakReady, item.speakReady);
    EXPECT_FALSE(loaded.designReady);
  }
}

TEST_F(VoicesCubitTest, NameOfGivesBuiltInAndSavedNames) {
  const audio::SavedVoice warm = onShelf("Warm");
  load();
  // Covers no id at all, both built-in voices, a voice from the shelf, and an id that belongs to
  // nobody, which gives no name and no error.
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
      {std::nullopt, std::nullopt},      {"builtin:f2", "Vuzirivovu female"},
      {"builtin:m2", "Vuzirivovu male"}, {warm.id, "Warm"},
      {"zzzzzzzzzz", std::nullopt},
  };
  for (const auto& [id, name] : cases) {
    EXPECT_EQ(rig.voices->nameOf(id), name) << id.value_or("(none)");
  }
  // Through the holder interface the screens use.
  VoicesHolder& holder = *rig.voices;
  EXPECT_EQ(holder.nameOf(warm.id), "Warm");
}

TEST_F(VoicesCubitTest, OnePackDownloadRunsAtATimeAndCancellingShowsNoError) {
  rig.hub.serve(rig.files.models.at(VoicePack::natural).name, rig.files.models.at(VoicePack::natural).size,
                audio::testing::FakeModelHub::Mode::held);
  // The task is kept and not finished here, since the held download would not end by itself.
  auto first = rig.voices->download(VoicePack::natural);
  // Half the model arrives after the whole codec, then the hub holds on.
  const double codecShare = 500.0 / (500.0 + 1001.0);
  ASSERT_TRUE(waitUntil([&] { return state().progress > codecShare; }, kLimit));
  EXPECT_EQ(state().downloading, VoicePack::natural);
  EXPECT_LT(state().progress, 1.0);

  // A reload meanwhile keeps the running download's fields.
  const double reached = state().progress;
  finish(rig.voices->load());
  EXPECT_EQ(state().downloading, VoicePack::natural);
  // Not an exact match, as more bytes may be counted during the reload; it must only not fall
  // back.
  EXPECT_GE(state().progress, reached);

  // A second download neither starts nor takes over.
  finish(rig.voices->download(VoicePack::light));
  EXPECT_EQ(state().downloading, VoicePack::natural);
  EXPECT_EQ(rig.hub.requests(rig.files.models.at(VoicePack::light).name), 0);

  rig.voices->cancelDownload();
  // Cancelling lets the first download's task end, and only after that are its fields sure to be
  // cleared.
  finish(std::move(first));
  EXPECT_EQ(state().downloading, std::nullopt);
  EXPECT_EQ(state().error, std::nullopt);
  EXPECT_EQ(state().installed.count(VoicePack::natural), 0u);
  // The codec had arrived whole before the model was held up.
  EXPECT_TRUE(rig.packs.has(rig.files.codec));
}

TEST_F(VoicesCubitTest, AWholeDownloadInstallsThePackWithFullProgress) {
  std::vector<double> progress;
  auto listening = rig.voices->stream().listen([&](const VoicesState& s) { progress.push_back(s.progress); });
  finish(rig.voices->download(VoicePack::light));
  EXPECT_EQ(state().installed, std::set<VoicePack>{VoicePack::light});
  EXPECT_EQ(state().downloading, std::nullopt);
  EXPECT_DOUBLE_EQ(state().progress, 1.0);
  EXPECT_EQ(state().error, std::nullopt);
  ASSERT_FALSE(progress.empty());
  // Progress counts across both files of the pack, so it must not drop back when the second file
  // starts.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(VoicesCubitTest, WithoutTheTalkerLibraryATalkerPackIsNotFetchedAndTheAuthorIsToldWhy) {
  // The library is looked for before anything is fetched. That is why neither the model nor the
  // codec may have been requested below, however small the codec is.
  std::filesystem::remove(rig.lib / "libqwen.so");
  finish(rig.voices->download(VoicePack::light));
  EXPECT_THAT(state().error.value_or(""), ::testing::HasSubstr("libqwen.so"));
  EXPECT_EQ(state().downloading, std::nullopt);
  EXPECT_EQ(rig.hub.requests(rig.files.models.at(VoicePack::light).name), 0);
  EXPECT_EQ(rig.hub.requests(rig.files.codec.name), 0);
  EXPECT_FALSE(rig.packs.has(rig.files.codec));
}

TEST_F(VoicesCubitTest, AFailedDownloadSaysWhyAndTheNextStartClearsIt) {
  rig.hub.serve(rig.files.models.at(VoicePack::natural).name, 10, audio::testing::FakeModelHub::Mode::missing);
  finish(rig.voices->download(VoicePack::natural));
  EXPECT_EQ(state().error, "The download failed. Check your connection and try again. (HTTP 404)");
  EXPECT_EQ(state().downloading, std::nullopt);

  // Serving the same name again replaces the missing file, so the second try can succeed.
  rig.hub.serve(rig.files.models.at(VoicePack::natural).name, rig.files.models.at(VoicePack::natural).size);
  auto again = rig.voices->download(VoicePack::natural);
  // Checked between the start and the end of the download: the old error has to go when the new
  // try begins, not when it succeeds.
  EXPECT_EQ(state().error, std::nullopt);
  finish(std::move(again));
  EXPECT_EQ(state().installed.count(VoicePack::natural), 1u);
}

// A download sent on to a server whose certificate is for another name
// says so first, not as a connection to check.
TEST_F(VoicesCubitTest, AServerWithAnotherNamesCertificateIsSaidSoFirst) {
  platform::testing::SelfSignedServer elsewhere("DNS:cdn.example.org");
  ASSERT_TRUE(elsewhere.isValid()) << "the test server could not load its certificate";
  // The hub answers the request for the model by sending the client on to the second server, so
  // the first connection works and the second is the one to fail.
  rig.hub.sendOn(elsewhere.url(""));
  rig.hub.serve(rig.files.models.at(VoicePack::natural).name, rig.files.models.at(VoicePack::natural).size,
                audio::testing::FakeModelHub::Mode::elsewhere);
  finish(rig.voices->download(VoicePack::natural));
  EXPECT_EQ(state().error,
            "The server could not prove it is 127.0.0.1: its certificate is for another name, or no authority Tavro "
            "trusts vouches for it. Nothing was sent to it.");
  // The certificate is checked while the connection is being set up, before any request goes out,
  // so this count backs the last sentence of the message.
  EXPECT_EQ(elsewhere.requestsServed(), 0);
}

// A file cut short, by a server that stops or breaks off mid-file, is told
// by its sizes, as a dictation model's is, not as a connection to check.
TEST_F(VoicesCubitTest, ADownloadCutShortSaysHowMuchCameOfTheFile) {
  const std::string& name = rig.files.models.at(VoicePack::natural).name;
  const std::int64_t size = rig.files.models.at(VoicePack::natural).size;
  for (const auto mode : {audio::testing::FakeModelHub::Mode::short_, audio::testing::FakeModelHub::Mode::brokenOff}) {
    rig.hub.serve(name, size, mode);
    finish(rig.voices->download(VoicePack::natural));
    // For the model of 1001 bytes, short_ delivers 998 and brokenOff 500, as whole-number division
    // drops the half.
    const std::int64_t got = mode == audio::testing::FakeModelHub::Mode::short_ ? size - 3 : size / 2;
    // Both modes must lead to the same sentence, with the true count of bytes in it, although the
    // transfer ends in different ways.
    EXPECT_EQ(state().error, "The download ended early: " + name + " came to " + std::to_string(got) +
                                 " bytes, shorter than the " + std::to_string(size) +
                                 " bytes the voice pack list gives. Try again.");
  }
}

TEST_F(VoicesCubitTest, DeletingAPackRemovesItsFilesAndReloads) {
  rig.installTalker(VoicePack::natural);
  rig.installTalker(VoicePack::light);
  load();
  // Removes the natural model but not the codec. If the codec went too, the light pack would no
  // longer be complete and would be missing from the next line's set.
  finish(rig.voices->deletePack(VoicePack::natural));
  EXPECT_EQ(state().installed, std::set<VoicePack>{VoicePack::light});
  EXPECT_TRUE(rig.packs.has(rig.files.codec));  // still shared by the light pack
}

TEST_F(VoicesCubitTest, PlayingASecondVoiceStopsTheFirstAndKeepsItsOwnMark) {
  const audio::SavedVoice a = onShelf("Alma");
  const audio::SavedVoice b = onShelf("Bea");
  auto playingA = rig.voices->play(a);
  // Waits until the first voice has reached the output, so that the second one really interrupts
  // it.
  ASSERT_TRUE(waitUntil([&] { return rig.out.played.size() == 1; }, kLimit));
  EXPECT_EQ(state().busyVoice, a.id);

  auto playingB = rig.voices->play(b);
  // The first task ends when the mark already belongs to the second voice. It may clear the mark
  // only if it is still its own, or the voice now playing would look idle.
  finish(std::move(playingA));
  ASSERT_TRUE(waitUntil([&] { return rig.out.played.size() == 2; }, kLimit));
  EXPECT_EQ(state().busyVoice, b.id);  // A's end leaves B's mark alone

  // A stop by the user ends the second task as well, and it must not show up as an error.
  finish(rig.voices->stop());
  finish(std::move(playingB));
  EXPECT_EQ(state().busyVoice, std::nullopt);
  EXPECT_EQ(state().error, std::nullopt);
}

TEST_F(VoicesCubitTest, AMissingClipSaysItCouldNotBePlayed) {
  const audio::SavedVoice gone = onShelf("Gone");
  // Only the sound file is removed; the voice is still known, so the failure comes when the clip
  // is opened for playing.
  std::filesystem::remove(rig.libraries.shelf().clipFile(gone.id));
  finish(rig.voices->play(gone));
  ASSERT_TRUE(state().error);
  EXPECT_THAT(*state().error, StartsWith("That voice\u2019s recording couldn\u2019t be played. ("));
  // The mark must be cleared after a failure too, or the voice would look busy for good.
  EXPECT_EQ(state().busyVoice, std::nullopt);
}

TEST_F(VoicesCubitTest, TheElevenLabsKeyGoesToTheSecretStoreTrimmedAndABlankKeyRemovesIt) {
  struct Step {
    std::optional<std::string> key;
    std::optional<std::string> stored;
    bool flag;
  };
  // The steps build on each other: both ways of removing, a blank key and none at all, follow a
  // step that stored one, so there is a key to remove. The second step replaces a key that is
  // already there.
  const std::vector<Step> steps = {
      {"  sk-first  ", "sk-first", true}, {"sk-second", "sk-second", true},    {"   ", std::nullopt, false},
      {"sk-third", "sk-third", true},     {std::nullopt, std::nullopt, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key.value_or("(none)"));
    EXPECT_EQ(finish(rig.voices->setElevenLabsKey(step.key)), std::nullopt);
    EXPECT_EQ(rig.storedSecret("elevenlabs"), step.stored);
    EXPECT_EQ(state().elevenLabs, step.flag);
  }
  // Never in the preferences file.
  std::ifstream preferences(rig.folder.path() / "preferences.json");
  const std::string text((std::istreambuf_iterator<char>(preferences)), {});
  // All the keys above begin with the same three characters, so one search covers every one of
  // them.
  EXPECT_EQ(text.find("sk-"), std::string::npos);
}

TEST_F(VoicesCubitTest, ShelfVoicesAreRenamedTrimmedAndRemoved) {
  const audio::SavedVoice a = onShelf("Alma");
  onShelf("bea");
  // Spaces and the line break at the ends are dropped before the name is stored.
  finish(rig.voices->rename(a, "  Zelda \n"));
  std::vector<std::string> names;
  for (const auto& voice : state().shelf) names.push_back(voice.name);
  // The shelf is sorted without regard to case; by plain character codes "Zelda" would come before
  // "bea". The rename also moves the voice, since Alma stood before bea.
  EXPECT_THAT(names, ElementsAre("bea", "Zelda"));
  // The last one in this order is Zelda, so bea must be the one left.
  finish(rig.voices->remove(state().shelf.back()));
  ASSERT_EQ(state().shelf.size(), 1u);
  EXPECT_EQ(state().shelf.front().name, "bea");
  EXPECT_EQ(state().voices, state().shelf);  // no project open, no app voice
}

}  // namespace
}  // namespace tavro::bloc
