/*
 * Checks the history of one document or of a whole project: which snapshots it lists, how one
 * compares with the present text, and what a restore and its undo do to the files. Loading flushes
 * the editor and then reads the snapshots, newest first; a restore takes a safety snapshot, writes
 * the files and reloads the open document, and one undo can take it back. The tests hash the
 * project folder before and after, so a change in any file outside the snapshot store shows. A
 * recording editor port stands in for the editor and can claim to hold text that is saved nowhere.
 */
#include "tavro/bloc/library/history_cubit.hpp"

#include "../../generated_project.hpp"
#include "../recording_editor_port.hpp"

#include <tavro/editor/speaker_repository.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/sha256.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace tavro::bloc {
namespace {

namespace fs = std::filesystem;
using tavro::testing::awaitTask;
using ::testing::ElementsAre;

// The hash of every file of the folder but its snapshot store and local state.
std::map<std::string, std::string> fileHashes(const fs::path& folder) {
  std::map<std::string, std::string> hashes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Relative paths with forward slashes, in the form the project uses for its files, so a
    // scene's path can serve as the key.
    const std::string path = fs::relative(entry.path(), folder).generic_string();
    // Restores add snapshots to this folder, which would make any two states of the project
    // differ.
    if (!entry.is_regular_file() || path.starts_with(".tavro/")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Two of these maps are equal only if no file was added, removed or altered.
    hashes[path] = format::sha256Hex(format::Bytes(bytes.begin(), bytes.end()));
  }
  return hashes;
}

// Splits at white space, so two lists of words compare equal however the pieces they came from
// were cut and joined.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

class HistoryCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Night Train", format::ProjectType::novel);
    const auto& draft = library.structure().draft();
    // The first node of the draft may be a chapter or a scene. If it has children its first child
    // is taken, otherwise the node itself.
    sceneId = draft.children.at(0).children.empty() ? draft.children.at(0).id : draft.children.at(0).children.at(0).id;
    scenePath = *library.structure().find(sceneId)->file;
  }

  // Decodes the markdown as the project would and writes it through the folder, past the editor.
  // Tests that need exact bytes, or text that does not decode, write the file directly.
  void write(const std::string& path, const std::string& markdown) {
    awaitTask(library.folder().writeText(path, format::ProjectFolder::decodeText(path, markdown)));
  }
  std::string snapshot(const std::string& note) {
    return awaitTask(library.folder().snapshots().create(format::SnapshotReason::manual, note)).id;
  }
  // Loaded before it is returned, so the entries are there to read. No document means the history
  // of the whole project.
  std::unique_ptr<HistoryCubit> history(std::optional<std::string> doc) {
    auto cubit = std::make_unique<HistoryCubit>(*library.session, std::move(doc), editor);
    awaitTask(cubit->load());
    return cubit;
  }
  std::vector<std::string> ids(const HistoryCubit& cubit) {
    std::vector<std::string> result;
    for (const auto& entry : cubit.state().entries) result.push_back(entry.snapshot.id);
    return result;
  }

  tavro::testing::GeneratedLibrary library;
  testing::RecordingEditorPort editor;
  std::string sceneId;
  std::string scenePath;
};

TEST_F(HistoryCubitTest, ADocumentListsOnlyTheOldestOfEachRunOfEqualVersions) {
  write(scenePath, "First version.");
  const std::string v1 = snapshot("one");
  write("text/other.md", "Something else changed.");
  // The scene is the same in this snapshot as in the first, so its own history must leave this one
  // out.
  const std::string same = snapshot("two");
  write(scenePath, "Second version.");
  const std::string v2 = snapshot("three");

  auto cubit = history(sceneId);
  EXPECT_FALSE(cubit->state().loading);
  EXPECT_EQ(cubit->state().docPath, scenePath);
  const auto listed = ids(*cubit);
  // Only a lower bound, as snapshots from before the test may follow the ones made here.
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(listed[0], v2);
  EXPECT_EQ(listed[1], v1);
  EXPECT_THAT(listed, ::testing::Not(::testing::Contains(same)));
  // Loading flushes first, so the newest text of the editor counts as the present version.
  EXPECT_GE(editor.flushes, 1);

  auto whole = history(std::nullopt);
  const auto all = ids(*whole);
  ASSERT_GE(all.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(all.begin(), all.begin() + 3), ElementsAre(v2, same, v1));
  // The second entry is the snapshot that the history of the scene skipped, and the other file is
  // all it changed.
  EXPECT_THAT(whole->state().entries[1].changed, ElementsAre("text/other.md"));
  EXPECT_GT(whole->state().storageBytes, 0);
}

