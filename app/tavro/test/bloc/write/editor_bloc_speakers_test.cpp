// Speakers in the editor's state holder: guessing them from dialogue tags
// with the codex's characters, the notice the author gets, and new colours
// when the codex changes.
#include "../editor_bloc_fixture.hpp"

#include <tavro/editor/speaker_marks.hpp>

namespace tavro::bloc::testing {
namespace {

constexpr editor::Argb kRed = 0xFFFF0000;
constexpr editor::Argb kBlue = 0xFF0000FF;

format::CodexEntry codexEntry(std::string id, std::string kind, std::string name, std::vector<std::string> aliases = {},
                              std::optional<editor::Argb> color = std::nullopt) {
  return format::CodexEntry{
      std::move(id), std::move(kind), std::move(name), std::move(aliases), false, {}, color, {}, {}, {}};
}

class EditorSpeakersTest : public EditorBlocTest {
 protected:
  void SetUp() override {
    EditorBlocTest::SetUp();
    subscription = bloc.stream().listen([this](const EditorState& s) {
      if (s.notice) notices.push_back({*s.notice, s.unknownSpeakers});
    });
  }

  void openWith(const std::vector<std::u16string>& lines) {
    std::vector<format::Paragraph> paragraphs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      paragraphs.emplace_back("p0000" + std::to_string(i + 1), std::vector<format::Run>{{lines[i]}});
    }
    await(documents.save(scene, format::DocumentText(std::move(paragraphs))));
    const auto revision = bloc.state().docRevision;
    bloc.add(EditorOpenRequested(scene));
    ASSERT_TRUE(
        eventually([&] { return bloc.state().status == EditorStatus::ready && bloc.state().docRevision > revision; }));
  }

  // The speaker marked at the offset of the paragraph, or null.
  editor::SpeakerAttributionPtr speaker(const std::string& paragraphId, int offset) {
    const auto* node = editor().document().textNode(bloc.state().mapping->nodeIdForParagraph(paragraphId));
    return node == nullptr ? nullptr : editor::speakerAt(node->text, offset);
  }
  std::string speakerId(const std::string& paragraphId, int offset) {
    const auto found = speaker(paragraphId, offset);
    return found ? found->speakerId() : "";
  }

