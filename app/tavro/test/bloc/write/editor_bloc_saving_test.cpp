#include "../editor_bloc_fixture.hpp"

#include <tavro/editor/recovery_merge.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro/editor/speaker_repository.hpp>
#include <tavro/editor/spoken_marks.hpp>
#include <tavro/editor/spoken_repository.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_platform/testing/collected_errors.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>

namespace tavro::bloc::testing {
namespace {

TEST_F(EditorBlocTest, typingIsJournalledAfter300MsAndSavedAfter1200Ms) {
  openScene(scene);
  const std::string file = path(scene);
  const std::string before = fileText(file);
  const std::int64_t wordsBefore = wordsToday();
  type(u"Three new words");
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::dirty);
  EXPECT_EQ(bloc.state().wordCount, 3);

  advance(299ms);
  EXPECT_TRUE(journalRows().empty());
  advance(1ms);
  ASSERT_TRUE(eventually([&] { return journalRows().size() == 1; }));
  EXPECT_FALSE(journalRows()[0].flushed);
  EXPECT_EQ(fileText(file), before);

  advance(900ms);
  ASSERT_TRUE(eventually([&] { return bloc.state().saveStatus == SaveStatus::saved; }));
  EXPECT_NE(fileText(file).find("Three new words"), std::string::npos);
  const auto rows = journalRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].flushed);
  EXPECT_EQ(wordsToday(), wordsBefore + 3);
  EXPECT_EQ(bloc.state().wordsToday, wordsBefore + 3);
}

// Keys every 200 ms never leave a 300 ms pause or a 1,200 ms one: the
// journal still follows within 300 ms and the file within 5 s.
TEST_F(EditorBlocTest, steadyTypingIsJournalledWithin300MsAndSavedWithin5s) {
  openScene(scene);
  const std::string file = path(scene);
  const std::string before = fileText(file);
  auto journalHolds = [&](const std::string& text) {
    const auto rows = journalRows();
    return rows.size() == 1 && rows[0].content.find(text) != std::string::npos;
  };
  platform::Duration elapsed{};
  auto advanceTo = [&](platform::Duration at) {
    advance(at - elapsed);
    elapsed = at;
  };
  std::string typed;
  for (int key = 0; key < 26; ++key) {  // at 0, 200, ... 5,000 ms
    advanceTo(key * 200ms);
    const char letter = static_cast<char>('a' + key);
    type(std::u16string(1, static_cast<char16_t>(letter)));
    typed += letter;
    if (key == 1) {
      advanceTo(300ms);  // 300 ms after the first key; the second is 100 ms old
      ASSERT_TRUE(eventually([&] { return journalHolds("ab"); }));
    }
    if (key == 12) {
      // Key 11 (2,200 ms) came after the journal due at 2,300 ms was set by
      // key 10 and is in it; key 12 waits for the one due at 2,700 ms.
      advanceTo(2500ms);
      ASSERT_TRUE(eventually([&] { return journalHolds(typed.substr(0, 12)); }));
      EXPECT_FALSE(journalHolds(typed));
    }
    if (key == 24) {
      EXPECT_EQ(fileText(file), before) << "saved before the ceiling";
    }
  }
  // The ceiling fell due at 5,000 ms, before the last key.
  ASSERT_TRUE(eventually([&] { return fileText(file).find(typed.substr(0, 25)) != std::string::npos; }));
  EXPECT_EQ(fileText(file).find(typed), std::string::npos);
  advanceTo(5300ms);
  ASSERT_TRUE(eventually([&] { return journalHolds(typed); }));
}

TEST_F(EditorBlocTest, undoingBackToTheSavedTextDiscardsTheJournalAndWritesNothing) {
  openScene(scene);
  const std::string before = fileText(path(scene));
  const std::size_t snapshots = snapshotCount();
  type(u"Gone soon");
  advance(300ms);
  ASSERT_TRUE(eventually([&] { return journalRows().size() == 1; }));
  bloc.add(EditorUndoRequested{});
  platform::testing::runUntilIdle();
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  ASSERT_TRUE(eventually([&] { return journalRows().empty(); }));
  advance(2000ms);
  EXPECT_EQ(fileText(path(scene)), before);
  EXPECT_EQ(snapshotCount(), snapshots);
}

// The project folder on disk, whose long work (encoding a journal entry,
// above all) a test can hold to act while a write is under way.
class HoldableBackend final : public format::LocalFsBackend {
 public:
  struct Hold {
    bool on = false;
    bool writes = false;  // holds the files' staged writes alone
    // Fails the write's record once its file is in place, as a disk that
    // fails while the write is checked.
    bool failRecord = false;
    std::vector<platform::Completer<void>> waiting;
    // Lets the jobs waiting go on; later ones wait while the hold is on.
    void releaseWaiting() {
      for (auto& gate : std::exchange(waiting, {})) gate.complete();
    }
    void release() {
      on = false;
      writes = false;
      releaseWaiting();
    }
  };
  HoldableBackend(std::string root, std::shared_ptr<Hold> hold)
      : LocalFsBackend(std::move(root)), hold_(std::move(hold)) {}

  platform::Task<void> compute(std::function<void()> job) override {
    if (hold_->on) {
      platform::Task<void> waiting = held();
      co_await waiting;
    }
    platform::Task<void> running = LocalFsBackend::compute(std::move(job));
    co_await running;
  }
  platform::Task<std::string> writeStaged(std::string path, format::Bytes bytes) override {
    if (hold_->writes) {
      platform::Task<void> waiting = held();
      co_await waiting;
    }
    platform::Task<std::string> writing = LocalFsBackend::writeStaged(std::move(path), std::move(bytes));
    co_return co_await writing;
  }
  platform::Task<void> commitStaged(std::string stagedPath, std::string path) override {
    if (hold_->failRecord && path == format::ProjectFolder::writtenRecordPath) {
      throw std::runtime_error("the disk failed");
    }
    platform::Task<void> committing = LocalFsBackend::commitStaged(std::move(stagedPath), std::move(path));
    co_await committing;
  }

 private:
  platform::Task<void> held() {
    platform::Completer<void> gate;
    hold_->waiting.push_back(gate);
    platform::Task<void> waiting = gate.task();
    co_await waiting;
  }

  std::shared_ptr<Hold> hold_;
};

