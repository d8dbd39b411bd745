/*
 * Generates a screenplay project with manuscript, plan and snapshots, closes it, opens it again
 * and compares what the folder holds with the ids and counts the generators were given or
 * returned.
 */
#include "../generated_project.hpp"

#include <tavro_format/project_folder.hpp>

#include <gtest/gtest.h>

namespace tavro::testing {
namespace {

// The generated folders are whole projects: a session opens them again and
// finds the scenes, the plan and the snapshots as generated.
TEST(GeneratedProjectTest, AScreenplayWithPlanAndSnapshotsReopens) {
  GeneratedLibrary library;
  const data::ProjectSummary summary = library.create("Script", format::ProjectType::screenplay);
  const GeneratedManuscript made =
      generateManuscript(*library.session, {.chapters = 2, .scenesPerChapter = 2, .wordsPerScene = 130});
  const GeneratedPlan plan = generatePlan(*library.session);
  const std::vector<std::string> snapshots = generateSnapshots(library.folder(), 2);

  // Without the close and the fresh open, the structure checked below could be the one the
  // generators left in memory.
  library.session->close();
  awaitTask(library.session->open(summary));
  const format::Structure& structure = library.structure();
  ASSERT_EQ(made.sceneIds.size(), 4u);
  // Two chapters of two scenes give indices 0 to 3 in order, so the last scene belongs to the
  // second chapter, chapterIds[1].
  const format::BinderNode* scene = structure.find(made.sceneIds[3]);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->file, "text/" + scene->id + ".fountain");
  EXPECT_EQ(structure.parentOf(scene->id), made.chapterIds[1]);
  EXPECT_EQ(structure.find(made.chapterIds[0])->title, "Act 1");
  const format::DocumentText text = awaitTask(library.folder().readText(*scene->file));
  std::size_t words = 0;
  for (const auto& paragraph : text.paragraphs()) words += format::countWords(paragraph.plainText());
  EXPECT_EQ(words, 130u);

  EXPECT_EQ(awaitTask(library.folder().readNotesIndex()).size(), 3u);
  EXPECT_EQ(awaitTask(library.folder().readCodex()).size(), 3u);
  EXPECT_EQ(awaitTask(library.folder().readMindMap())->id, plan.mindMapRootId);
  const auto listed = awaitTask(library.folder().snapshots().list());
  // At least two, so other snapshots may be there; the newest must still be the last one
  // generated.
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed.front().id, snapshots.back()) << "newest first";
  EXPECT_EQ(listed.front().note, "Generated 2");
}

}  // namespace
}  // namespace tavro::testing