TEST_F(HistoryCubitTest, AnIdThatNamesNoFileShowsAnEmptyHistoryAndRestoresNothing) {
  write(scenePath, "Kept.");
  const std::string kept = snapshot("one");
  // The draft exists but is a folder of nodes without a file, so it ends like an id that is not
  // there.
  for (const std::string& doc : std::vector<std::string>{"no-such-node", library.structure().draft().id}) {
    SCOPED_TRACE(doc);
    auto cubit = history(doc);
    EXPECT_TRUE(cubit->state().entries.empty());
    EXPECT_FALSE(cubit->state().docPath);
    EXPECT_TRUE(cubit->unresolvedDocument());
    const auto before = awaitTask(library.folder().snapshots().list()).size();
    EXPECT_FALSE(awaitTask(cubit->restore(kept)));
    // The refusal comes before the safety snapshot, so an attempt leaves no trace.
    EXPECT_EQ(awaitTask(library.folder().snapshots().list()).size(), before);
  }
}

TEST_F(HistoryCubitTest, CompareAgreesWithGitWordDiff) {
  const std::string then = "The quick brown fox jumps over the lazy dog.\n\nA second line stays.";
  const std::string now = "The slow brown fox leaps over the lazy cat, twice.\n\nA second line stays.";
  write(scenePath, then);
  const std::string id = snapshot("then");
  write(scenePath, now);
  auto cubit = history(sceneId);
  awaitTask(cubit->compare(id));
  EXPECT_EQ(cubit->state().compareId, id);
  EXPECT_THAT(cubit->state().compareFiles, ElementsAre(scenePath));

  std::string removed;
  std::string added;
  // Each piece is followed by a space so that words keeps neighbours apart. Removed pieces are in
  // the present text only, such as "slow", and added ones in the snapshot only, such as "quick".
  for (const auto& segment : cubit->state().compare) {
    if (segment.op == editor::DiffOp::removed) removed += segment.text + " ";
    if (segment.op == editor::DiffOp::added) added += segment.text + " ";
  }
  // git compares the words of the current file to the snapshot's, each
  // punctuation mark a word of its own as in the program's comparison.
  platform::testing::TempFolder folder;
  // Both sides pass through the same plain text as the comparison of the program, so markup cannot
  // make the two disagree.
  std::ofstream(folder.path() / "now.txt") << historyPlainText(scenePath, now) << "\n";
  std::ofstream(folder.path() / "then.txt") << historyPlainText(scenePath, then) << "\n";
  // The porcelain form puts each removed or added run on a line of its own, marked by its first
  // character. The command changes into the folder so that it can name the files without a path.
  // Its exit status is not looked at, since git reports a difference by a status other than 0.
  const std::string command =
      "cd '" + folder.path().string() + "' && git diff --no-index --word-diff=porcelain "
      "--word-diff-regex='[^[:space:][:punct:]]+|[[:punct:]]' now.txt then.txt 2>/dev/null";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  ::pclose(pipe);
  std::string gitRemoved;
  std::string gitAdded;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // The two header lines start with the same signs as the runs and would be counted as words.
    if (line.starts_with("---") || line.starts_with("+++")) continue;
    if (line.starts_with("-")) gitRemoved += line.substr(1) + " ";
    if (line.starts_with("+")) gitAdded += line.substr(1) + " ";
  }
  // A git that is missing or fails prints nothing, its errors being hidden, and the test stops
  // here.
  ASSERT_FALSE(gitRemoved.empty());
  EXPECT_EQ(words(removed), words(gitRemoved));
  EXPECT_EQ(words(added), words(gitAdded));

  cubit->closeCompare();
  EXPECT_FALSE(cubit->state().compareId);
  EXPECT_TRUE(cubit->state().compare.empty());
}