class EditorBlocHeldWorkTest : public EditorBlocTest {
 protected:
  EditorBlocHeldWorkTest() : EditorBlocHeldWorkTest(std::make_shared<HoldableBackend::Hold>()) {}
  void TearDown() override {
    hold->release();
    EditorBlocTest::TearDown();
  }

  std::shared_ptr<HoldableBackend::Hold> hold;

 private:
  explicit EditorBlocHeldWorkTest(std::shared_ptr<HoldableBackend::Hold> shared)
      : EditorBlocTest([shared](const std::string& root) { return std::make_shared<HoldableBackend>(root, shared); }),
        hold(std::move(shared)) {}
};

// The undo lands while the journal entry is being written, so the edit
// finds no entry to discard yet: the entry must go once it is written.
TEST_F(EditorBlocHeldWorkTest, undoingBackToTheSavedTextWhileTheJournalIsWrittenDiscardsTheEntry) {
  openScene(scene);
  const std::string before = fileText(path(scene));
  type(u"Gone soon");
  hold->on = true;
  advance(300ms);
  ASSERT_FALSE(hold->waiting.empty()) << "the journal entry is not being written";
  bloc.add(EditorUndoRequested{});
  platform::testing::runUntilIdle();
  ASSERT_EQ(bloc.state().saveStatus, SaveStatus::saved);

  // The entry is encoded and written; the backend's next job, the freeing
  // of the encoded text, waits behind the hold once the entry is in place.
  hold->releaseWaiting();
  ASSERT_TRUE(eventually([&] { return !hold->waiting.empty(); })) << "the entry was never written";
  EXPECT_TRUE(eventually([&] { return journalRows().empty(); })) << "the undone text stays for recovery";
  hold->release();
  advance(2000ms);
  EXPECT_TRUE(journalRows().empty());
  EXPECT_EQ(fileText(path(scene)), before);

  EditorOverLibrary next(temp.path());
  await(next.session.open(summary));
  EXPECT_FALSE(await(next.documents.load(scene)).recovery);
  await(next.database.close());
}

// Keys typed while a save pass writes fall due for the journal during it:
// their entry follows the pass, so the pass marks no entry saved that holds
// keys its file lacks, and a crash right after it still offers them.
TEST_F(EditorBlocHeldWorkTest, keysJournalledDuringASavePassAreOfferedAfterACrashThatFollowsIt) {
  openScene(scene);
  type(u"Rain");
  advance(300ms);
  ASSERT_TRUE(eventually([&] { return journalRows().size() == 1; }));
  // The pass has taken the text and journalled it once it writes a file.
  hold->writes = true;
  advance(900ms);
  ASSERT_EQ(bloc.state().saveStatus, SaveStatus::saving);
  ASSERT_TRUE(eventually([&] { return !hold->waiting.empty(); })) << "the pass is not writing";
  type(u" Late");
  advance(300ms);
  hold->release();
  // The pass ends by counting the words it saved.
  ASSERT_TRUE(eventually([&] { return bloc.state().wordsToday == 1; }));
  const auto lateUnsaved = [&] {
    const auto rows = journalRows();
    return std::any_of(rows.begin(), rows.end(), [](const data::JournalEntry& row) {
      return !row.flushed && row.content.find("Late") != std::string::npos;
    });
  };
  // Once the pass is done, the keys it did not take are in an unsaved entry.
  ASSERT_TRUE(eventually(lateUnsaved))
      << "the keys typed during the pass are in no unsaved entry";

  // The program ends here, before the next pass.
  EditorOverLibrary next(temp.path());
  await(next.session.open(summary));
  const data::LoadedDocument loaded = await(next.documents.load(scene));
  ASSERT_TRUE(loaded.recovery);
  EXPECT_NE(loaded.recovery->plainText().find(u"Rain Late"), std::u16string::npos);
  await(next.database.close());
}

// A pass fails once its file is in place (the disk failing as the write is
// checked), and the author types on: the keys are journalled on the file as
// it now is, so the next start offers those keys alone, and recovering them
// puts each word in the file once.
TEST_F(EditorBlocHeldWorkTest, keysTypedAfterAPassFailedPastItsWriteAreJournalledOnTheFileItLeft) {
  openScene(scene);
  type(u"Rain");
  hold->failRecord = true;
  advance(1200ms);
  ASSERT_TRUE(eventually([&] { return bloc.state().saveStatus == SaveStatus::failed; }));
  ASSERT_NE(fileText(path(scene)).find("Rain"), std::string::npos) << "the file was not written";
  hold->failRecord = false;
  type(u" Late");
  advance(300ms);
  ASSERT_TRUE(eventually([&] {
    const auto rows = journalRows();
    return rows.size() == 1 && rows[0].content.find("Rain Late") != std::string::npos;
  }));

  // The program ends here, before the next pass: the entry is typed on the
  // file as it is, and recovering adds the one word it lacks.
  EditorOverLibrary next(temp.path());
  await(next.session.open(summary));
  const data::LoadedDocument loaded = await(next.documents.load(scene));
  ASSERT_TRUE(loaded.recovery);
  EXPECT_FALSE(loaded.recoveryBase) << "typed on the file from before the failed pass";
  const format::DocumentText recovered =
      editor::mergeRecovery(loaded.recoveryBase.value_or(loaded.text), *loaded.recovery, loaded.text);
  EXPECT_EQ(recovered.plainText(), u"Rain Late");
  EXPECT_EQ(editor::unsavedWords(loaded.text, *loaded.recovery), 1u);
  await(next.database.close());
}

// The window closes a moment after keys typed while a writer holds the
// scene: its flush journals them then, rather than at the journal's delay,
// and the next start offers them.
TEST_F(EditorBlocTest, aFlushWhileAWriterHoldsTheTextJournalsTheKeysAtOnce) {
  openScene(scene);
  await(bloc.holdForWriter(DocumentSet({scene})));
  type(u"Held keys");
  await(bloc.flushNow());
  const auto rows = journalRows();
  ASSERT_EQ(rows.size(), 1u) << "the keys in no journal entry";
  EXPECT_FALSE(rows[0].flushed);

  EditorOverLibrary next(temp.path());
  await(next.session.open(summary));
  const data::LoadedDocument loaded = await(next.documents.load(scene));
  ASSERT_TRUE(loaded.recovery);
  EXPECT_NE(loaded.recovery->plainText().find(u"Held keys"), std::u16string::npos);
  await(next.database.close());
  bloc.giveBack(DocumentSet({scene}), DocumentSet());
}

