/*
 * Checks the two parts of reading aloud that work on a stored project: saving pronunciation
 * entries and turning a folder into page loaders. Both run against a generated library, and tasks
 * are awaited in place, so each step is complete before the next begins. Results are read back
 * through the repository or the loaders.
 */
#include "../../generated_project.hpp"

#include <tavro/audio/read_aloud/read_aloud_text.hpp>
#include <tavro/bloc/read_aloud/pronunciation_entries.hpp>
#include <tavro/bloc/read_aloud/reading_pages.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using tavro::testing::awaitTask;
using tavro::testing::GeneratedLibrary;

// Each call builds its own library, so rows cannot affect one another. The library must be created
// before its session is used. The list is loaded again after saving, so the comparison covers what
// was stored and its order.
std::vector<data::Pronunciation> entriesAfter(const std::vector<data::Pronunciation>& before,
                                              std::optional<std::string> oldWord, std::string word, std::string say) {
  GeneratedLibrary library;
  library.create("Names", format::ProjectType::novel);
  data::PronunciationRepository repository(*library.session);
  awaitTask(repository.save(before));
  awaitTask(storePronunciation(repository, std::move(oldWord), std::move(word), std::move(say)));
  return awaitTask(repository.load());
}

TEST(StorePronunciationTest, SavingAnEditedEntry) {
  using List = std::vector<data::Pronunciation>;
  const List julio{{"Julio", "Hoolio"}};
  struct Row {
    const char* name;
    List before;
    std::optional<std::string> oldWord;
    std::string word;
    std::string say;
    List after;
  };
  const Row rows[] = {
      {"a new word joins in order",
       {{"Zed", "Zedd"}},
       std::nullopt,
       " Julio ",
       "Hoolio ",
       {{"Julio", "Hoolio"}, {"Zed", "Zedd"}}},
      {"a blank word changes nothing", julio, std::nullopt, "  ", "Hoolio", julio},
      {"a blank reading changes nothing", julio, "Julio", "Julio", " \t", julio},
      {"a change of case only replaces the entry", julio, "Julio", "julio", "Hulio", {{"julio", "Hulio"}}},
      {"another word loses the old one", julio, "Julio", "Jules", "Zhule", {{"Jules", "Zhule"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(entriesAfter(row.before, row.oldWord, row.word, row.say), row.after);
  }
}

TEST(ReadingPagesTest, AFolderIsReadPageByPageAndAPageGoneMeanwhileIsSkipped) {
  GeneratedLibrary library;
  library.create("Pages", format::ProjectType::novel);
  // Two chapters of two scenes each, so the first chapter gives two pages, for sceneIds[0] and
  // sceneIds[1].
  const auto made = tavro::testing::generateManuscript(*library.session, {.chapters = 2, .scenesPerChapter = 2});
  auto pages = readingPagesOf(*library.session, made.chapterIds[0]);
  ASSERT_EQ(pages.size(), 2u);
  const std::optional<ReadAloudPage> first = awaitTask(pages[0]());
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->docId, made.sceneIds[0]);
  EXPECT_GT(first->ops->wordCount(), 30);
  EXPECT_FALSE(audio::sentencesOf(*first->ops).empty());

  // The second scene goes to the trash before its turn comes.
  format::Structure structure = library.structure().trashNode(made.sceneIds[1]);
  awaitTask(library.folder().writeStructure(structure));
  // The session takes up the written structure only on reload; the loaders made earlier must then
  // see the change, because a page is looked up when its loader runs.
  awaitTask(library.session->reload());
  EXPECT_FALSE(awaitTask(pages[1]()).has_value());

  // A scene by itself is a sequence of one page, and an unknown id gives an empty list, not an
  // error.
  EXPECT_EQ(readingPagesOf(*library.session, made.sceneIds[0]).size(), 1u);
  EXPECT_TRUE(readingPagesOf(*library.session, "nosuchnode").empty());
}

}  // namespace
}  // namespace tavro::bloc