// Also in a file another tool named otherwise than by the entry's id.
TEST_F(HistoryCubitTest, ACodexEntryIsComparedByItsBodyOnlyWhateverItsFileIsNamed) {
  fs::create_directories(fs::path(library.projectPath()) / "codex");
  // The first file is named by the id of the entry and the second is not. Both have to be found by
  // the id in their header.
  for (const std::string file : {"codex/mara.md", "codex/keeper.md"}) {
    SCOPED_TRACE(file);
    // Writes the header and the body directly. The name changes along with the body, so a
    // comparison that took in the header would show "Vell" as removed.
    const auto writeEntry = [&](const std::string& name, const std::string& body) {
      std::ofstream(fs::path(library.projectPath()) / file, std::ios::trunc)
          << "---\nid: mara\nname: " << name << "\n---\n"
          << body << "\n";
    };
    writeEntry("Mara", "Tall and quiet.");
    const std::string id = snapshot("codex");
    writeEntry("Mara Vell", "Tall and loud.");

    auto cubit = history("codex:mara");
    EXPECT_EQ(cubit->state().docPath, file);
    awaitTask(cubit->compare(id));
    EXPECT_THAT(cubit->state().compare, ElementsAre(editor::DiffSegment{editor::DiffOp::same, "Tall and "},
                                                    editor::DiffSegment{editor::DiffOp::removed, "loud"},
                                                    editor::DiffSegment{editor::DiffOp::added, "quiet"},
                                                    editor::DiffSegment{editor::DiffOp::same, "."}));
    // Removed so that the next round has just one file with the id mara.
    fs::remove(fs::path(library.projectPath()) / file);
  }
}