// The undo lands while a save of the text before it is under way, taking
// the scene back to the text the file held until then: once the pass has
// written the undone text, the scene differs from its file again and is
// saved in its turn.
TEST_F(EditorBlocHeldWorkTest, undoingWhileTheTextBeforeItIsSavedSavesTheUndoneTextAfter) {
  openScene(scene);
  const std::string file = path(scene);
  const std::string before = fileText(file);
  type(u"Rain");
  advance(300ms);
  ASSERT_TRUE(eventually([&] { return journalRows().size() == 1; }));
  hold->on = true;
  advance(900ms);
  ASSERT_EQ(bloc.state().saveStatus, SaveStatus::saving);
  bloc.add(EditorUndoRequested{});
  platform::testing::runUntilIdle();
  hold->release();
  ASSERT_TRUE(eventually([&] { return bloc.state().saveStatus != SaveStatus::saving; }));
  ASSERT_NE(fileText(file).find("Rain"), std::string::npos) << "the pass under way wrote what it took";

  advance(2000ms);
  EXPECT_TRUE(eventually([&] { return bloc.state().saveStatus == SaveStatus::saved; }));
  EXPECT_EQ(fileText(file), before);
}

// A duplicate of the open project, with a text of its own in the scene it
// holds under the same id and file name, opens while a save of the scene
// waits for the disk: the editor then holds nothing of the project left,
// and the save writes nothing into the duplicate; the text typed stays in
// its own project's journal, to be offered there.
class EditorBlocSwitchTest : public EditorBlocTest {
 protected:
  struct HeldFolder {
    std::string root;  // the folder whose work is held, once set
    std::shared_ptr<HoldableBackend::Hold> hold = std::make_shared<HoldableBackend::Hold>();
  };
  EditorBlocSwitchTest() : EditorBlocSwitchTest(std::make_shared<HeldFolder>()) {}
  void TearDown() override {
    held->hold->release();
    EditorBlocTest::TearDown();
  }

  std::shared_ptr<HeldFolder> held;

 private:
  explicit EditorBlocSwitchTest(std::shared_ptr<HeldFolder> shared)
      : EditorBlocTest([shared](const std::string& root) {
          return std::make_shared<HoldableBackend>(
              root, root == shared->root ? shared->hold : std::make_shared<HoldableBackend::Hold>());
        }),
        held(std::move(shared)) {}
};