  struct Notice {
    std::string text;
    std::vector<std::string> unknown;
    bool operator==(const Notice&) const = default;
  };
  std::vector<Notice> notices;
  platform::Subscription subscription;
};

TEST_F(EditorSpeakersTest, guessingTagsQuotesByNameOrAliasKeepsTaggedOnesAndNamesTheUnknown) {
  plan.entries = {codexEntry("c0000001", "character", "Anna", {"Annie"}, kRed),
                  codexEntry("c0000002", "character", "Ben"), codexEntry("c0000003", "place", "Carl")};
  openWith({u"\u201CHello,\u201D said Anna.", u"\u201CFine,\u201D Annie asked.", u"\u201CStop,\u201D said Carl.",
            u"\u201CLater,\u201D said Ben."});
  ops().restoreCaret("p00004", 2);
  bloc.add(EditorSpeakerTagged("c0000001"));  // the author's own choice stays
  ASSERT_TRUE(eventually([&] { return speakerId("p00004", 2) == "c0000001"; }));

  bloc.add(EditorSpeakersGuessed{});
  ASSERT_TRUE(eventually([&] { return !notices.empty(); }));
  EXPECT_EQ(notices, (std::vector<Notice>{{"Tagged 2 lines. Carl isn't in Characters yet.", {"Carl"}}}));
  EXPECT_EQ(speakerId("p00001", 1), "c0000001");
  EXPECT_EQ(speaker("p00001", 1)->color(), kRed);
  EXPECT_EQ(speakerId("p00002", 1), "c0000001");
  EXPECT_EQ(speakerId("p00003", 1), "");  // a place is not a speaker
  EXPECT_EQ(speakerId("p00004", 2), "c0000001");
  // The notice is shown once, and the tags are saved like any edit.
  EXPECT_FALSE(bloc.state().notice.has_value());
  advance(EditorBloc::kAutosaveDelay);
  settle();
  editor::SpeakerRepository stored(access);
  EXPECT_EQ(await(stored.forDocument(scene)).size(), 3u);
}

TEST_F(EditorSpeakersTest, theNoticeSaysWhyNothingWasTagged) {
  struct Case {
    const char* name;
    std::vector<format::CodexEntry> codex;
    std::u16string line;
    Notice expected;
  };
  const std::vector<Case> cases = {
      {"no characters yet",
       {codexEntry("c0000003", "place", "Harbour")},
       u"Plain words.",
       {"Add characters in Plan first.", {}}},
      {"characters but no dialogue tags",
       {codexEntry("c0000001", "character", "Anna")},
       u"Plain words.",
       {"No obvious speakers found.", {}}},
      {"one unknown speaker",
       {codexEntry("c0000001", "character", "Anna")},
       u"\u201CHi,\u201D said Carl.",
       {"Carl isn't in Characters yet.", {"Carl"}}},
      {"two unknown speakers",
       {codexEntry("c0000001", "character", "Anna")},
       u"\u201CHi,\u201D said Dora. \u201CYo,\u201D said Carl.",
       {"Carl and Dora aren't in Characters yet.", {"Carl", "Dora"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plan.entries = c.codex;
    openWith({c.line});
    notices.clear();
    bloc.add(EditorSpeakersGuessed{});
    ASSERT_TRUE(eventually([&] { return !notices.empty(); }));
    platform::testing::runUntilIdle();
    EXPECT_EQ(notices, std::vector<Notice>{c.expected});
    EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);  // nothing tagged, nothing to save
  }
}

TEST_F(EditorSpeakersTest, aNewCharacterColourRedrawsTheMarksAfterSavingTheEdits) {
  plan.entries = {codexEntry("c0000001", "character", "Anna", {}, kRed)};
  openWith({u"\u201CHi,\u201D said Anna."});
  ops().restoreCaret("p00001", 2);
  bloc.add(EditorSpeakerTagged("c0000001"));
  ASSERT_TRUE(eventually([&] { return speakerId("p00001", 1) == "c0000001"; }));
  await(bloc.flushNow());
  ops().restoreCaret("p00001", 17);
  type(u" Then she left.");

  // The codex changes but not its colours: the editor stays as it is.
  const auto revision = bloc.state().docRevision;
  plan.entries[0].aliases = {"Annie"};
  session.planChanged();
  platform::testing::runUntilIdle();
  EXPECT_EQ(bloc.state().docRevision, revision);
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::dirty);

  plan.entries[0].color = kBlue;
  session.planChanged();
  ASSERT_TRUE(
      eventually([&] { return bloc.state().docRevision > revision && bloc.state().status == EditorStatus::ready; }));
  EXPECT_EQ(speaker("p00001", 1)->color(), kBlue);
  EXPECT_EQ(bloc.state().ops->flatten().text, u"\u201CHi,\u201D said Anna. Then she left.");
  EXPECT_NE(fileText(path(scene)).find("Then she left."), std::string::npos);
}

// A character added to the codex (the speaker sheet's "New character…")
// leaves the open document as it is, so that the tag sent for it at once
// lands on the line whenever the codex is read; a later change of its
// colour still redraws the marks.
TEST_F(EditorSpeakersTest, aNewCharacterLeavesTheDocumentOpenForItsTag) {
  plan.entries = {codexEntry("c0000001", "character", "Anna", {}, kRed)};
  openWith({u"\u201CHi,\u201D said Tom."});
  ops().restoreCaret("p00001", 2);
  const auto revision = bloc.state().docRevision;
  plan.entries.push_back(codexEntry("c0000002", "character", "Tom", {}, kBlue));
  // The codex read for the new colours comes back only after the tag.
  plan.holdNext = true;
  session.planChanged();
  platform::testing::runUntilIdle();
  bloc.add(EditorSpeakerTagged("c0000002"));
  ASSERT_TRUE(eventually([&] { return speakerId("p00001", 1) == "c0000002"; }));
  plan.releaseHeld();
  platform::testing::runUntilIdle();
  await(bloc.flushNow());
  EXPECT_EQ(bloc.state().status, EditorStatus::ready);
  EXPECT_EQ(bloc.state().docRevision, revision) << "the document was opened again";
  EXPECT_EQ(speakerId("p00001", 1), "c0000002");
  EXPECT_EQ(speaker("p00001", 1)->color(), kBlue);

  plan.entries[1].color = kRed;
  session.planChanged();
  ASSERT_TRUE(eventually([&] {
    return bloc.state().docRevision > revision && bloc.state().status == EditorStatus::ready &&
           speaker("p00001", 1) && speaker("p00001", 1)->color() == kRed;
  }));
}

}  // namespace
}  // namespace tavro::bloc::testing