// A codex entry whose body grew past what a document may hold cannot be
// opened, but its history lists the versions kept of it, and one that opens
// comes back.
TEST_F(HistoryCubitTest, ACodexEntryTooLargeToOpenHasItsHistoryAndAVersionThatOpensComesBack) {
  const fs::path file = fs::path(library.projectPath()) / "codex" / "mara.md";
  fs::create_directories(file.parent_path());
  const std::string kept = "---\nid: mara\nname: Mara\n---\n\nTall and quiet.\n";
  std::ofstream(file) << kept;
  const std::string id = snapshot("codex");
  // The long body is written directly to the file, with the same header, so the entry can still be
  // found by its id.
  std::ofstream(file, std::ios::trunc) << "---\nid: mara\nname: Mara\n---\n\n" << std::string(40'001, 'a') << "\n";

  auto cubit = history("codex:mara");
  EXPECT_EQ(cubit->state().docPath, "codex/mara.md");
  EXPECT_THAT(ids(*cubit), ::testing::Contains(id));
  EXPECT_TRUE(awaitTask(cubit->restore(id)));
  std::ifstream restored(file);
  // Equal to the last byte, header and blank line included.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(restored), {}), kept);
}

TEST_F(HistoryCubitTest, ADocumentRestoreKeepsEveryOtherFileAndCanBeUndoneOnce) {
  write(scenePath, "Old words.");
  write("text/other.md", "Other, before.");
  // Holds the old text of both files, so restoring more than the scene would be seen in the other
  // one.
  const std::string old = snapshot("old");
  const fs::path folder = library.projectPath();
  const std::string oldScene = fileHashes(folder).at(scenePath);
  write(scenePath, "New words.");
  write("text/other.md", "Other, after.");
  const auto before = fileHashes(folder);
  // Tells the port that the scene is open. The restore then has to reload it, once and by this id.
  editor.openDoc = sceneId;

  auto cubit = history(sceneId);
  EXPECT_TRUE(awaitTask(cubit->restore(old)));
  EXPECT_EQ(cubit->state().message, "Restored");
  EXPECT_TRUE(cubit->canUndo());
  EXPECT_THAT(editor.reloads, ElementsAre(sceneId));
  auto after = fileHashes(folder);
  EXPECT_EQ(after.at(scenePath), oldScene);
  // With the scene taken out of both maps, what is left must match: the restore touched no other
  // file.
  after.erase(scenePath);
  auto others = before;
  others.erase(scenePath);
  EXPECT_EQ(after, others);

  EXPECT_TRUE(awaitTask(cubit->undoRestore()));
  EXPECT_EQ(cubit->state().message, "Restore undone");
  // The undo returns to the text just before the restore, "New words.", and not to some older
  // snapshot.
  EXPECT_EQ(fileHashes(folder), before);
  EXPECT_FALSE(cubit->canUndo());
  const auto snapshots = awaitTask(library.folder().snapshots().list()).size();
  // The undo was used up, so a second one is refused and makes no snapshot either.
  EXPECT_FALSE(awaitTask(cubit->undoRestore()));
  EXPECT_EQ(fileHashes(folder), before);
  EXPECT_EQ(awaitTask(library.folder().snapshots().list()).size(), snapshots);
}

// Restore pressed twice, the second press while the first still runs: the
// document is restored once, with one safety snapshot, and Undo gives back
// the text from before the first press.
TEST_F(HistoryCubitTest, RestorePressedTwiceRestoresOnceAndUndoGivesBackTheTextBeforeIt) {
  write(scenePath, "Old words.");
  const std::string old = snapshot("old");
  write(scenePath, "New words.");
  const auto before = fileHashes(library.projectPath());
  editor.openDoc = sceneId;
  auto cubit = history(sceneId);
  const std::size_t snapshots = awaitTask(library.folder().snapshots().list()).size();

  // Neither task is awaited before both are started, so the second call meets the first one still
  // at work and gives false.
  platform::Task<bool> first = cubit->restore(old);
  platform::Task<bool> second = cubit->restore(old);
  EXPECT_TRUE(awaitTask(std::move(first)));
  EXPECT_FALSE(awaitTask(std::move(second)));
  // A second safety snapshot would have been taken of the restored text, and the undo would then
  // lead back to the wrong words.
  EXPECT_EQ(awaitTask(library.folder().snapshots().list()).size(), snapshots + 1);
  EXPECT_THAT(editor.reloads, ElementsAre(sceneId));

  EXPECT_TRUE(awaitTask(cubit->undoRestore()));
  EXPECT_EQ(fileHashes(library.projectPath()), before);
}

// A document restored carries its speaker marks from the words it has now
// to the same words in the text restored, and the undo carries them back.
TEST_F(HistoryCubitTest, ADocumentRestoreCarriesItsSpeakerMarksWithTheirWords) {
  write(scenePath, "At midnight: Who? <!-- p:pa0001 -->");
  const std::string old = snapshot("old");
  write(scenePath, "At the twelfth hour: Who? <!-- p:pa0001 -->");
  // A span counts characters from the start of its paragraph, with the end not included. "At the
  // twelfth hour: " is 21 long, so "Who?" runs from 21 to 25; after "At midnight: ", which is 13
  // long, it runs from 13 to 17. The comment in the markdown gives the paragraph the same id in
  // both versions.
  const editor::SpeakerSpan who{"pa0001", 21, 25, "tom"};
  awaitTask(library.folder().writeMetaJson("speakers", nlohmann::json{{"documents", {{sceneId, {who.toJson()}}}}}));
  // Reads the stored marks at each call, so it sees what the restore and the undo wrote.
  auto speakers = [&] {
    return editor::SpeakerRepository::decodeAll(awaitTask(library.folder().readMetaJson("speakers"))).at(sceneId);
  };

  auto cubit = history(sceneId);
  ASSERT_TRUE(awaitTask(cubit->restore(old)));
  EXPECT_THAT(speakers(), ElementsAre(editor::SpeakerSpan{"pa0001", 13, 17, "tom"}));
  ASSERT_TRUE(awaitTask(cubit->undoRestore()));
  EXPECT_THAT(speakers(), ElementsAre(who));
}

// Write holds the open scene's newest text in no file or journal, its save
// and its journal write both failed: a restore once said "Restored" while
// Write kept showing that text, whose next save then wrote it over the file
// restored. A restore of the scene or of the whole project, and the undo of
// one made before, change nothing then and say why.
TEST_F(HistoryCubitTest, UnderTextKeptOnlyInWriteARestoreChangesNothingAndSaysWhy) {
  write(scenePath, "Old words.");
  const std::string old = snapshot("old");
  write(scenePath, "New words.");
  editor.openDoc = sceneId;
  auto undoing = history(sceneId);
  // Done while the text is still saved, so that there is an undo to refuse later on.
  ASSERT_TRUE(awaitTask(undoing->restore(old)));
  const auto before = fileHashes(library.projectPath());
  const std::vector<std::string> reloads = editor.reloads;
  // From here on the port says that the newest text exists in the editor alone.
  editor.textOnlyHere = true;
  const std::string why =
      "the newest text in Write is in no file or journal yet, and this would lose it. Nothing was changed; once Write "
      "has saved it, try again.";

  // The restore is refused for the whole project too, since the open scene is part of it.
  for (const std::optional<std::string>& doc : {std::optional<std::string>(sceneId), std::optional<std::string>()}) {
    SCOPED_TRACE(doc.value_or("the whole project"));
    auto cubit = history(doc);
    EXPECT_FALSE(awaitTask(cubit->restore(old)));
    EXPECT_EQ(cubit->state().failure, "Couldn't restore this snapshot: " + why);
    EXPECT_NE(cubit->state().message, "Restored");
  }
  EXPECT_FALSE(awaitTask(undoing->undoRestore()));
  EXPECT_EQ(undoing->state().failure, "Couldn't undo the restore: " + why);
  EXPECT_TRUE(undoing->canUndo()) << "the undo is kept for once the text is saved";
  EXPECT_EQ(fileHashes(library.projectPath()), before);
  // A reload would throw away the text kept in the editor, so none may have been added to the
  // list.
  EXPECT_EQ(editor.reloads, reloads);
}

// A folder in the scene's place: the compare says so in a sentence that
// names the scene, and holds no comparison.
TEST_F(HistoryCubitTest, ACompareWithAFolderInTheScenesPlaceSaysWhy) {
  write(scenePath, "Then.");
  const std::string then = snapshot("then");
  const fs::path file = fs::path(library.folder().backend().localRoot().value()) / scenePath;
  // The file has to go first, as a folder cannot be made at a path that is taken.
  fs::remove(file);
  fs::create_directory(file);
  auto cubit = history(sceneId);
  awaitTask(cubit->compare(then));
  // The snapshot asked for stays selected although nothing could be compared. The title in the
  // sentence comes from the structure, as the file cannot be read.
  EXPECT_EQ(cubit->state().compareId, then);
  EXPECT_TRUE(cubit->state().compare.empty());
  EXPECT_EQ(cubit->state().failure, "Couldn't compare \u201C" + library.structure().find(sceneId)->title +
                                        "\u201D: a folder is in the way, where its file must go.");
}

TEST_F(HistoryCubitTest, AFailedRestoreShowsWhyAndKeepsTheUndo) {
  write(scenePath, "One.");
  const std::string one = snapshot("one");
  write(scenePath, "Two.");
  auto cubit = history(sceneId);
  ASSERT_TRUE(awaitTask(cubit->restore(one)));
  // An id that names no snapshot fails, but the restore before it remains the last one that took
  // place. Its message and its undo therefore stay, with the failure shown beside them.
  EXPECT_FALSE(awaitTask(cubit->restore("no-such-snapshot")));
  EXPECT_EQ(cubit->state().message, "Restored");
  ASSERT_TRUE(cubit->state().failure);
  EXPECT_THAT(*cubit->state().failure, ::testing::StartsWith("Couldn't restore this snapshot: "));
  EXPECT_TRUE(cubit->canUndo());
  cubit->closeCompare();
  // Closing the comparison clears the failure as well, and not only the segments.
  EXPECT_FALSE(cubit->state().failure);
}

TEST_F(HistoryCubitTest, WithoutAnOpenProjectEveryOperationSaysSo) {
  HistoryCubit cubit(*library.session, std::nullopt, editor);
  // Closed after the cubit was built, so each operation has to look for an open project itself and
  // not rely on the constructor.
  library.session->close();
  EXPECT_THROW(awaitTask(cubit.load()), data::NoProjectOpen);
  // The load threw before it could finish, so the state still says that it is loading.
  EXPECT_TRUE(cubit.state().loading);
  // A missing project is thrown, while a restore that merely fails gives false.
  EXPECT_THROW(awaitTask(cubit.restore("x")), data::NoProjectOpen);
}

}  // namespace
}  // namespace tavro::bloc