TEST_F(EditorBlocSwitchTest, aSaveUnderWayWhenADuplicateOpensWritesNothingIntoIt) {
  const data::ProjectSummary copy = await(projects.duplicate(summary.id));
  const std::string file = path(scene);
  std::ofstream(copy.path + "/" + file, std::ios::binary | std::ios::trunc) << "Other first.\n\nOther second.\n";
  held->root = summary.path;
  await(session.open(summary));  // its folder's work can be held from here on
  openScene(scene);
  const std::string novelBefore = fileText(file);
  const std::string copyBefore = [&] {
    std::ifstream in(copy.path + "/" + file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();

  type(u"Typed in Novel");
  held->hold->on = true;
  advance(1200ms);
  ASSERT_FALSE(held->hold->waiting.empty()) << "nothing of the save is under way";
  const std::shared_ptr<editor::EditorOps> left = bloc.state().ops;
  await(session.open(copy));
  platform::testing::runUntilIdle();
  EXPECT_FALSE(bloc.state().docId);
  EXPECT_FALSE(bloc.state().ops) << "the editor still holds the project left";
  held->hold->release();
  settle();
  // Keys reaching the editor left are followed no more.
  left->editor().execute(std::make_shared<kit::InsertTextRequest>(left->caret(), u"Late "));
  advance(2000ms);

  std::ifstream in(copy.path + "/" + file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), copyBefore);
  EXPECT_EQ(fileText(file), novelBefore);
  std::vector<data::JournalEntry> rows;
  ASSERT_TRUE(eventually([&] {
    rows = journalRows();
    return rows.size() == 1 && rows.front().content.find("Typed in Novel") != std::string::npos;
  }));
  EXPECT_EQ(rows.front().projectId, summary.id);
  EXPECT_FALSE(rows.front().flushed);

  openScene(scene);  // as the root state opens the project's last document
  EXPECT_EQ(ops().flatten().text, u"Other first.\nOther second.");
}

// The duplicate opens at each moment a piece of the editor's work belongs
// to the project left: while a save waits for the disk, or while the
// session already has the duplicate open and the editor has not heard of
// it yet (between two of its awaits). Whatever the editor writes then
// goes into the project left or nowhere: the duplicate's scene, speakers,
// AI marks and journal stay as they were.
struct SwitchMoment {
  const char* name;
  bool journalled;  // the typed words end in the journal of the project left
  void (*act)(class EditorBlocSwitchMomentTest& test, const data::ProjectSummary& copy);
};

void PrintTo(const SwitchMoment& moment, std::ostream* out) { *out << moment.name; }

class EditorBlocSwitchMomentTest : public EditorBlocSwitchTest, public ::testing::WithParamInterface<SwitchMoment> {
 public:
  // The duplicate open as the session's project, its news not yet given to
  // the editor, which still holds the scene of the project left.
  platform::Task<data::OpenProject> openUntold(const data::ProjectSummary& copy) {
    platform::Task<data::OpenProject> opening = session.open(copy);
    EXPECT_TRUE(eventually([&] { return session.current() && session.current()->id() == copy.id; }));
    EXPECT_TRUE(bloc.state().ops) << "the editor heard of the duplicate before the moment";
    return opening;
  }

  // For the moments, which act as the test.
  using EditorBlocTest::advance;
  using EditorBlocTest::type;
  using EditorBlocSwitchTest::held;
  using EditorOverLibrary::bloc;
  using EditorOverLibrary::session;
};

TEST_P(EditorBlocSwitchMomentTest, nothingWrittenAtTheMomentOfTheSwitchReachesTheDuplicate) {
  plan.entries = {format::CodexEntry{"c0000001", "character", "Anna", {}, false, {}, 0xFF112233, {}, {}, {}}};
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"\u201CHi,\u201D she said."}})})));
  const data::ProjectSummary copy = await(projects.duplicate(summary.id));
  await(session.open(copy));
  await(aiMarks.add({{scene, {"p00001"}}}));
  const std::string file = path(scene);
  const std::string copyFile = copy.path + "/" + file;
  std::ofstream(copyFile, std::ios::binary | std::ios::trunc) << "Other first.\n\nOther second.\n";
  const auto copyText = [&] {
    std::ifstream in(copyFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string copyBefore = copyText();
  held->root = summary.path;
  await(session.open(summary));  // its folder's work can be held from here on
  openScene(scene);
  ops().restoreCaret("p00001", 2);

  GetParam().act(*this, copy);
  held->hold->release();
  await(bloc.close());  // every pass under way has ended
  platform::testing::runUntilIdle();

  EXPECT_EQ(copyText(), copyBefore);
  EXPECT_FALSE(fs::exists(copy.path + "/meta/speakers.json")) << "the speakers of the project left written there";
  ASSERT_EQ(session.current()->id(), copy.id);
  EXPECT_EQ(await(aiMarks.marksFor(scene)), std::set<std::string>{"p00001"});
  const std::vector<data::JournalEntry> rows = journalRows();
  for (const data::JournalEntry& row : rows) EXPECT_EQ(row.projectId, summary.id) << row.content;
  const bool journalled = std::any_of(rows.begin(), rows.end(), [&](const data::JournalEntry& row) {
    return row.projectId == summary.id && !row.flushed && row.content.find("Typed in Novel") != std::string::npos;
  });
  EXPECT_EQ(journalled, GetParam().journalled);
}

const SwitchMoment switchMoments[] = {
    {"ASaveWaitingForTheDisk", true,
     [](EditorBlocSwitchMomentTest& test, const data::ProjectSummary& copy) {
       test.type(u"Typed in Novel");
       test.held->hold->on = true;
       test.advance(EditorBloc::kAutosaveDelay);
       ASSERT_FALSE(test.held->hold->waiting.empty()) << "nothing of the save is under way";
       await(test.session.open(copy));
       platform::testing::runUntilIdle();
       ASSERT_FALSE(test.bloc.state().ops) << "the editor still holds the project left";
     }},
    {"ASaveAboutToJournal", false,
     [](EditorBlocSwitchMomentTest& test, const data::ProjectSummary& copy) {
       test.type(u"Typed in Novel");
       platform::Task<data::OpenProject> opening = test.openUntold(copy);
       test.advance(EditorBloc::kAutosaveDelay);
       await(std::move(opening));
     }},
    // The save lists the speakers while the duplicate opens, and goes on to
    // write them once the session has it open.
    {"ASaveAboutToWriteTheSpeakers", false,
     [](EditorBlocSwitchMomentTest& test, const data::ProjectSummary& copy) {
       test.bloc.add(EditorSpeakerTagged("c0000001"));
       ASSERT_TRUE(eventually([&] { return test.bloc.state().editRevision > 0; }));
       test.held->hold->on = true;
       test.advance(EditorBloc::kAutosaveDelay);
       ASSERT_FALSE(test.held->hold->waiting.empty()) << "the speakers are not being listed";
       platform::Task<data::OpenProject> opening = test.openUntold(copy);
       test.held->hold->release();
       await(std::move(opening));
     }},
    {"AnAiMarkCleared", false,
     [](EditorBlocSwitchMomentTest& test, const data::ProjectSummary& copy) {
       platform::Task<data::OpenProject> opening = test.openUntold(copy);
       test.bloc.add(EditorAiMarksCleared(false));
       await(std::move(opening));
     }},
};

INSTANTIATE_TEST_SUITE_P(Moments, EditorBlocSwitchMomentTest, ::testing::ValuesIn(switchMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// Read-aloud moves the reading mark through the open editor; the author's
// history, the saved state and the file never see it.
TEST_F(EditorBlocTest, theReadingMarkMovesOutsideTheHistoryAndIsNeverSaved) {
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"One two. Three four."}})})));
  openScene(scene);
  auto readAt = [&](std::string node, int start, int end) {
    editor().execute(std::make_shared<editor::SetReadingRequest>(std::move(node), start, end));
    platform::testing::runUntilIdle();
  };
  auto text = [&] { return ops().document().nodes()[0]->text.text(); };
  ops().restoreCaret("p00001", 20);
  type(u" Typed.");
  advance(2000ms);
  settle();
  ASSERT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  const std::string saved = fileText(path(scene));
  const std::size_t journal = journalRows().size();
  const std::size_t snapshots = snapshotCount();

  readAt("p00001", 0, 8);
  readAt("p00001", 9, 20);
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  advance(2000ms);
  settle();
  EXPECT_EQ(fileText(path(scene)), saved);
  EXPECT_EQ(journalRows().size(), journal);
  EXPECT_EQ(snapshotCount(), snapshots);

  bloc.add(EditorUndoRequested{});
  platform::testing::runUntilIdle();
  EXPECT_EQ(text(), u"One two. Three four.") << "the first undo takes back the typing";
  readAt("p00001", 9, 20);
  EXPECT_TRUE(editor().canRedo()) << "a mark move keeps the redo";
  bloc.add(EditorRedoRequested{});
  platform::testing::runUntilIdle();
  EXPECT_EQ(text(), u"One two. Three four. Typed.");

  // Saved while a sentence is marked: the file holds the text alone.
  ops().restoreCaret("p00001", 27);
  type(u" More.");
  readAt("p00001", 21, 27);
  advance(2000ms);
  settle();
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_NE(fileText(path(scene)).find("Typed. More."), std::string::npos);
  EXPECT_EQ(fileText(path(scene)).find("reading"), std::string::npos);
  readAt({}, 0, 0);
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
}

TEST_F(EditorBlocTest, taggingASpeakerWritesOnlyTheSpeakerFile) {
  plan.entries = {format::CodexEntry{"c0000001", "character", "Anna", {}, false, {}, 0xFF112233, {}, {}, {}}};
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"\u201CHi,\u201D she said."}})})));
  openScene(scene);
  const std::string before = fileText(path(scene));
  const std::size_t snapshots = snapshotCount();
  ops().restoreCaret("p00001", 2);
  bloc.add(EditorSpeakerTagged("c0000001"));
  platform::testing::runUntilIdle();
  ASSERT_TRUE(eventually([&] { return bloc.state().editRevision > 0; }));
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_FALSE(fileExists("meta/speakers.json"));
  advance(1200ms);
  ASSERT_TRUE(eventually([&] { return fileExists("meta/speakers.json"); }));
  settle();
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_EQ(fileText(path(scene)), before);
  EXPECT_FALSE(fileExists("meta/spoken.json"));
  EXPECT_FALSE(fileExists(editor::AiMarksRepository::kPath));
  EXPECT_TRUE(journalRows().empty());
  EXPECT_EQ(snapshotCount(), snapshots);
  editor::SpeakerRepository stored(access);
  EXPECT_EQ(await(stored.forDocument(scene)), (std::vector<editor::SpeakerSpan>{{"p00001", 0, 5, "c0000001"}}));
}

