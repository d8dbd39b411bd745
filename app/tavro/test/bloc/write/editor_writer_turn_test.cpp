// Whatever writes the open scene's file (an Apply, its undo, a restore from
// History, the recovery of journal text, Contents' merge) takes the editor's
// text first and gives it back reloaded: the keys typed from that moment
// until the reload, and a save falling due meanwhile, are put on top of the
// file's new text and never written over it.
#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/bloc/contents/binder_bloc.hpp"
#include "tavro/bloc/find_replace/find_replace_cubit.hpp"
#include "tavro/bloc/library/history_cubit.hpp"
#include "tavro/bloc/shared/editor_bloc_document_port.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_session_port.hpp"

#include "../../editor/changeset_test_project.hpp"
#include "../../session_scene_project.hpp"
#include "../editor_bloc_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tavro::bloc {
namespace {

using editor::testing::readFile;
using editor::testing::waitUntilDone;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class WriterTurnTest : public ::testing::Test, protected tavro::testing::SessionSceneProject {
 protected:
  WriterTurnTest() {
    addScene("one00001", "One", {u"L1 words 1.", u"L2 words 1.", u"L3 words 1."});
    addScene("two00002", "Two", {u"M1 words 2."});
    addScene("thr00003", "Three", {u"N1 quiet 3."});
    waitUntilDone(session->reload());
    editor.add(EditorOpenRequested("one00001"));
    EXPECT_TRUE(testing::eventually([&] { return editor.state().status == EditorStatus::ready; }));
  }
  ~WriterTurnTest() override {
    if (review) waitUntilDone(review->close());
    waitUntilDone(editor.close());
  }

  // Find "words", replace "WORDS": the review of the open scene's three items.
  ChangesetReviewCubit& reviewReplace() {
    data::ProjectSearch search(*session);
    FindReplaceCubit find(
        search, [this] { return editor.flushNow(); }, std::string("one00001"));
    find.setQuery("words");
    find.setReplacement("WORDS");
    waitUntilDone(find.search());
    review = std::make_unique<ChangesetReviewCubit>(
        applier, waitUntilDone(find.buildChangeset()), [] {}, port,
        [this](editor::AppliedChangeset) -> Task<void> {
          typeBetween();
          co_return;
        },
        [this](editor::AppliedChangeset) -> Task<void> {
          typeBetween();
          co_return;
        });
    waitUntilDone(find.close());
    return *review;
  }

  std::u16string shown() const { return editor.state().ops->flatten().text; }
  // As the file's words: a scene break is a paragraph of none.
  std::string shownWords() const {
    std::u16string words = shown();
    std::erase(words, u'\u2042');
    return platform::toUtf8(words);
  }
  std::string file() const { return readFile(fs::path(projectFolder) / "text" / "one00001.md"); }
  static std::string wordsOf(const format::DocumentText& text) {
    std::string words;
    for (const format::Paragraph& paragraph : text.paragraphs()) {
      words += (words.empty() ? "" : "\n") + platform::toUtf8(paragraph.plainText());
    }
    return words;
  }
  // The file's words without the paragraph ids the program writes.
  std::string fileWords() const { return wordsOf(waitUntilDone(session->folder().readText("text/one00001.md"))); }
  void typeAtTheEnd(const std::u16string& text) { testing::typeAtTheEnd(editor, text); }
  // After the writer wrote, before it gave the text back: keys, and the
  // save they start falling due.
  void typeBetween() {
    if (!typeInWriter) return;
    typeAtTheEnd(u" Tide.");
    clock.advance(EditorBloc::kSaveCeiling);
    platform::testing::runUntilIdle();
  }

  // Starts the writer, which says when it wrote, holds the reopen that
  // follows it before it takes the file's text, types into the scene then,
  // and lets it go on.
  void typeWhileReopening(const std::function<std::function<bool()>()>& write) {
    const int revision = editor.state().docRevision;
    plan.holdNext = true;  // the reopen asks for the codex's colours
    const std::function<bool()> wrote = write();
    ASSERT_TRUE(testing::eventually([&] { return !plan.held.empty(); }));
    typeAtTheEnd(u" Rain.");
    clock.advance(EditorBloc::kSaveCeiling);
    plan.releaseHeld();
    EXPECT_TRUE(testing::eventually(wrote));
    ASSERT_TRUE(testing::eventually(
        [&] { return editor.state().status == EditorStatus::ready && editor.state().docRevision > revision; }));
    platform::testing::runUntilIdle();
  }
  // The scene saved by its next save.
  void saveAndSettle() {
    clock.advance(EditorBloc::kSaveCeiling);
    ASSERT_TRUE(testing::eventually([&] { return editor.state().saveStatus == SaveStatus::saved; }));
  }

  editor::SessionChangesetProject project{*session};
  editor::ChangesetApplier applier{*database, project};
  data::DocumentRepository documents{*database, *session};
  editor::SessionAccess access{*session};
  editor::AiMarksRepository aiMarks{access};
  testing::FakePlan plan;
  testing::RepositoryBinder binder{*session};
  platform::testing::FakeClock clock;
  EditorBloc editor{aiMarks, binder, documents, plan, *session, clock};
  EditorBlocDocumentPort port{editor};
  std::unique_ptr<ChangesetReviewCubit> review;
  bool typeInWriter = true;
};

struct Road {
  const char* name;
  // Makes ready what the writer needs, typing nothing.
  std::function<void(WriterTurnTest&)> prepare;
  // Starts the writer: true once it wrote.
  std::function<std::function<bool()>(WriterTurnTest&)> write;
  std::string expected;  // the scene's words: the writer's and the keys
};

// A writer whose end is its task's.
std::function<bool()> whenDone(Task<bool> task) {
  auto running = std::make_shared<Task<bool>>(std::move(task));
  return [running] { return running->isDone() && running->result(); };
}

// What the roads reach: the writers, and journal text to recover.
class WriterRoads : public WriterTurnTest {
 public:
  using WriterTurnTest::editor;
  // The accessors the roads reach.
  ChangesetReviewCubit& replaceReview() { return reviewReplace(); }
  ChangesetReviewCubit& current() { return *review; }
  void applyQuietly() {
    typeInWriter = false;
    waitUntilDone(reviewReplace().apply());
    ASSERT_EQ(review->state().status, ReviewStatus::applied);
    ASSERT_TRUE(testing::eventually([&] { return shown() == u"L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1."; }));
    typeInWriter = true;
  }
  HistoryCubit& history() {
    if (!historyCubit) historyCubit = std::make_unique<HistoryCubit>(*session, "one00001", port);
    return *historyCubit;
  }
  std::string newestSnapshot() { return waitUntilDone(session->folder().snapshots().list()).front().id; }
  // The scene opened again with journal text to recover, as after a crash:
  // " Kept." typed at the end of one of its paragraphs.
  void offerJournalText(std::size_t keptIn = 2) {
    editor.add(EditorOpenRequested("two00002"));
    ASSERT_TRUE(testing::eventually([&] { return editor.state().docId == "two00002"; }));
    journalKeptIn(keptIn);
    reopenWithRecovery();
  }
  // The journal holds the scene's file as it is now with " Kept." typed at
  // the end of that paragraph, as the editor journals it.
  void journalKeptIn(std::size_t paragraph) {
    std::vector<format::Paragraph> journalled =
        waitUntilDone(session->folder().readText("text/one00001.md")).paragraphs();
    format::Paragraph& typed = journalled.at(paragraph);
    typed = format::Paragraph(typed.id(), {format::Run{typed.plainText() + u" Kept."}});
    waitUntilDone(documents.journal("one00001", format::DocumentText(std::move(journalled))));
  }
  void reopenWithRecovery() {
    editor.add(EditorOpenRequested("one00001"));
    ASSERT_TRUE(
        testing::eventually([&] { return editor.state().docId == "one00001" && editor.state().recovery != nullptr; }));
  }
  // The replace of "words" applied, typing nothing.
  void applyWithoutTyping() {
    typeInWriter = false;
    waitUntilDone(reviewReplace().apply());
    ASSERT_EQ(review->state().status, ReviewStatus::applied);
    typeInWriter = true;
  }
  // The scene's unsaved journal entries, as words, once every entry under
  // way has landed: an entry of another scene lands behind them and goes.
  std::vector<std::string> journalledWords() {
    const format::DocumentText beside({format::Paragraph("s00001", {format::Run{u"Beside."}})});
    waitUntilDone(documents.journal("thr00003", beside));
    waitUntilDone(documents.discardJournal("thr00003"));
    std::vector<std::string> entries;
    for (const data::JournalEntry& entry : waitUntilDone(database->journalEntries().select())) {
      if (entry.flushed || entry.docPath != "text/one00001.md") continue;
      entries.push_back(wordsOf(format::ProjectFolder::decodeText(entry.docPath, entry.content)));
    }
    return entries;
  }
  // Recovering it writes the scene's file.
  std::function<bool()> recover() {
    editor.add(EditorRecoveryResolved(true));
    return [this] { return file().find("Kept.") != std::string::npos; };
  }
  // Contents' merge of the open scene and the one after it.
  std::function<bool()> merge() {
    binderBloc = std::make_unique<BinderBloc>(port, binderRepository, *session);
    binderBloc->add(BinderStarted());
    binderBloc->add(BinderMoveModeEntered("one00001"));
    binderBloc->add(BinderSelectionToggled("two00002"));
    binderBloc->add(BinderMergeRequested());
    return [this] { return binderBloc->state().message && binderBloc->state().message->text == "Merged"; };
  }
  ~WriterRoads() override {
    if (historyCubit) waitUntilDone(historyCubit->close());
    if (binderBloc) waitUntilDone(binderBloc->close());
  }
  std::unique_ptr<HistoryCubit> historyCubit;
  data::BinderRepository binderRepository{*session};
  std::unique_ptr<BinderBloc> binderBloc;
};

class EveryWriterOfTheOpenScene : public WriterRoads, public ::testing::WithParamInterface<Road> {};

Task<bool> applied(ChangesetReviewCubit& review) {
  Task<void> applying = review.apply();
  co_await applying;
  co_return review.state().status == ReviewStatus::applied;
}

const Road kRoads[] = {
    {"Apply", [](WriterTurnTest&) {},
     [](WriterTurnTest& test) {
       return whenDone(applied(static_cast<EveryWriterOfTheOpenScene&>(test).replaceReview()));
     },
     "L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Tide. Rain."},
    {"UndoOfTheApply", [](WriterTurnTest& test) { static_cast<EveryWriterOfTheOpenScene&>(test).applyQuietly(); },
     [](WriterTurnTest& test) { return whenDone(static_cast<EveryWriterOfTheOpenScene&>(test).current().undo()); },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Tide. Rain."},
    {"HistoryRestore",
     [](WriterTurnTest& test) {
       auto& road = static_cast<EveryWriterOfTheOpenScene&>(test);
       road.applyQuietly();  // the snapshot before it holds the words as they were
       waitUntilDone(road.history().load());
     },
     [](WriterTurnTest& test) {
       auto& road = static_cast<EveryWriterOfTheOpenScene&>(test);
       return whenDone(road.history().restore(road.newestSnapshot()));
     },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Rain."},
    {"RecoveryOfJournalText",
     [](WriterTurnTest& test) { static_cast<EveryWriterOfTheOpenScene&>(test).offerJournalText(); },
     [](WriterTurnTest& test) { return static_cast<EveryWriterOfTheOpenScene&>(test).recover(); },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Rain. Kept."},
    {"MergeInContents", [](WriterTurnTest&) {},
     [](WriterTurnTest& test) { return static_cast<EveryWriterOfTheOpenScene&>(test).merge(); },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Rain.\n\nM1 words 2."},
};

TEST_P(EveryWriterOfTheOpenScene, KeepsTheKeysTypedUntilTheReloadOnTopOfWhatItWrote) {
  const Road& road = GetParam();
  road.prepare(*this);
  typeWhileReopening([&] { return road.write(*this); });
  EXPECT_EQ(shownWords(), road.expected) << "the editor shows the writer's text and the keys";
  saveAndSettle();
  EXPECT_EQ(fileWords(), road.expected) << "the next save keeps both";
  EXPECT_EQ(editor.state().recovery, nullptr) << "the held text is no text to recover";
}

// Keys typed after the writer wrote and before the reload are of the text
// from before it: the journal takes them once they are carried onto what
// the writer wrote, so a crash meanwhile never brings that text back.
TEST_P(EveryWriterOfTheOpenScene, JournalsNoTextFromBeforeTheWriterOnceItWrote) {
  const Road& road = GetParam();
  road.prepare(*this);
  const int revision = editor.state().docRevision;
  plan.holdNext = true;  // the reopen asks for the codex's colours
  const std::function<bool()> wrote = road.write(*this);
  ASSERT_TRUE(testing::eventually([&] { return !plan.held.empty(); }));
  typeAtTheEnd(u" Rain.");
  clock.advance(EditorBloc::kJournalDelay);
  platform::testing::runUntilIdle();
  // The writer's text, the keys taken out.
  auto writers = [](std::string words) {
    for (const std::string keys : {" Tide.", " Rain."}) {
      for (auto at = words.find(keys); at != std::string::npos; at = words.find(keys)) words.erase(at, keys.size());
    }
    return words;
  };
  for (const std::string& entry : journalledWords()) {
    EXPECT_EQ(writers(entry), writers(road.expected)) << "an entry of the text from before the writer";
  }
  plan.releaseHeld();
  EXPECT_TRUE(testing::eventually(wrote));
  ASSERT_TRUE(testing::eventually(
      [&] { return editor.state().status == EditorStatus::ready && editor.state().docRevision > revision; }));
  clock.advance(EditorBloc::kJournalDelay);
  platform::testing::runUntilIdle();
  EXPECT_EQ(journalledWords(), std::vector<std::string>{road.expected}) << "the keys journalled on the writer's text";
}

INSTANTIATE_TEST_SUITE_P(Roads, EveryWriterOfTheOpenScene, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// Journal text left from a crash while a writer writes the scene: " Kept."
// typed at the end of its first paragraph.
struct RecoveryRoad {
  const char* name;
  // Offers the journal text, runs the writer and offers it again if the
  // writer opened another document.
  std::function<void(WriterRoads&)> write;
  std::string expected;  // the scene's words once recovered
};

const RecoveryRoad kRecoveryRoads[] = {
    {"AfterAnApply",
     [](WriterRoads& test) {
       test.offerJournalText(0);
       test.applyWithoutTyping();
     },
     "L1 WORDS 1. Kept.\nL2 WORDS 1.\nL3 WORDS 1."},
    {"AfterAnApplyWhileTheSceneWasClosed",
     [](WriterRoads& test) {
       test.editor.add(EditorOpenRequested("two00002"));
       ASSERT_TRUE(testing::eventually([&] { return test.editor.state().docId == "two00002"; }));
       test.journalKeptIn(0);
       test.applyWithoutTyping();
       test.reopenWithRecovery();
     },
     "L1 WORDS 1. Kept.\nL2 WORDS 1.\nL3 WORDS 1."},
    {"AfterAHistoryRestore",
     [](WriterRoads& test) {
       test.applyWithoutTyping();  // the snapshot before it holds the words as they were
       waitUntilDone(test.history().load());
       const std::string before = test.newestSnapshot();
       test.offerJournalText(0);
       ASSERT_TRUE(waitUntilDone(test.history().restore(before)));
     },
     "L1 words 1. Kept.\nL2 words 1.\nL3 words 1."},
    {"AfterASplit",
     [](WriterRoads& test) {
       test.offerJournalText(0);
       const editor::FlatParagraph first = test.editor.state().ops->flatten().paragraphs.front();
       test.editor.state().ops->restoreCaret(first.nodeId, static_cast<int>(first.length));
       test.editor.add(EditorSplitRequested());
       ASSERT_TRUE(testing::eventually([&] {
         return test.editor.state().status == EditorStatus::ready && test.editor.state().docId != "one00001";
       }));
       test.reopenWithRecovery();
     },
     "L1 words 1. Kept."},
};

class RecoveryAfterAWriter : public WriterRoads, public ::testing::WithParamInterface<RecoveryRoad> {};

// Recovering carries the journal's edits onto the scene as the writer left
// it: the writer's text stays, and the words typed before the crash land once.
TEST_P(RecoveryAfterAWriter, CarriesTheJournalsEditsOntoWhatTheWriterWrote) {
  GetParam().write(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(editor.state().recovery);
  EXPECT_EQ(editor.state().recoveryWords, 1u) << "the one word typed before the crash";
  EXPECT_FALSE(editor.state().recoveryOnLostText);
  const int revision = editor.state().docRevision;
  editor.add(EditorRecoveryResolved(true));  // at once, as the writer's reopen may still run
  ASSERT_TRUE(testing::eventually([&] {
    return editor.state().recovery == nullptr && editor.state().status == EditorStatus::ready &&
           editor.state().docRevision > revision && shownWords().find("Kept.") != std::string::npos;
  }));
  EXPECT_EQ(fileWords(), GetParam().expected);
  EXPECT_EQ(shownWords(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Roads, RecoveryAfterAWriter, ::testing::ValuesIn(kRecoveryRoads),
                         [](const ::testing::TestParamInfo<RecoveryRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavro::bloc
