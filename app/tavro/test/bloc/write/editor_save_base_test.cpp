#include "../editor_bloc_fixture.hpp"

#include <tavro_format/project_folder.hpp>

#include <functional>
#include <string>
#include <vector>

// A save writes only over the text its editor loaded or last saved: a file
// changed under the editor, by whatever road, gets the author's edits
// carried onto it, and keeps what the editor never saw.
namespace tavro::bloc::testing {
namespace {

format::DocumentText textOf(const std::vector<std::pair<std::string, std::u16string>>& paragraphs) {
  std::vector<format::Paragraph> all;
  for (const auto& [id, words] : paragraphs) all.emplace_back(id, std::vector<format::Run>{format::Run{words}});
  return format::DocumentText(std::move(all));
}

const format::DocumentText kLoaded = textOf({{"par00001", u"The sea rose."}, {"par00002", u"Gulls cried."}});
// What the other writer makes of it: a word changed, a paragraph added.
const format::DocumentText kChanged =
    textOf({{"par00001", u"The SEA rose."}, {"par00002", u"Gulls cried."}, {"par00003", u"Tide fell."}});

class SaveBaseTest;
struct ChangeUnderTheEditor {
  const char* name;
  // Made before the scene opens, typing nothing; none for nothing to make.
  std::function<void(SaveBaseTest&)> prepare;
  // Writes kChanged into the scene's file while the editor holds kLoaded,
  // taking no hold of it.
  std::function<void(SaveBaseTest&)> change;
};

void PrintTo(const ChangeUnderTheEditor& change, std::ostream* out) { *out << change.name; }

class SaveBaseTest : public EditorBlocTest, public ::testing::WithParamInterface<ChangeUnderTheEditor> {
 public:
  void SetUp() override {
    EditorBlocTest::SetUp();
    await(session.folder().writeText(path(scene), kLoaded));
  }
  std::string words(const format::DocumentText& text) {
    std::string all;
    for (const format::Paragraph& paragraph : text.paragraphs()) {
      if (!all.empty()) all += "\n";
      all += platform::toUtf8(paragraph.plainText());
    }
    return all;
  }
  std::string fileWords() { return words(format::ProjectFolder::decodeText(path(scene), fileText(path(scene)))); }
  std::string shownWords() { return platform::toUtf8(ops().flatten().text); }
  // What the roads reach.
  format::ProjectFolder& folder() { return session.folder(); }
  std::string scenePath() { return path(scene); }
  std::string sceneFile() { return summary.path + "/" + path(scene); }
  // Saves what was typed and waits for the scene shown to be saved.
  void saveTyped() {
    advance(EditorBloc::kAutosaveDelay);
    ASSERT_TRUE(eventually([&] {
      platform::testing::runUntilIdle();
      return bloc.state().status == EditorStatus::ready && bloc.state().saveStatus == SaveStatus::saved;
    }));
  }

  std::string snapshotOfTheChange;
};

const ChangeUnderTheEditor kChanges[] = {
    {"AnotherWriterOfThisProgram",
     {},
     [](SaveBaseTest& test) { await(test.folder().writeText(test.scenePath(), kChanged)); }},
    {"ARestore",
     [](SaveBaseTest& test) {
       await(test.folder().writeText(test.scenePath(), kChanged));
       test.snapshotOfTheChange =
           await(test.folder().snapshots().create(format::SnapshotReason::manual, "Changed")).id;
       await(test.folder().writeText(test.scenePath(), kLoaded));
     },
     [](SaveBaseTest& test) {
       await(test.folder().restoreSnapshot(test.snapshotOfTheChange,
                                                   std::set<std::string>{test.scenePath()}));
     }},
    {"AnotherProgram",
     {},
     [](SaveBaseTest& test) {
       std::ofstream out(test.sceneFile(), std::ios::binary | std::ios::trunc);
       out << format::ProjectFolder::encodeText(test.scenePath(), kChanged);
     }},
};

TEST_P(SaveBaseTest, AFileChangedUnderTheEditorKeepsTheChangeAndTheKeys) {
  if (GetParam().prepare) GetParam().prepare(*this);
  openScene(scene);
  typeAtTheEnd(bloc, u" Rain.");
  GetParam().change(*this);
  saveTyped();
  ASSERT_FALSE(HasFatalFailure());
  const std::string both = "The SEA rose.\nGulls cried. Rain.\nTide fell.";
  EXPECT_EQ(fileWords(), both);
  EXPECT_EQ(shownWords(), both) << "the scene shows its file as it now is";

  // The next save writes over the file as now saved, the change kept.
  typeAtTheEnd(bloc, u" Sun.");
  saveTyped();
  EXPECT_EQ(fileWords(), "The SEA rose.\nGulls cried. Rain.\nTide fell. Sun.");
}

INSTANTIATE_TEST_SUITE_P(Roads, SaveBaseTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<ChangeUnderTheEditor>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavro::bloc::testing