// A mark changes no text: the flush writes only that mark's file, and a
// second flush finds nothing to write.
struct MarkChange {
  const char* name;
  const char* file;
  const char* otherFile;
  void (*make)(EditorBloc& bloc, editor::EditorOps& ops);
};

class EditorMarksFlushTest : public EditorBlocTest, public ::testing::WithParamInterface<MarkChange> {};

TEST_P(EditorMarksFlushTest, flushNowSavesAChangeOfMarksAlone) {
  plan.entries = {format::CodexEntry{"c0000001", "character", "Anna", {}, false, {}, std::nullopt, {}, {}, {}}};
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"Spoken line"}})})));
  openScene(scene);
  const std::string before = fileText(path(scene));
  GetParam().make(bloc, ops());
  ASSERT_TRUE(eventually([&] { return bloc.state().editRevision > 0; }));
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  await(bloc.flushNow());
  ASSERT_TRUE(fileExists(GetParam().file));
  EXPECT_FALSE(fileExists(GetParam().otherFile));
  EXPECT_EQ(fileText(path(scene)), before);
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);

  const auto written = fs::last_write_time(summary.path + "/" + GetParam().file);
  const EditorState settled = bloc.state();
  await(bloc.flushNow());
  platform::testing::runUntilIdle();
  EXPECT_EQ(fs::last_write_time(summary.path + "/" + GetParam().file), written);
  EXPECT_TRUE(bloc.state() == settled);
}

const MarkChange markChanges[] = {
    {"speaker", "meta/speakers.json", "meta/spoken.json",
     [](EditorBloc& bloc, editor::EditorOps& ops) {
       ops.restoreCaret("p00001", 3);
       bloc.add(EditorSpeakerTagged("c0000001"));
     }},
    {"spoken", "meta/spoken.json", "meta/speakers.json",
     [](EditorBloc& bloc, editor::EditorOps& ops) {
       const std::string node = bloc.state().mapping->nodeIdForParagraph("p00001");
       editor::SpokenOps(ops).setSpoken({node, 0, 6, u"Spoken", std::nullopt, {}}, u"Said");
     }},
};

INSTANTIATE_TEST_SUITE_P(Marks, EditorMarksFlushTest, ::testing::ValuesIn(markChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The text is safe even when the caret position cannot be stored: the lost
// position is reported and the save counts as done.
TEST_F(EditorBlocTest, aFailureToStoreTheCaretIsReportedNotAFailedSave) {
  openScene(scene);
  await(
      database.custom("CREATE TRIGGER no_resume BEFORE UPDATE OF last_cursor_para ON projects "
                      "BEGIN SELECT RAISE(ABORT, 'caret store broken'); END"));
  platform::testing::CollectedErrors errors;
  type(u"Saved all the same");
  advance(800ms);  // the caret waits for the text it stands in, which the save pass after it stores
  EXPECT_TRUE(errors.messages().empty());
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::dirty);
  advance(400ms);
  ASSERT_TRUE(eventually([&] { return errors.messages().size() == 1; }));
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_NE(fileText(path(scene)).find("Saved all the same"), std::string::npos);
  for (const auto& message : errors.messages()) EXPECT_NE(message.find("caret store broken"), std::string::npos);
  EXPECT_FALSE(await(projects.get(summary.id))->cursor);
}

// Closing straight after asking for a flush loses nothing of a long text:
// the save takes the paragraphs as they were asked for, and the close waits
// for it before the tracker goes.
TEST_F(EditorBlocTest, aLongDocumentFlushedAndClosedAtOnceKeepsEveryParagraph) {
  await(documents.save(scene, longText(3000, u"Saved")));
  openScene(scene);
  type(u"Typed first. ");
  const format::DocumentText expected = bloc.state().mapping->fromEditor(editor().document());
  ASSERT_EQ(expected.paragraphs().size(), 3000u);
  platform::Task<void> flushing = bloc.flushNow();
  platform::Task<> closing = bloc.close();
  await(std::move(flushing));
  await(std::move(closing));
  EXPECT_EQ(await(documents.load(scene)).text, expected);
}

// A long document's speaker and spoken marks are saved as the editor holds
// them, paragraph by paragraph: moved by typing, added, gone with their
// paragraph, and changed again while a save is under way. A save after
// typing elsewhere writes no mark file.
TEST_F(EditorBlocTest, theMarksOfALongDocumentAreSavedAsTheEditorHoldsThem) {
  plan.entries = {format::CodexEntry{"c0000001", "character", "Anna", {}, false, {}, 0xFF112233, {}, {}, {}},
                  format::CodexEntry{"c0000002", "character", "Ben", {}, false, {}, 0xFF332211, {}, {}, {}}};
  await(documents.save(scene, longText(3000, u"Saved")));
  editor::SpeakerRepository speakerFile(access);
  editor::SpokenRepository spokenFile(access);
  await(speakerFile.save(scene, {{"p0000010", 0, 5, "c0000001"}, {"p0002990", 2, 8, "c0000002"}}));
  await(spokenFile.save(scene, {{"p0001000", 0, 5, u"Saved", std::nullopt, std::nullopt}}));
  openScene(scene);
  auto node = [&](const std::string& paragraphId) { return bloc.state().mapping->nodeIdForParagraph(paragraphId); };
  auto held = [&] {
    return std::pair(editor::SpeakerOps(ops()).collectSpeakers(*bloc.state().mapping),
                     editor::SpokenOps(ops()).collectSpoken(*bloc.state().mapping));
  };
  auto stored = [&] { return std::pair(await(speakerFile.forDocument(scene)), await(spokenFile.forDocument(scene))); };

  ops().restoreCaret(node("p0000010"), 0);
  type(u"Moved ");
  ops().restoreCaret(node("p0001000"), 0);
  type(u"Moved ");
  editor().execute(std::make_shared<editor::SetSpeakerRequest>(
      node("p0002000"), 0, 5, std::make_shared<editor::SpeakerAttribution>("c0000003", 0xFF000000)));
  const int endOf2989 = editor().document().textNode(node("p0002989"))->text.length();
  editor().execute(std::make_shared<kit::DeleteContentRequest>(
      kit::DocumentRange{{node("p0002989"), endOf2989}, {node("p0002991"), 0}}));
  platform::testing::runUntilIdle();
  await(bloc.flushNow());
  const std::vector<editor::SpeakerSpan> speakers{{"p0000010", 6, 11, "c0000001"}, {"p0002000", 0, 5, "c0000003"}};
  const std::vector<editor::SpokenSpan> spoken{{"p0001000", 6, 11, u"Saved", std::nullopt, std::nullopt}};
  EXPECT_EQ(held(), std::pair(speakers, spoken));
  EXPECT_EQ(stored(), held());

  // Marks changed while a save is under way are saved by the next pass.
  platform::Task<void> flushing = bloc.flushNow();
  ops().restoreCaret(node("p0000010"), 0);
  type(u"Again ");
  editor::SpokenOps(ops()).setSpoken({node("p0000020"), 0, 5, u"Saved", std::nullopt, {}}, u"Said");
  platform::testing::runUntilIdle();
  await(std::move(flushing));
  await(bloc.flushNow());
  EXPECT_EQ(held().first.front(), (editor::SpeakerSpan{"p0000010", 12, 17, "c0000001"}));
  EXPECT_EQ(held().second.size(), 2u);
  EXPECT_EQ(stored(), held());
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);

  const auto speakersWritten = fs::last_write_time(summary.path + "/meta/speakers.json");
  const auto spokenWritten = fs::last_write_time(summary.path + "/meta/spoken.json");
  ops().restoreCaret(node("p0000500"), 0);
  type(u"Unmarked ");
  await(bloc.flushNow());
  EXPECT_EQ(fs::last_write_time(summary.path + "/meta/speakers.json"), speakersWritten);
  EXPECT_EQ(fs::last_write_time(summary.path + "/meta/spoken.json"), spokenWritten);
  EXPECT_EQ(stored(), held());
}

