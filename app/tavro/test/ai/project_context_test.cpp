#include "ai_test_project.hpp"

#include <tavro/ai/proposal_mapper.hpp>
#include <tavro/data/steps_repository.hpp>
#include <tavro_ai/para_id.hpp>

#include <gmock/gmock.h>

namespace tavro::ai {
namespace {

using testing::AiTestProject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::paraIdAt;
using testing::waitUntilDone;

class ProjectContextTest : public ::testing::Test {
 protected:
  format::ProjectFolder& folder() { return ai.project.session->folder(); }
  AppContextSource source() {
    return AppContextSource(
        *ai.project.session, [this](std::string id) { return ai.service->readSaved(id); }, nullptr, true);
  }
  void changeStructure(const std::function<format::Structure(const format::Structure&)>& change) {
    waitUntilDone(folder().writeStructure(change(waitUntilDone(folder().readStructure()))));
    waitUntilDone(ai.project.session->reload());
  }

  AiTestProject ai;
};

TEST_F(ProjectContextTest, StyleNotesFollowTheStepsRecordBeforeTheirTitles) {
  EXPECT_EQ(waitUntilDone(styleText(ai.project.session->heldFolder())), "Write in the past tense.");
  auto planNotes = waitUntilDone(source().planNotes());
  ASSERT_EQ(planNotes.size(), 1u);
  EXPECT_EQ(planNotes[0].first, "Ideas");

  // Once the steps record names another note, the title no longer counts.
  waitUntilDone(folder().writeMetaJson(data::StepsRepository::kMetaName, {{"notes", {{"style", "idea0001"}}}}));
  EXPECT_EQ(waitUntilDone(styleText(ai.project.session->heldFolder())), "The river remembers everyone.");
  planNotes = waitUntilDone(source().planNotes());
  ASSERT_EQ(planNotes.size(), 1u);
  EXPECT_EQ(planNotes[0].first, " Style ");
}

TEST_F(ProjectContextTest, ThePremiseFallsBackToTheMindMapsCentralIdea) {
  changeStructure([](const format::Structure& s) {
    return s.updateNode(s.draft().id, [](const format::BinderNode& node) {
      format::BinderNode changed = node;
      changed.synopsis = "  ";
      return changed;
    });
  });
  EXPECT_EQ(waitUntilDone(source().premise()), "The river");
  waitUntilDone(folder().writeMindMap(format::MindMapNode{"m1", " ", {}, {}}));
  EXPECT_EQ(waitUntilDone(source().premise()), std::nullopt);
  EXPECT_EQ(waitUntilDone(source().mindMap()), std::nullopt);
}

TEST_F(ProjectContextTest, SynopsesRunFromThePartDownAndSkipKeptOutChapters) {
  EXPECT_THAT(waitUntilDone(source().synopses(ai.sceneId)),
              ElementsAre("Part One: The search begins.", "Chapter 1: Mara reaches the ferry.",
                          "The Ferry: Mara meets the ferryman at dawn."));
  EXPECT_THAT(waitUntilDone(source().synopses(ai.hiddenId)), ElementsAre("Part One: The search begins."));
  EXPECT_TRUE(waitUntilDone(source().synopses("note:style001")).empty());
}

TEST_F(ProjectContextTest, RecentParagraphsCountBlanksAndStopAtTheTarget) {
  EXPECT_THAT(waitUntilDone(source().paragraphsBefore(ai.sceneId, paraIdAt(2), 6)),
              ElementsAre("Recent paragraph 0 on the water.", "Recent paragraph 1 on the water."));
  EXPECT_TRUE(waitUntilDone(source().paragraphsBefore(ai.sceneId, paraIdAt(0), 6)).empty());
  EXPECT_TRUE(waitUntilDone(source().paragraphsBefore(ai.sceneId, "ffffff", 6)).empty());
}

TEST_F(ProjectContextTest, CodexTextsAndScopes) {
  format::CodexEntry empty;
  empty.id = "c0empty0";
  empty.kind = "place";
  empty.name = "The Weir";
  waitUntilDone(folder().writeCodexEntry(empty));
  EXPECT_EQ(waitUntilDone(source().codexText("c0empty0")), "The Weir (place)");
  EXPECT_EQ(waitUntilDone(source().codexText("nobody00")), "");

  const format::Structure& structure = ai.project.session->current()->structure;
  EXPECT_EQ(resolveScope(structure, ScopeKind::scene, structure.research().id, true).kind, ScopeKind::book);
  EXPECT_EQ(resolveScope(structure, ScopeKind::chapter, "chap0001", false), (Scope{ScopeKind::chapter, false}));
  EXPECT_EQ(resolveScope(structure, ScopeKind::scene, ai.sceneId, true), (Scope{ScopeKind::scene, true}));
}

TEST_F(ProjectContextTest, TheBriefLeavesKeptOutThingsOutAndIsCutToFit) {
  std::string brief = waitUntilDone(ai.service->projectBrief(Scope{ScopeKind::book, true})).value_or("");
  EXPECT_THAT(brief, HasSubstr("## Plan note: Ideas\nThe river remembers everyone.\n\n"));
  EXPECT_THAT(brief, HasSubstr("## Characters\n### Mara [c0mara00]\nA ferryman's daughter with a scar."));
  EXPECT_THAT(brief, HasSubstr("    - The Ferry [scene001]: Mara meets the ferryman at dawn."));
  for (const char* secret : {"SECRET", "Silas", "Write in the past tense"}) EXPECT_THAT(brief, Not(HasSubstr(secret)));

  // 300 scenes with 1,000-character synopses: too long whole and at 1,200
  // characters a text, short enough at 600.
  const std::string synopsis = std::string(999, 'x') + "y";
  changeStructure([&](const format::Structure& s) {
    format::Structure changed = s;
    for (int i = 0; i < 300; ++i) {
      format::BinderNode scene =
          format::BinderNode::make("long" + std::to_string(1000 + i), format::NodeKind::text, "S");
      scene.synopsis = synopsis;
      changed = changed.insert(scene, "chap0001");
    }
    return changed;
  });
  brief = waitUntilDone(ai.service->projectBrief(Scope{ScopeKind::book, false})).value_or("");
  EXPECT_LE(brief.size(), 240000u);
  EXPECT_GT(brief.size(), 150000u);
  EXPECT_THAT(brief, HasSubstr(": " + synopsis.substr(0, 600) + "\u2026\n"));
  EXPECT_THAT(brief, Not(HasSubstr("## Plan note")));
}

class ProposalMapperTest : public ProjectContextTest {
 protected:
  MappedProposals map(std::vector<Proposal> proposals, AiModePolicy mode = AiModePolicy::full) {
    ProposalMapper mapper(*ai.project.session);
    return waitUntilDone(mapper.map(std::move(proposals), mode));
  }
  static InsertParagraphsProposal insert(std::string doc, std::optional<std::string> after) {
    InsertParagraphsProposal proposal;
    proposal.reason = "More.";
    proposal.uuid = std::move(doc);
    proposal.afterParaId = std::move(after);
    proposal.paragraphs = {"New."};
    return proposal;
  }
  static CodexEntryProposal codex(CodexOp op, std::optional<std::string> id, std::optional<std::string> name) {
    CodexEntryProposal proposal;
    proposal.op = op;
    proposal.uuid = std::move(id);
    proposal.name = std::move(name);
    proposal.kind = "character";
    proposal.text = "A ferryman's daughter with a scar.";
    return proposal;
  }
};

TEST_F(ProposalMapperTest, AddressesFollowMovedParagraphsAndStaleProposalsAreSetAside) {
  const std::string moved = formatParaId(3, "Recent paragraph 5 on the water.");  // the text now sits at index 5
  const MappedProposals mapped =
      map({insert(ai.sceneId, moved), insert(ai.sceneId, "p3#000000"), codex(CodexOp::update, "gone0000", std::nullopt),
           insert("codex:" + ai.maraId, std::nullopt), insert(ai.sceneId, "p99"),
           codex(CodexOp::update, ai.maraId, std::nullopt), codex(CodexOp::create, "gone0000", "Jon")});
  ASSERT_EQ(mapped.items.size(), 3u);
  EXPECT_EQ(mapped.items[0].id, "a0");
  EXPECT_EQ(mapped.items[0].as<editor::InsertParagraphsItem>()->after, paraIdAt(5));
  EXPECT_EQ(mapped.items[0].as<editor::InsertParagraphsItem>()->path, "text/scene.md");
  EXPECT_EQ(mapped.items[1].id, "a1");
  EXPECT_FALSE(mapped.items[1].ai);  // the same description is a mechanical edit
  EXPECT_EQ(mapped.items[2].id, "a2");
  EXPECT_NE(mapped.items[2].as<editor::CodexEntryItem>()->entryId, "gone0000");
  EXPECT_THAT(mapped.skipped, ElementsAre("New paragraphs for The Ferry (the place to put them changed)",
                                          "A change to a character or place that is no longer there",
                                          "New paragraphs for a document (the place to put them changed)",
                                          "New paragraphs for The Ferry (the place to put them changed)"));
}

TEST_F(ProposalMapperTest, EditingModeMarksNothingAsWrittenByTheAi) {
  const MappedProposals mapped =
      map({insert(ai.sceneId, std::nullopt), codex(CodexOp::create, std::nullopt, "Jon")}, AiModePolicy::editing);
  ASSERT_EQ(mapped.items.size(), 2u);
  for (const auto& item : mapped.items) EXPECT_FALSE(item.ai);
  EXPECT_TRUE(map({insert(ai.sceneId, std::nullopt)}).items[0].ai);
}

}  // namespace
}  // namespace tavro::ai
