// The inspector's narrator row: which nodes have one, what it inherits from
// above, and how the picker's choices map to the stored setting.
#include "tavro/bloc/write/narrator_row.hpp"

#include "tavro/bloc/shared/narrator_of.hpp"

#include "../../generated_project.hpp"

#include <tavro_platform/testing/fake_clock.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;

// Fills in only the id and the name, which is all these tests tell characters apart by.
format::CodexEntry character(std::string id, std::string name) {
  format::CodexEntry entry;
  entry.id = std::move(id);
  entry.name = std::move(name);
  return entry;
}

// One chapter with one scene gives a short chain to inherit along: scene, chapter, book. Tests
// change a link with the two setters and then read the project again.
class NarratorRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    manuscript = tavro::testing::generateManuscript(*library.session, {.chapters = 1, .scenesPerChapter = 1});
    chapter = manuscript.chapterIds[0];
    scene = manuscript.sceneIds[0];
  }

  // Works on a copy of the node and hands it back, so the change goes through the session like any
  // other edit. Passing nullopt clears the setting. The lambdas capture by reference, which holds
  // because the task is awaited before the method returns.
  void setNarrator(const std::string& id, std::optional<std::string> narrator) {
    awaitTask(library.session->mutateStructure(
        [&](const format::Structure& s) {
          return s.updateNode(id, [&](const format::BinderNode& node) {
            format::BinderNode changed = node;
            changed.narratedBy = narrator;
            return changed;
          });
        },
        format::SnapshotReason::structure));
  }
  void setBookNarrator(std::optional<std::string> narrator) {
    awaitTask(library.session->updateMeta(
        [&](const format::ProjectMeta& meta) {
          format::ProjectMeta changed = meta;
          changed.narratedBy = narrator;
          return changed;
        },
        "Narrated by"));
  }
  // Looks up the current project on each call, so a check made after a change sees that change.
  const data::OpenProject& project() { return *library.session->current(); }
  std::string chapterTitle() { return project().structure.find(chapter)->title; }

  platform::testing::FakeClock clock;
  tavro::testing::GeneratedLibrary library{clock};
  tavro::testing::GeneratedManuscript manuscript;
  std::string chapter;
  std::string scene;
  // This list is handed to the functions directly and is not stored in the project. An id outside
  // it, such as "gone", acts as a deleted character.
  const std::vector<format::CodexEntry> characters{character("c1", "Mara"), character("c2", "Ivo")};
};

TEST_F(NarratorRowTest, InheritedTextNamesTheNearestSettingAboveAndWhoItMakesTheNarrator) {
  // With no setting anywhere, the book is the source and an outside narrator is the default.
  EXPECT_EQ(inheritedNarratorText(project(), characters, scene), "Same as the book (An outside narrator)");
  setBookNarrator("c2");
  EXPECT_EQ(inheritedNarratorText(project(), characters, scene), "Same as the book (Ivo)");
  // "outside" is a setting of its own, not the lack of one: it stops the search at the chapter
  // although the book names Ivo.
  setNarrator(chapter, "outside");
  EXPECT_EQ(inheritedNarratorText(project(), characters, scene),
            "Same as “" + chapterTitle() + "” (An outside narrator)");
  setNarrator(chapter, "c1");
  EXPECT_EQ(inheritedNarratorText(project(), characters, scene), "Same as “" + chapterTitle() + "” (Mara)");
  // A deleted character: the setting is still the nearest, and the book's
  // narrator speaks.
  setNarrator(chapter, "gone");
  // Source and narrator part ways here: the label still names the chapter, while its unknown id is
  // passed over and the book's "c2" gives Ivo.
  EXPECT_EQ(inheritedNarratorText(project(), characters, scene), "Same as “" + chapterTitle() + "” (Ivo)");
  // The lookup by id has to agree with the text shown, so both skip the deleted character.
  EXPECT_EQ(narratorOf(project().meta, project().structure, characters, scene), "c2");
}

TEST_F(NarratorRowTest, TheRowShowsTheOwnSettingOrWhatIsInherited) {
  // The inherited text comes in ready-made, and the row returns it unchanged when the node has no
  // setting of its own.
  const std::string inherited = "Same as the book (An outside narrator)";
  EXPECT_EQ(narratorRowValue(std::nullopt, characters, inherited), inherited);
  EXPECT_EQ(narratorRowValue("outside", characters, inherited), "An outside narrator");
  EXPECT_EQ(narratorRowValue("c1", characters, inherited), "Mara");
  EXPECT_EQ(narratorRowValue("deleted", characters, inherited), "An outside narrator");
  // Turning a stored setting into a picker choice and back must lose nothing, including the
  // difference between no setting and "outside".
  for (const std::optional<std::string>& stored :
       {std::optional<std::string>(), std::optional<std::string>("outside"), std::optional<std::string>("c1")}) {
    EXPECT_EQ(narratedByOf(pickerChoiceOf(stored)), stored);
  }
  // The two choices that are not characters are written in parentheses, which sets them apart from
  // ids such as "c1".
  EXPECT_EQ(pickerChoiceOf(std::nullopt), "(unset)");
  EXPECT_EQ(pickerChoiceOf("outside"), "(outside)");
}

TEST_F(NarratorRowTest, OnlyNodesOfTheDraftAndTheMatterHaveARow) {
  // This reference is used only until the scene is trashed; the check after that asks for the
  // project again.
  const auto& structure = project().structure;
  EXPECT_TRUE(hasNarratorRow(project(), scene));
  EXPECT_TRUE(hasNarratorRow(project(), chapter));
  // The draft's own root has no row, although the chapter and scene beneath it do.
  EXPECT_FALSE(hasNarratorRow(project(), structure.draft().id));
  EXPECT_FALSE(hasNarratorRow(project(), structure.research().id));
  EXPECT_FALSE(hasNarratorRow(project(), structure.trash().id));
  EXPECT_FALSE(hasNarratorRow(project(), "no-such-node"));
  // The scene keeps its id in the trash, so the answer depends on where a node sits and not only
  // on whether it exists.
  awaitTask(library.session->mutateStructure([&](const format::Structure& s) { return s.trashNode(scene); },
                                             format::SnapshotReason::trash));
  EXPECT_FALSE(hasNarratorRow(project(), scene));
}

}  // namespace
}  // namespace tavro::bloc