TEST_F(EditorBlocTest, reopeningTheOpenDocumentSavesItsEditsFirst) {
  openScene(scene);
  type(u"Kept through a reload");
  const auto revision = bloc.state().docRevision;
  bloc.add(EditorOpenRequested(scene));
  ASSERT_TRUE(eventually([&] { return bloc.state().docRevision == revision + 1; }));
  EXPECT_NE(fileText(path(scene)).find("Kept through a reload"), std::string::npos);
  EXPECT_EQ(bloc.state().ops->flatten().text, u"Kept through a reload");
}

TEST_F(EditorBlocTest, aSlowerOlderOpenDoesNotOverwriteANewerOne) {
  openScene(scene);
  const std::string other = addScene("n0000002", "Other");
  plan.holdNext = true;  // the first of the two opens waits on the codex
  bloc.add(EditorOpenRequested(scene));
  ASSERT_TRUE(eventually([&] { return !plan.held.empty(); }));
  bloc.add(EditorOpenRequested(other));
  ASSERT_TRUE(eventually([&] { return bloc.state().docId == other && bloc.state().status == EditorStatus::ready; }));
  plan.releaseHeld();
  platform::testing::runUntilIdle();
  EXPECT_EQ(bloc.state().docId, other);
  EXPECT_EQ(bloc.state().title, "Other");
}

TEST_F(EditorBlocTest, aFailedSaveEndsTheFlushAndTheNextPassRecovers) {
  openScene(scene);
  type(u"Unsaved");
  // The project closes under the editor: the pass fails, the flush returns.
  session.close();
  await(bloc.flushNow());
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::failed);
  type(u"!");
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::failed);  // an edit does not hide the failure
  await(session.open(summary));
  await(bloc.flushNow());
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_NE(fileText(path(scene)).find("Unsaved!"), std::string::npos);
}

// A pipe put in the open scene's place while the author types: every retry
// of the failed save once took a snapshot, one each 2 s with nobody typing,
// and the banner had no reason to give. The failure says what is in the way
// at each retry without a snapshot, and once it is gone the typing saves.
TEST_F(EditorBlocTest, aPipeInTheFilesPlaceFailsTheSaveWithItsReasonAndNoSnapshots) {
  openScene(scene);
  type(u"Typed");
  await(bloc.flushNow());
  const std::string file = summary.path + "/" + path(scene);
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const std::size_t snapshots = snapshotCount();
  type(u" on");
  await(bloc.flushNow());
  ASSERT_EQ(bloc.state().saveStatus, SaveStatus::failed);
  EXPECT_EQ(bloc.state().saveFailureReason.value_or(""),
            "\u201C" + bloc.state().title + "\u201D (" + path(scene) +
                ") is a pipe, a device or a socket rather than a file, so Tavro writes nothing over it.");
  for (int retry = 0; retry < 5; ++retry) advance(EditorBloc::kRetryDelay);
  settle();
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::failed);
  EXPECT_EQ(snapshotCount(), snapshots) << "no snapshot of a pipe";

  fs::remove(file);
  advance(EditorBloc::kRetryDelay);
  settle();
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_FALSE(bloc.state().saveFailureReason);
  EXPECT_NE(fileText(path(scene)).find("Typed on"), std::string::npos);
}

TEST_F(EditorBlocTest, theCaretAndScrollAreStored800MsAfterTheyLastMoved) {
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"Caret here"}})})));
  openScene(scene);
  ops().restoreCaret("p00001", 5);
  bloc.add(EditorScrolled(120.0));
  platform::testing::runUntilIdle();
  advance(799ms);
  EXPECT_FALSE(await(projects.get(summary.id))->cursor);
  advance(1ms);
  ASSERT_TRUE(eventually([&] { return await(projects.get(summary.id))->cursor.has_value(); }));
  const auto stored = await(projects.get(summary.id));
  EXPECT_EQ(stored->cursor, (data::CursorPosition{"p00001", 5}));
  EXPECT_EQ(stored->lastScroll, 120.0);
  EXPECT_EQ(stored->lastDocId, scene);
}

