/*
 * Checks which names the repository gathers for the open project: capitalised words from scene
 * titles, codex names with their aliases, and terms added by hand. The title word rules are tested
 * on plain strings, while the rest runs against a real database and a project in a temporary
 * folder. Tests call open() first, except the one about having no project. Some checks read the
 * table directly, because the lists returned by the repository could hide what is really stored.
 */
#include "tavro/data/names_repository.hpp"

#include "data_test_support.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::data {
namespace {

using format::BinderNode;
using format::NodeKind;
using format::Structure;
using testing::await;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TempFolder;

TEST(NamesTitleWordsTest, CapitalisedWordsEndAtUnicodeWordBoundaries) {
  struct Case {
    std::string title;
    std::vector<std::string> words;
  };
  // A capital counts only at the start of a word, so "caféBar" gives nothing, and a digit or
  // underscore joined to a word rules it out. An apostrophe stays inside a word but not at its
  // end: "Mara’ left" gives "Mara". Zoë appears both with a composed ë and with a combining mark,
  // and each spelling comes back as it was written.
  const Case cases[] = {
      {"The Return of Mara", {"Return", "Mara"}},
      {"Chapter 3", {}},
      {"A New Day", {"New", "Day"}},
      {"O\u2019Brien\u2019s Bar", {"O\u2019Brien\u2019s", "Bar"}},
      {"Mary-Jane's", {"Mary-Jane's"}},
      {"Zo\u00eb", {"Zo\u00eb"}},
      {"Zoe\u0308 waits", {"Zoe\u0308"}},
      {"\u00c9lodie and \u00d8ystein", {"\u00c9lodie", "\u00d8ystein"}},
      {"caf\u00e9Bar", {}},
      {"x\u00c9lodie", {}},
      {"Mara\u2019 left", {"Mara"}},
      {"Mara2 R2D2 I", {}},
      {"Under_score", {}},
      {"Act Sequence Draft Scene Part Section An", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NamesRepository::titleWords(c.title), c.words) << c.title;
}

class NamesRepositoryTest : public ::testing::Test {
 protected:
  // Each call creates a new project and makes it the session's current one, so a second call in
  // one test switches projects.
  void open() {
    summary = await(library.create("Book", format::ProjectType::novel));
    await(session.open(summary));
  }
  void addScene(const std::string& id, const std::string& title, bool inDraft = true) {
    await(session.mutateStructure(
        [=](const Structure& s) {
          return s.insert(BinderNode::make(id, NodeKind::text, title), inDraft ? s.draft().id : s.research().id);
        },
        format::SnapshotReason::structure));
  }

  // Order matters here: later members are built from earlier ones and are destroyed before them.
  TempFolder temp;
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository library{database, temp / "projects", clock};
  ProjectSession session{library};
  PlanRepository plans{session};
  NamesRepository names{database, session, plans};
  ProjectSummary summary;
};

TEST_F(NamesRepositoryTest, AllJoinsCodexNamesTitleWordsAndManualTermsOnceEach) {
  open();
  const std::string ann = await(plans.createCodexEntry("character", "Ann"));
  await(plans.updateCodexEntry(ann, [](const format::CodexEntry& e) {
    format::CodexEntry changed = e;
    changed.aliases = {"Annie"};
    return changed;
  }));
  await(plans.createCodexEntry("place", "Mara"));
  await(plans.createCodexEntry("place", " "));
  addScene("s0000001", "The Return of Mara");
  addScene("s0000002", "Notes on Zo\u00eb", false);
  await(names.addManual("  Quell "));
  EXPECT_THAT(await(names.all()), ElementsAre("Ann", "Annie", "Mara", "Quell", "Return"))
      << "sorted, Mara once, blanks and titles outside the draft left out";
}

TEST_F(NamesRepositoryTest, ManualTermsAreTrimmedKeptOnceAndRemovedExactly) {
  open();
  await(names.addManual("  Quell\t"));
  await(names.addManual("Quell"));
  await(names.addManual("   "));
  await(names.addManual("\u00c9lan"));
  await(names.addManual("Zed"));
  // É is U+00C9 and Z is U+005A, so "Élan" sorts after "Zed".
  EXPECT_THAT(await(names.manual()), ElementsAre("Quell", "Zed", "\u00c9lan")) << "by UTF-16 code units";
  // Five additions leave three rows: the repeated "Quell" and the blank term store nothing.
  EXPECT_EQ(await(database.nameTerms().select()).size(), 3u);

  await(names.removeManual(" Zed"));
  EXPECT_EQ(await(names.manual()).size(), 3u) << "removal does not trim";
  await(names.removeManual("Zed"));
  EXPECT_THAT(await(names.manual()), ElementsAre("Quell", "\u00c9lan"));

  // A disabled row, or one from another source, is no manual term until added again.
  NameTermsCompanion disabled;
  disabled.enabled = false;
  // Written straight to the table, so the row stays but is switched off.
  await(database.nameTerms().update(disabled, {equals("term", std::string("Quell"))}));
  EXPECT_THAT(await(names.manual()), ElementsAre("\u00c9lan"));
  await(names.addManual("Quell"));
  EXPECT_THAT(await(names.manual()), ElementsAre("Quell", "\u00c9lan"));
}

TEST_F(NamesRepositoryTest, TermsBelongToTheirProject) {
  open();
  await(names.addManual("Quell"));
  // The second project has the same title, so terms can't be keyed by title.
  open();
  EXPECT_THAT(await(names.manual()), IsEmpty());
}

TEST_F(NamesRepositoryTest, WithoutAProjectNothingIsReadOrStored) {
  EXPECT_THAT(await(names.all()), IsEmpty());
  EXPECT_THAT(await(names.manual()), IsEmpty());
  await(names.addManual("Quell"));
  await(names.removeManual("Quell"));
  // Read from the table itself, since manual() is empty without a project whatever is stored.
  EXPECT_THAT(await(database.nameTerms().select()), IsEmpty());
}

}  // namespace
}  // namespace tavro::data
