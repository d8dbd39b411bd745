#include "../editor_bloc_fixture.hpp"

#include <tavro/bloc/dictation/app_voice_target.hpp>

#include <gmock/gmock.h>

namespace tavro::bloc::testing {
namespace {

using ::testing::ElementsAre;

class SpokenLines final : public services::TtsService {
 public:
  platform::Task<void> speak(std::string text, std::optional<double> rate) override {
    lines.push_back(text + " @" + std::to_string(rate.value_or(0)).substr(0, 3));
    co_return;
  }
  platform::Task<void> stop() override { co_return; }
  platform::Stream<services::TtsProgress> progress() const override { return progress_.stream(); }

  std::vector<std::string> lines;

 private:
  platform::StreamController<services::TtsProgress> progress_;
};

class AppVoiceTargetTest : public EditorBlocTest {
 protected:
  void SetUp() override {
    EditorBlocTest::SetUp();
    openScene(scene);
  }
  const format::BinderNode& node(const std::string& id) { return *session.current()->structure.find(id); }

  data::PlanRepository plan{session};
  data::NamesRepository names{database, session, plan};
  SpokenLines voice;
  int cheatSheets = 0;
  AppVoiceTarget target{AppVoiceTargetLinks{.editor = bloc,
                                            .project = session,
                                            .binder = binder.repository,
                                            .plan = plan,
                                            .names = names,
                                            .tts = [this]() -> services::TtsService& { return voice; },
                                            .readAloudRate = [] { return 1.5; },
                                            .openCheatSheet = [this] { ++cheatSheets; }}};
};

TEST_F(AppVoiceTargetTest, ReadsAloudOnlyTextThatIsNotBlank) {
  await(target.speak("  \n"));
  await(target.speak("The cat sat."));
  EXPECT_THAT(voice.lines, ElementsAre("The cat sat. @1.5"));
}

TEST_F(AppVoiceTargetTest, TheOpsAreTheReadyEditorsAndANovelIsNoScript) {
  EXPECT_EQ(target.ops(), bloc.state().ops);
  EXPECT_FALSE(target.isScript());
  target.openCheatSheet();
  EXPECT_EQ(cheatSheets, 1);
}

TEST_F(AppVoiceTargetTest, SpeakerTagsNeedACharacterAndCharactersCanBeAdded) {
  EXPECT_EQ(await(target.tagSpeaker("Marguerite")), std::nullopt);
  await(target.addCharacter("Marguerite"));
  const std::optional<format::CodexEntry> made = await(plan.findByName("Marguerite"));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->kind, "character");
  EXPECT_EQ(await(target.tagSpeaker("Marguerite")), made->id);
}

TEST_F(AppVoiceTargetTest, NamesAddedByVoiceAreKnown) {
  await(target.addToNames("Quint"));
  const std::vector<std::string> all = await(names.all());
  EXPECT_NE(std::find(all.begin(), all.end(), "Quint"), all.end());
}

TEST_F(AppVoiceTargetTest, SetTitleRenamesTheOpenBinderDocumentTrimmed) {
  await(target.setTitle("   "));
  const std::string before = node(scene).title;
  await(target.setTitle("  The long night "));
  EXPECT_NE(before, "The long night");
  EXPECT_EQ(node(scene).title, "The long night");
}

TEST_F(AppVoiceTargetTest, TheFirstDictatedWordsTitleTheAwaitedDocumentOnce) {
  target.awaitTitleFor(scene);
  target.onTextInserted(" It was a dark and stormy night.");
  ASSERT_TRUE(eventually([&] { return node(scene).title == "It was a dark and"; }));
  target.onTextInserted("Later words");
  platform::testing::runUntilIdle();
  EXPECT_EQ(node(scene).title, "It was a dark and");
  EXPECT_EQ(target.pendingTitleDocId, std::nullopt);
}

TEST_F(AppVoiceTargetTest, TitleWordsLoseTheirClosingPunctuation) {
  target.awaitTitleFor(scene);
  target.onTextInserted("Run!\u2026");
  ASSERT_TRUE(eventually([&] { return node(scene).title == "Run"; }));
}

TEST_F(AppVoiceTargetTest, SynopsisStartsCapitalisedAndGrowsAsSpoken) {
  await(target.appendToSynopsis("she runs"));
  EXPECT_EQ(node(scene).synopsis, "She runs");
  await(binder.repository.update(scene, [](const format::BinderNode& n) {
    format::BinderNode next = n;
    next.synopsis = "The chase.";
    return next;
  }));
  await(target.appendToSynopsis("she runs"));
  EXPECT_EQ(node(scene).synopsis, "The chase. she runs");
}

TEST_F(AppVoiceTargetTest, NotesGainAParagraphEachTime) {
  await(target.appendToNotes("buy milk"));
  await(target.appendToNotes("\u00e9clairs too"));
  const format::DocumentText notes = await(binder.repository.readNotes(scene));
  ASSERT_EQ(notes.paragraphs().size(), 2u);
  EXPECT_EQ(notes.paragraphs()[0].plainText(), u"Buy milk");
  EXPECT_EQ(notes.paragraphs()[1].plainText(), u"\u00c9clairs too");
  EXPECT_NE(notes.paragraphs()[0].id(), notes.paragraphs()[1].id());
}

TEST_F(AppVoiceTargetTest, ANewSceneFollowsTheOpenDocumentAndOpens) {
  await(target.newScene());
  ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::ready && bloc.state().docId != scene; }));
  const std::string created = *bloc.state().docId;
  EXPECT_EQ(session.current()->structure.parentOf(created), session.current()->structure.parentOf(scene));
}

TEST_F(AppVoiceTargetTest, ANewSceneFromTheTrashGoesIntoTheDraftsLastFolder) {
  const std::string other = addScene("s-other", "Other");
  const auto folder =
      await(binder.repository.createFolderWithScene(session.current()->structure.draft().id, "Act two"));
  await(binder.repository.trash({other}));
  openScene(other);
  await(target.newScene());
  ASSERT_TRUE(eventually([&] { return bloc.state().status == EditorStatus::ready && bloc.state().docId != other; }));
  EXPECT_EQ(session.current()->structure.parentOf(*bloc.state().docId), folder.folderId);
}

}  // namespace
}  // namespace tavro::bloc::testing