// The stored caret is measured on the text saved with it: one stored
// before the words typed ahead of it are saved would, after a crash, stand
// that many characters further on in the file, inside a word.
TEST_F(EditorBlocTest, theCaretIsStoredOnlyOnceTheTextItStandsInIsSaved) {
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"The ferry left at dawn."}})})));
  openScene(scene);
  ops().restoreCaret("p00001", 9);
  type(u" slowly");
  advance(EditorBloc::kResumeDelay);
  EXPECT_EQ(fileText(path(scene)).find("slowly"), std::string::npos) << "saved before the caret was due";
  EXPECT_NE(await(projects.get(summary.id))->cursor, (data::CursorPosition{"p00001", 16}))
      << "stored ahead of the text it stands in";
  advance(EditorBloc::kAutosaveDelay);
  settle();
  ASSERT_TRUE(eventually([&] { return await(projects.get(summary.id))->cursor.has_value(); }));
  EXPECT_NE(fileText(path(scene)).find("The ferry slowly left"), std::string::npos);
  EXPECT_EQ(await(projects.get(summary.id))->cursor, (data::CursorPosition{"p00001", 16}));
}

// Unsaved text too long to open leaves the file to open as it is and tells
// the author, once, where it was set aside; nothing is offered to recover.
TEST_F(EditorBlocTest, unsavedTextTooLongToOpenIsToldOnceAndTheFileOpens) {
  await(documents.save(scene, format::DocumentText({format::Paragraph("p00001", {{u"On disk"}})})));
  await(
      documents.journal(scene, format::DocumentText({format::Paragraph("p00001", {{std::u16string(200'000, u'x')}})})));
  std::vector<std::string> notices;
  auto subscription = bloc.stream().listen([&](const EditorState& s) {
    if (s.notice) notices.push_back(*s.notice);
  });
  openScene(scene);
  ASSERT_TRUE(eventually([&] { return !notices.empty(); }));
  EXPECT_NE(notices[0].find("was set aside: it holds a paragraph of more than 40,000 characters"), std::string::npos)
      << notices[0];
  EXPECT_EQ(bloc.state().status, EditorStatus::ready);
  EXPECT_EQ(ops().flatten().text, u"On disk");
  EXPECT_FALSE(bloc.state().recovery);
  EXPECT_FALSE(bloc.state().notice);
  // Coming back to the scene, typing and saving tell it no more.
  const std::string other = addScene("n0000002", "Other");
  openScene(other);
  openScene(scene);
  type(u", typed");
  advance(2000ms);
  await(bloc.flushNow());
  openScene(other);
  openScene(scene);
  EXPECT_EQ(notices.size(), 1u) << notices.back();
  EXPECT_EQ(ops().flatten().text, u"On disk, typed");
}

class EditorRecoveryTest : public EditorBlocTest {
 protected:
  void SetUp() override {
    EditorBlocTest::SetUp();
    await(documents.save(scene, text(u"On disk")));
    await(documents.journal(scene, text(u"From the journal")));
    openScene(scene);
  }
  static format::DocumentText text(const std::u16string& words) {
    return format::DocumentText({format::Paragraph("p00001", {{words}})});
  }
};

TEST_F(EditorRecoveryTest, journalTextSurvivesTypingUntilTheAuthorChooses) {
  ASSERT_TRUE(bloc.state().recovery);
  ASSERT_EQ(*bloc.state().recovery, text(u"From the journal"));
  EXPECT_EQ(ops().flatten().text, u"On disk");
  type(u" and more");
  advance(2000ms);
  await(bloc.flushNow());
  EXPECT_EQ(bloc.state().saveStatus, SaveStatus::saved);
  EXPECT_NE(fileText(path(scene)).find("On disk and more"), std::string::npos);
  const auto rows = journalRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(rows[0].flushed);
  EXPECT_NE(rows[0].content.find("From the journal"), std::string::npos);
  ASSERT_TRUE(bloc.state().recovery);
  EXPECT_EQ(*bloc.state().recovery, text(u"From the journal"));
}

// Opening another document saves what was typed while the choice was open;
// when the document comes back the journal text is offered again, merged
// with what was saved meanwhile, and recovering it then keeps both.
TEST_F(EditorRecoveryTest, textTypedWhileTheChoiceIsOpenIsSavedWhenAnotherDocumentOpens) {
  type(u" typed meanwhile");
  openScene(addScene("n0000002", "Other"));
  EXPECT_NE(fileText(path(scene)).find("On disk typed meanwhile"), std::string::npos);
  openScene(scene);
  EXPECT_EQ(ops().flatten().text, u"On disk typed meanwhile");
  ASSERT_TRUE(bloc.state().recovery);
  EXPECT_EQ(*bloc.state().recovery, text(u"From the journal typed meanwhile"));
  EXPECT_EQ(bloc.state().recoveryWords, 3u);

  const auto revision = bloc.state().docRevision;
  bloc.add(EditorRecoveryResolved(true));
  ASSERT_TRUE(eventually([&] { return bloc.state().docRevision == revision + 1; }));
  EXPECT_EQ(ops().flatten().text, u"From the journal typed meanwhile");
}

// Typed while the offer shows and not yet saved: the journal has it within
// its usual delay, merged with the text on offer.
TEST_F(EditorRecoveryTest, textTypedWhileTheChoiceIsOpenIsJournalledWithTheOffer) {
  type(u" typed meanwhile");
  advance(EditorBloc::kJournalDelay);
  ASSERT_TRUE(eventually([&] {
    const auto rows = journalRows();
    return rows.size() == 1 && rows[0].content.find("From the journal typed meanwhile") != std::string::npos;
  }));
  EXPECT_FALSE(journalRows()[0].flushed);
  EXPECT_NE(fileText(path(scene)).find("On disk"), std::string::npos);
  EXPECT_EQ(fileText(path(scene)).find("typed meanwhile"), std::string::npos);
}

// Typed and saved while the offer was open, then recovered: the file holds
// both texts, the project as it was is in a snapshot, and nothing is offered
// again, neither at the reopen nor at the next start.
TEST_F(EditorRecoveryTest, recoverKeepsWhatWasSavedSinceAndSnapshotsTheProjectFirst) {
  type(u" typed meanwhile");
  await(bloc.flushNow());
  ASSERT_NE(fileText(path(scene)).find("On disk typed meanwhile"), std::string::npos);
  const std::size_t snapshotsBefore = snapshotCount();
  bloc.add(EditorRecoveryResolved(true));
  const auto revision = bloc.state().docRevision;
  ASSERT_TRUE(eventually([&] { return bloc.state().docRevision == revision + 1; }));
  EXPECT_EQ(ops().flatten().text, u"From the journal typed meanwhile");
  EXPECT_NE(fileText(path(scene)).find("From the journal typed meanwhile"), std::string::npos);
  EXPECT_FALSE(bloc.state().recovery);
  for (const auto& row : journalRows()) EXPECT_TRUE(row.flushed);

  const auto snapshots = await(session.folder().snapshots().list());
  ASSERT_EQ(snapshots.size(), snapshotsBefore + 1);
  const auto taken = std::find_if(snapshots.begin(), snapshots.end(),
                                  [](const auto& s) { return s.reason == format::SnapshotReason::restore; });
  ASSERT_NE(taken, snapshots.end());
  EXPECT_EQ(taken->note, bloc.state().title + " before recovering unsaved text");
  const auto before = await(session.folder().snapshots().fileAt(*taken, path(scene)));
  ASSERT_TRUE(before);
  EXPECT_NE(std::string(before->begin(), before->end()).find("On disk typed meanwhile"), std::string::npos);

  EditorOverLibrary next(temp.path());
  await(next.session.open(summary));
  EXPECT_FALSE(await(next.documents.load(scene)).recovery);
  await(next.database.close());
}

TEST_F(EditorRecoveryTest, recoverWithNothingTypedOffersNothingAfterTheReopen) {
  const auto revision = bloc.state().docRevision;
  bloc.add(EditorRecoveryResolved(true));
  ASSERT_TRUE(eventually([&] { return bloc.state().docRevision == revision + 1; }));
  EXPECT_EQ(ops().flatten().text, u"From the journal");
  EXPECT_FALSE(bloc.state().recovery);
}

TEST_F(EditorRecoveryTest, discardDeletesTheJournalAndKeepsTheFileText) {
  bloc.add(EditorRecoveryResolved(false));
  ASSERT_TRUE(eventually([&] { return !bloc.state().recovery; }));
  EXPECT_TRUE(journalRows().empty());
  EXPECT_EQ(ops().flatten().text, u"On disk");
}

// A scene left while its text loads: the unsaved text its open set aside
// is told all the same, where the sentence went with the open left behind
// and nothing said where the text had gone.
TEST_F(EditorBlocTest, unsavedTextSetAsideByAnOpenLeftWhileItLoadsIsTold) {
  const std::string other = addScene("n0000002", "Other");
  await(
      documents.journal(scene, format::DocumentText({format::Paragraph("p00001", {{std::u16string(200'000, u'x')}})})));
  std::vector<std::string> notices;
  auto subscription = bloc.stream().listen([&](const EditorState& s) {
    if (s.notice) notices.push_back(*s.notice);
  });
  bloc.add(EditorOpenRequested(scene));
  openScene(other);
  ASSERT_TRUE(eventually([&] { return !notices.empty(); }));
  EXPECT_NE(notices[0].find("was set aside: it holds a paragraph of more than 40,000 characters"), std::string::npos)
      << notices[0];
  EXPECT_EQ(bloc.state().docId, other);
}

// A long journal text and a long text typed meanwhile: the offer counts the
// journal's unsaved words only, and recovering keeps every paragraph of both.
TEST_F(EditorBlocTest, recoveringALongDocumentKeepsBothTextsWhole) {
  const format::DocumentText saved = longText(3000, u"Saved");
  format::DocumentText journalled = saved;
  for (std::size_t i : {10u, 1500u}) {
    const format::Paragraph& p = journalled.paragraphs()[i];
    journalled =
        journalled.replaceParagraph(i, p.withRuns({format::Run{p.plainText() + u" Five more journalled words here."}}));
  }
  await(documents.save(scene, saved));
  await(documents.journal(scene, journalled));
  openScene(scene);
  ASSERT_TRUE(bloc.state().recovery);
  EXPECT_EQ(*bloc.state().recovery, journalled);
  EXPECT_EQ(bloc.state().recoveryWords, 10u);
  ops().restoreCaret("p0002999", 0);
  type(u"Typed meanwhile. ");
  format::DocumentText expected = journalled;
  expected = expected.replaceParagraph(
      2999, expected.paragraphs()[2999].withRuns(
                bloc.state().mapping->fromEditor(editor().document()).paragraphs()[2999].runs()));

  const auto revision = bloc.state().docRevision;
  bloc.add(EditorRecoveryResolved(true));
  ASSERT_TRUE(eventually([&] { return bloc.state().docRevision == revision + 1; }));
  EXPECT_EQ(await(documents.load(scene)).text, expected);
  EXPECT_EQ(bloc.state().mapping->fromEditor(editor().document()), expected);
  EXPECT_FALSE(bloc.state().recovery);
}

// The process dies between the journal write and the save; the next open
// offers the journal text.
TEST(EditorCrashTest, aKillBetweenJournalAndSaveLeavesRecoveryText) {
  const fs::path root = fs::temp_directory_path() / ("tavro-editor-crash-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child edits and journals, then is killed before its autosave.
    EditorOverLibrary process(root);
    auto summary = await(process.projects.create("Crash", format::ProjectType::novel));
    await(process.session.open(summary));
    process.bloc.add(EditorOpenRequested(*summary.lastDocId));
    if (!eventually([&] { return process.bloc.state().status == EditorStatus::ready; })) _exit(2);
    const auto at = process.bloc.state().ops->caret();
    process.bloc.state().ops->editor().execute(std::make_shared<kit::InsertTextRequest>(at, u"Typed before the crash"));
    platform::testing::runUntilIdle();
    process.clock.advance(300ms);
    if (!eventually([&] { return !await(process.database.journalEntries().select()).empty(); })) _exit(3);
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  {
    EditorOverLibrary process(root);
    const auto summary = await(process.projects.lastOpened());
    ASSERT_TRUE(summary);
    await(process.session.open(*summary));
    process.bloc.add(EditorOpenRequested(*summary->lastDocId));
    ASSERT_TRUE(eventually([&] { return process.bloc.state().status == EditorStatus::ready; }));
    ASSERT_TRUE(process.bloc.state().recovery);
    EXPECT_EQ(process.bloc.state().recovery->plainText(), u"Typed before the crash");
    await(process.bloc.close());
    await(process.database.close());
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavro::bloc::testing
