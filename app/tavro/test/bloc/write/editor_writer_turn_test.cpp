// Whatever writes scenes' files (an Apply, its undo, an AI change set, a
// restore from History and its undo, the recovery of journal text, Contents'
// merge, a Split) takes every scene it writes first and gives each back
// reloaded: the keys typed from that moment until the reload, into the scene
// open when it began or into another of its scenes opened meanwhile, and a
// save falling due meanwhile, are put on top of the file's new text and
// never written over it.
#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"
#include "tavro/bloc/contents/binder_bloc.hpp"
#include "tavro/bloc/find_replace/find_replace_cubit.hpp"
#include "tavro/bloc/library/history_cubit.hpp"
#include "tavro/bloc/shared/editor_bloc_document_port.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_session_port.hpp"
#include "tavro/editor/recovery_merge.hpp"

#include "../../editor/changeset_test_project.hpp"
#include "../../session_scene_project.hpp"
#include "../editor_bloc_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <optional>
#include <string>
#include <utility>

namespace tavro::bloc {
namespace {

using editor::testing::readFile;
using editor::testing::waitUntilDone;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The editor's port, which can stop a writer once it has taken its
// documents, before it writes them.
class PausingPort final : public EditorBlocDocumentPort {
 public:
  using EditorBlocDocumentPort::EditorBlocDocumentPort;
  void goOn() { gate_.complete(); }

  bool pauseNext = false;
  bool paused = false;

 private:
  Task<void> hold(const DocumentSet& documents) override {
    Task<void> holding = EditorBlocDocumentPort::hold(documents);
    co_await holding;
    if (!std::exchange(pauseNext, false)) co_return;
    paused = true;
    Task<void> waiting = gate_.task();
    co_await waiting;
  }

  platform::Completer<void> gate_;
};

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
    if (historyCubit) waitUntilDone(historyCubit->close());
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
  std::string fileWords(const std::string& scene = "one00001") const {
    return wordsOf(waitUntilDone(session->folder().readText("text/" + scene + ".md")));
  }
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
  // Starts the writer, stops it once it took its scenes, opens the second
  // scene meanwhile and types into it as a save falls due, which writes
  // nothing, and lets the writer go on.
  void typeIntoAnotherSceneWhileWriting(const std::function<std::function<bool()>()>& write) {
    port.pauseNext = true;
    const std::function<bool()> wrote = write();
    ASSERT_TRUE(testing::eventually([&] { return port.paused; }));
    const std::string before = fileWords("two00002");
    editor.add(EditorOpenRequested("two00002"));
    ASSERT_TRUE(testing::eventually([&] {
      return editor.state().status == EditorStatus::ready && editor.state().docId == "two00002";
    }));
    const int revision = editor.state().docRevision;
    typeAtTheEnd(u" Rain.");
    clock.advance(EditorBloc::kSaveCeiling);
    platform::testing::runUntilIdle();
    EXPECT_EQ(editor.state().saveStatus, SaveStatus::dirty) << "no save of a scene the writer holds starts";
    EXPECT_EQ(fileWords("two00002"), before);
    port.goOn();
    EXPECT_TRUE(testing::eventually(wrote));
    // Shown again as written, or gone to the trash with its keys (merged).
    ASSERT_TRUE(testing::eventually([&] {
      return (editor.state().status == EditorStatus::ready && editor.state().docRevision > revision) ||
             editor.state().status == EditorStatus::missing;
    }));
    platform::testing::runUntilIdle();
  }
  // Starts the writer, stops it once it took its scenes, opens the second
  // and types into it, and lets the writer go on; while the second's reopen
  // loads, asks for the first, types into it once it shows, then into the
  // second asked for again.
  void typeIntoItsScenesOneAfterAnother(const std::function<std::function<bool()>()>& write) {
    port.pauseNext = true;
    const std::function<bool()> wrote = write();
    ASSERT_TRUE(testing::eventually([&] { return port.paused; }));
    editor.add(EditorOpenRequested("two00002"));
    ASSERT_TRUE(testing::eventually(
        [&] { return editor.state().status == EditorStatus::ready && editor.state().docId == "two00002"; }));
    typeAtTheEnd(u" Rain.");
    plan.holdNext = true;  // the reopen asks for the codex's colours
    port.goOn();
    ASSERT_TRUE(testing::eventually([&] { return !plan.held.empty(); }));
    editor.add(EditorOpenRequested("one00001"));
    platform::testing::runUntilIdle();
    plan.releaseHeld();
    EXPECT_TRUE(testing::eventually(wrote));
    for (const auto& [scene, keys] : {std::pair{"one00001", u" Sea."}, std::pair{"two00002", u" Wind."}}) {
      if (editor.state().docId != scene) editor.add(EditorOpenRequested(scene));
      ASSERT_TRUE(testing::eventually([&] {
        return editor.state().status == EditorStatus::ready && !editor.state().opening && editor.state().docId == scene;
      }));
      typeAtTheEnd(keys);
    }
  }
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
  // The open scene's History, or the whole project's.
  HistoryCubit& history(std::optional<std::string> doc = "one00001") {
    if (!historyCubit) historyCubit = std::make_unique<HistoryCubit>(*session, std::move(doc), port);
    return *historyCubit;
  }
  std::string newestSnapshot() { return waitUntilDone(session->folder().snapshots().list()).front().id; }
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
  // Starts the writer, stops it once it took its scenes, types into the
  // open scene and asks for the second meanwhile as a save falls due, lets
  // the writer go on, and types into the second scene once it shows.
  void typeThenOpenAnotherSceneWhileWriting(const std::function<std::function<bool()>()>& write) {
    port.pauseNext = true;
    const std::function<bool()> wrote = write();
    ASSERT_TRUE(testing::eventually([&] { return port.paused; }));
    typeAtTheEnd(u" Sea.");
    editor.add(EditorOpenRequested("two00002"));
    clock.advance(EditorBloc::kSaveCeiling);
    platform::testing::runUntilIdle();
    EXPECT_EQ(editor.state().docId, "one00001") << "the typed scene stays until its keys are carried";
    port.goOn();
    EXPECT_TRUE(testing::eventually(wrote));
    ASSERT_TRUE(testing::eventually([&] {
      return editor.state().status == EditorStatus::ready && editor.state().docId == "two00002";
    }));
    typeAtTheEnd(u" Rain.");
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
  PausingPort port{editor};
  std::unique_ptr<ChangesetReviewCubit> review;
  std::unique_ptr<HistoryCubit> historyCubit;
  bool typeInWriter = true;
};

struct Road {
  const char* name;
  // Makes ready what the writer needs, typing nothing.
  std::function<void(WriterTurnTest&)> prepare;
  // Starts the writer: true once it wrote.
  std::function<std::function<bool()>(WriterTurnTest&)> write;
  std::string expected;  // the scene's words: the writer's and the keys
  // The second scene's words, the writer's and the keys, when it was opened
  // while the writer ran and typed into; none where the writer writes the
  // open scene alone.
  std::optional<std::string> another{};
  // The scene's words when " Sun." was typed just before the writer began,
  // unsaved: the writer wrote over the file with them, refused, or put the
  // text it restores in the scene's place, the keys saved before it.
  std::optional<std::string> typedBefore{};
  // The open scene's and the second scene's words when " Sea." was typed
  // into the open one while the writer ran and the second was asked for,
  // and " Rain." into the second once shown.
  std::optional<std::pair<std::string, std::string>> typedThenLeft{};
  // The open scene's and the second scene's words when the second was
  // opened while the writer ran and " Rain." typed into it, then the first
  // asked for as the second showed what the writer wrote, " Sea." typed
  // into the first and " Wind." into the second asked for again.
  std::optional<std::pair<std::string, std::string>> openedInTurn{};
};

// What the author does while the writer runs; a save falls due in each.
enum class Meanwhile {
  typesJustBefore,
  typesIntoTheSceneWritten,
  opensAnotherSceneWrittenAndTypes,
  typesThenOpensAnotherSceneWritten,
  opensItsScenesOneAfterAnotherTypingInEach
};

struct Cell {
  const Road* road;
  Meanwhile meanwhile;
};


// The writers, as the roads start them.
class WritersOfTheScene : public WriterTurnTest {
 public:
  // A writer whose end is its task's, which the test keeps until it ends.
  std::function<bool()> whenDone(Task<bool> task) {
    writing = std::make_shared<Task<bool>>(std::move(task));
    return [running = writing] { return running->isDone() && running->result(); };
  }
  std::shared_ptr<Task<bool>> writing;
  // The accessors the roads reach.
  using WriterTurnTest::offerJournalText;
  using WriterTurnTest::recover;
  ChangesetReviewCubit& replaceReview() { return reviewReplace(); }
  ChangesetReviewCubit& current() { return *review; }
  void applyQuietly() {
    typeInWriter = false;
    waitUntilDone(reviewReplace().apply());
    ASSERT_EQ(review->state().status, ReviewStatus::applied);
    ASSERT_TRUE(testing::eventually([&] { return shown() == u"L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1."; }));
    typeInWriter = true;
  }
  using WriterTurnTest::history;
  using WriterTurnTest::newestSnapshot;
  // The whole project as before the quiet Apply.
  void restoreQuietly() {
    applyQuietly();
    waitUntilDone(history(std::nullopt).load());
    ASSERT_TRUE(waitUntilDone(history().restore(newestSnapshot())));
    ASSERT_TRUE(testing::eventually([&] { return shown() == u"L1 words 1.\nL2 words 1.\nL3 words 1."; }));
  }
  // An AI change set: a paragraph after the open scene's last, and the
  // second scene's one rewritten.
  ChangesetReviewCubit& aiReview() {
    editor::Changeset changeset{.id = "ai00000001", .source = editor::ChangesetSource::ai, .request = "More sea"};
    editor::ChangesetItem insert{.id = "i0",
                                 .title = "One",
                                 .ai = true,
                                 .detail = editor::InsertParagraphsItem{.docId = "one00001",
                                                                        .path = "text/one00001.md",
                                                                        .after = "b00002",
                                                                        .paragraphs = {"Sea rose."}}};
    changeset.items = {insert, editor::testing::textEdit("i1", "two00002", "Two", "b00000", "M1 words 2.", u"M1 sea 2.")};
    changeset.items.back().ai = true;
    return reviewOf(std::move(changeset));
  }
  // The review of an AI change set, typing once it wrote.
  ChangesetReviewCubit& reviewOf(editor::Changeset changeset) {
    review = std::make_unique<ChangesetReviewCubit>(
        applier, std::move(changeset), [] {}, port,
        [this](editor::AppliedChangeset) -> Task<void> {
          typeBetween();
          co_return;
        });
    return *review;
  }
  // The open scene emptied, as a new one: Write shows it as one blank
  // paragraph its file does not hold.
  void blankTheScene() {
    waitUntilDone(
        session->folder().writeText("text/one00001.md", format::DocumentText(std::vector<format::Paragraph>{})));
    editor.add(EditorOpenRequested("two00002"));
    ASSERT_TRUE(testing::eventually([&] { return editor.state().docId == "two00002"; }));
    editor.add(EditorOpenRequested("one00001"));
    ASSERT_TRUE(testing::eventually(
        [&] { return editor.state().status == EditorStatus::ready && editor.state().docId == "one00001"; }));
    ASSERT_EQ(shown(), u"");
  }
  // An AI change set that writes the blank scene: two paragraphs at its start.
  ChangesetReviewCubit& aiDraftReview() {
    editor::Changeset changeset{.id = "ai00000002", .source = editor::ChangesetSource::ai, .request = "Draft"};
    changeset.items = {editor::ChangesetItem{
        .id = "i0",
        .title = "One",
        .ai = true,
        .detail = editor::InsertParagraphsItem{
            .docId = "one00001", .path = "text/one00001.md", .paragraphs = {"Sea rose.", "Gulls."}}}};
    return reviewOf(std::move(changeset));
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
  ~WritersOfTheScene() override {
    if (binderBloc) waitUntilDone(binderBloc->close());
  }
  data::BinderRepository binderRepository{*session};
  std::unique_ptr<BinderBloc> binderBloc;
};

class EveryWriterOfTheOpenScene : public WritersOfTheScene, public ::testing::WithParamInterface<Cell> {};

Task<bool> applied(ChangesetReviewCubit& review) {
  Task<void> applying = review.apply();
  co_await applying;
  co_return review.state().status == ReviewStatus::applied;
}

// Two writers at once: recovering journal text, which takes the scene and
// gives it back while an Apply holds it, leaves the Apply's hold as it was,
// so the keys typed after the recovery are saved only once the Apply ended.
TEST_F(WriterTurnTest, AWriterEndingInsideAnothersTurnLeavesThatOneHolding) {
  offerJournalText();
  typeInWriter = false;
  ChangesetReviewCubit& review = reviewReplace();
  port.pauseNext = true;
  Task<void> applying = review.apply();
  ASSERT_TRUE(testing::eventually([&] { return port.paused; }));
  const int revision = editor.state().docRevision;
  recover();
  ASSERT_TRUE(testing::eventually([&] {
    return fileWords() == "L1 words 1.\nL2 words 1.\nL3 words 1. Kept." &&
           editor.state().status == EditorStatus::ready && editor.state().docRevision > revision;
  }));
  typeAtTheEnd(u" Rain.");
  clock.advance(EditorBloc::kSaveCeiling);
  platform::testing::runUntilIdle();
  EXPECT_EQ(editor.state().saveStatus, SaveStatus::dirty) << "no save starts while the Apply holds the scene";
  EXPECT_EQ(fileWords(), "L1 words 1.\nL2 words 1.\nL3 words 1. Kept.");
  port.goOn();
  waitUntilDone(applying);
  EXPECT_EQ(review.state().status, ReviewStatus::failed) << "its scene changed since the search";
  saveAndSettle();
  EXPECT_EQ(fileWords(), "L1 words 1.\nL2 words 1.\nL3 words 1. Kept. Rain.");
}

// A scene opened while a writer holds it, which the writer writes after the
// open read its file and before it shows: it shows what the writer wrote,
// and the keys typed into it are saved on top of that.
TEST_F(WriterTurnTest, ASceneWrittenWhileItLoadedShowsWhatTheWriterWrote) {
  typeInWriter = false;
  ChangesetReviewCubit& review = reviewReplace();
  port.pauseNext = true;
  Task<void> applying = review.apply();
  ASSERT_TRUE(testing::eventually([&] { return port.paused; }));
  plan.holdNext = true;  // the open, its file read, asks for the codex's colours
  editor.add(EditorOpenRequested("two00002"));
  ASSERT_TRUE(testing::eventually([&] { return !plan.held.empty(); }));
  port.goOn();
  waitUntilDone(applying);
  ASSERT_EQ(review.state().status, ReviewStatus::applied);
  plan.releaseHeld();
  ASSERT_TRUE(testing::eventually([&] {
    return editor.state().status == EditorStatus::ready && editor.state().docId == "two00002" &&
           !editor.state().opening;
  }));
  EXPECT_TRUE(testing::eventually([&] { return shownWords() == "M1 WORDS 2."; })) << shownWords();
  typeAtTheEnd(u" Rain.");
  saveAndSettle();
  EXPECT_EQ(fileWords("two00002"), "M1 WORDS 2. Rain.");
}

// Two writers hold the scene; the first gives its turn back, and once more
// as the turn ends: the second's hold stays, so no save lands until it ends.
TEST_F(WriterTurnTest, ATurnGivenBackTwiceLeavesAnotherWritersHold) {
  const DocumentSet scene({"one00001"});
  WriterTurn second(port, scene);
  {
    WriterTurn first(port, scene);
    waitUntilDone(first.take());
    waitUntilDone(second.take());
    first.giveBack(DocumentSet());
  }
  typeAtTheEnd(u" Rain.");
  clock.advance(EditorBloc::kSaveCeiling);
  platform::testing::runUntilIdle();
  EXPECT_EQ(editor.state().saveStatus, SaveStatus::dirty) << "no save while the second writer holds the scene";
  EXPECT_EQ(fileWords(), "L1 words 1.\nL2 words 1.\nL3 words 1.");
  second.giveBack(DocumentSet());
  saveAndSettle();
  EXPECT_EQ(fileWords(), "L1 words 1.\nL2 words 1.\nL3 words 1. Rain.");
}

WritersOfTheScene& road(WriterTurnTest& test) { return static_cast<WritersOfTheScene&>(test); }

const Road kRoads[] = {
    {"Apply", [](WriterTurnTest& test) { road(test).replaceReview(); },
     [](WriterTurnTest& test) { return road(test).whenDone(applied(road(test).current())); },
     "L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Tide. Rain.", "M1 WORDS 2. Rain. Tide.",
     "L1 words 1.\nL2 words 1.\nL3 words 1. Sun.",  // refused: the text changed since the search
     std::pair{"L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Sea.", "M1 WORDS 2. Rain."},
     std::pair{"L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Sea.", "M1 WORDS 2. Rain. Wind."}},
    {"UndoOfTheApply", [](WriterTurnTest& test) { road(test).applyQuietly(); },
     [](WriterTurnTest& test) { return road(test).whenDone(road(test).current().undo()); },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Tide. Rain.", "M1 words 2. Rain. Tide.",
     "L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Sun.",  // refused: the file changed since the Apply
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1. Sea.", "M1 words 2. Rain."},
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1. Sea.", "M1 words 2. Rain. Wind."}},
    {"AiChangeSet", [](WriterTurnTest&) {},
     [](WriterTurnTest& test) { return road(test).whenDone(applied(road(test).aiReview())); },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Tide. Rain.\nSea rose.", "M1 sea 2. Rain. Tide.",
     "L1 words 1.\nL2 words 1.\nL3 words 1. Sun.\nSea rose.",
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1. Sea.\nSea rose.", "M1 sea 2. Rain."},
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1.\nSea rose. Sea.", "M1 sea 2. Rain. Wind."}},
    {"AiChangeSetOverABlankScene", [](WriterTurnTest& test) { road(test).blankTheScene(); },
     [](WriterTurnTest& test) { return road(test).whenDone(applied(road(test).aiDraftReview())); },
     " Tide. Rain.\nSea rose.\nGulls.", std::nullopt, "Sea rose.\nGulls.\n Sun."},
    {"HistoryRestore",
     [](WriterTurnTest& test) {
       road(test).applyQuietly();  // the snapshot before it holds the words as they were
       waitUntilDone(road(test).history().load());
     },
     [](WriterTurnTest& test) {
       return road(test).whenDone(road(test).history().restore(road(test).newestSnapshot()));
     },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Rain.", std::nullopt,
     "L1 words 1.\nL2 words 1.\nL3 words 1."},  // the restored text, the keys saved before it
    {"HistoryRestoreOfTheProject",
     [](WriterTurnTest& test) {
       road(test).applyQuietly();
       waitUntilDone(road(test).history(std::nullopt).load());
     },
     [](WriterTurnTest& test) {
       return road(test).whenDone(road(test).history().restore(road(test).newestSnapshot()));
     },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Rain.", "M1 words 2. Rain.", "L1 words 1.\nL2 words 1.\nL3 words 1.",
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1. Sea.", "M1 words 2. Rain."},
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1. Sea.", "M1 words 2. Rain. Wind."}},
    {"UndoOfTheRestore", [](WriterTurnTest& test) { road(test).restoreQuietly(); },
     [](WriterTurnTest& test) { return road(test).whenDone(road(test).history().undoRestore()); },
     "L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Rain.", "M1 WORDS 2. Rain.", "L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1.",
     std::pair{"L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Sea.", "M1 WORDS 2. Rain."},
     std::pair{"L1 WORDS 1.\nL2 WORDS 1.\nL3 WORDS 1. Sea.", "M1 WORDS 2. Rain. Wind."}},
    {"RecoveryOfJournalText", [](WriterTurnTest& test) { road(test).offerJournalText(); },
     [](WriterTurnTest& test) { return road(test).recover(); }, "L1 words 1.\nL2 words 1.\nL3 words 1. Rain. Kept.",
     std::nullopt, "L1 words 1.\nL2 words 1.\nL3 words 1. Kept. Sun."},
    {"MergeInContents", [](WriterTurnTest&) {}, [](WriterTurnTest& test) { return road(test).merge(); },
     "L1 words 1.\nL2 words 1.\nL3 words 1. Rain.\n\nM1 words 2.",
     "M1 words 2. Rain.",  // the second scene, merged meanwhile, keeps its keys in the trash
     "L1 words 1.\nL2 words 1.\nL3 words 1. Sun.\n\nM1 words 2.",
     std::pair{"L1 words 1.\nL2 words 1.\nL3 words 1. Sea.\n\nM1 words 2.", "M1 words 2. Rain."}},
};

std::vector<Cell> everyCell() {
  std::vector<Cell> cells;
  for (const Road& road : kRoads) {
    cells.push_back({&road, Meanwhile::typesIntoTheSceneWritten});
    if (road.another) cells.push_back({&road, Meanwhile::opensAnotherSceneWrittenAndTypes});
    if (road.typedThenLeft) cells.push_back({&road, Meanwhile::typesThenOpensAnotherSceneWritten});
    if (road.typedBefore) cells.push_back({&road, Meanwhile::typesJustBefore});
    if (road.openedInTurn) cells.push_back({&road, Meanwhile::opensItsScenesOneAfterAnotherTypingInEach});
  }
  return cells;
}

TEST_P(EveryWriterOfTheOpenScene, KeepsTheKeysTypedMeanwhileOnTopOfWhatItWrote) {
  const Road& road = *GetParam().road;
  road.prepare(*this);
  std::string scene = "one00001";
  std::string expected = road.expected;
  if (GetParam().meanwhile == Meanwhile::typesJustBefore) {
    typeInWriter = false;
    expected = *road.typedBefore;
    typeAtTheEnd(u" Sun.");
    const std::function<bool()> wrote = road.write(*this);
    EXPECT_TRUE(testing::eventually([&] { return writing ? writing->isDone() : wrote(); }));
    // Shown again as written, where the writer wrote.
    testing::eventually([&] { return shownWords() == expected; });
  } else if (GetParam().meanwhile == Meanwhile::typesIntoTheSceneWritten) {
    typeWhileReopening([&] { return road.write(*this); });
  } else if (GetParam().meanwhile == Meanwhile::opensAnotherSceneWrittenAndTypes) {
    typeIntoAnotherSceneWhileWriting([&] { return road.write(*this); });
    scene = "two00002";
    expected = *road.another;
  } else if (GetParam().meanwhile == Meanwhile::opensItsScenesOneAfterAnotherTypingInEach) {
    typeInWriter = false;
    typeIntoItsScenesOneAfterAnother([&] { return road.write(*this); });
    EXPECT_EQ(fileWords(), road.openedInTurn->first) << "the first scene saved as it was left";
    scene = "two00002";
    expected = road.openedInTurn->second;
  } else {
    typeInWriter = false;
    typeThenOpenAnotherSceneWhileWriting([&] { return road.write(*this); });
    EXPECT_EQ(fileWords(), road.typedThenLeft->first) << "the scene left kept its keys on the writer's text";
    scene = "two00002";
    expected = road.typedThenLeft->second;
  }
  EXPECT_EQ(editor.state().docId, scene);
  EXPECT_EQ(shownWords(), expected) << "the editor shows the writer's text and the keys";
  saveAndSettle();
  EXPECT_EQ(fileWords(scene), expected) << "the next save keeps both";
  EXPECT_EQ(editor.state().recovery, nullptr) << "the held text is no text to recover";
}

std::string cellName(const ::testing::TestParamInfo<Cell>& info) {
  constexpr const char* kMeanwhile[] = {"_TypedJustBefore", "_TypedIntoTheSceneWritten",
                                        "_TypedIntoAnotherSceneOpenedMeanwhile", "_TypedThenLeftForAnotherScene",
                                        "_TypedIntoEachOfItsScenesOpenedInTurn"};
  return std::string(info.param.road->name) + kMeanwhile[static_cast<int>(info.param.meanwhile)];
}

INSTANTIATE_TEST_SUITE_P(Roads, EveryWriterOfTheOpenScene, ::testing::ValuesIn(everyCell()), cellName);

// Keys typed after the writer wrote and before the reload are of the text
// from before it: they are journalled at once all the same, typed on that
// text, so a crash meanwhile recovers them onto what the writer wrote, and
// once carried they are journalled on the writer's text.
class EveryWritersReload : public EveryWriterOfTheOpenScene {};

TEST_P(EveryWritersReload, JournalsTheKeysTypedMeanwhileOnTheTextTheyWereTypedOn) {
  const Road& road = *GetParam().road;
  road.prepare(*this);
  const int revision = editor.state().docRevision;
  plan.holdNext = true;  // the reopen asks for the codex's colours
  const std::function<bool()> wrote = road.write(*this);
  ASSERT_TRUE(testing::eventually([&] { return !plan.held.empty(); }));
  typeAtTheEnd(u" Rain.");
  clock.advance(EditorBloc::kJournalDelay);
  platform::testing::runUntilIdle();
  // A crash now: the next start offers the entry, and recovering it carries
  // its edits onto the file as the writer left it.
  const data::LoadedDocument atNextStart = waitUntilDone(documents.load("one00001"));
  ASSERT_TRUE(atNextStart.recovery) << "the keys typed meanwhile in no journal entry";
  EXPECT_FALSE(atNextStart.recoveryOnLostText);
  const format::DocumentText recovered = editor::mergeRecovery(atNextStart.recoveryBase.value_or(atNextStart.text),
                                                               *atNextStart.recovery, atNextStart.text);
  EXPECT_EQ(wordsOf(recovered), road.expected) << "the writer's text and the keys, once";
  plan.releaseHeld();
  EXPECT_TRUE(testing::eventually(wrote));
  ASSERT_TRUE(testing::eventually(
      [&] { return editor.state().status == EditorStatus::ready && editor.state().docRevision > revision; }));
  clock.advance(EditorBloc::kJournalDelay);
  platform::testing::runUntilIdle();
  EXPECT_EQ(journalledWords(), std::vector<std::string>{road.expected}) << "the keys journalled on the writer's text";
}

// Each writer once, with keys typed into the scene it writes.
std::vector<Cell> everyWriter() {
  std::vector<Cell> cells;
  for (const Road& road : kRoads) cells.push_back({&road, Meanwhile::typesIntoTheSceneWritten});
  return cells;
}

INSTANTIATE_TEST_SUITE_P(Roads, EveryWritersReload, ::testing::ValuesIn(everyWriter()), cellName);

// Journal text left from a crash while a writer writes the scene: " Kept."
// typed at the end of its first paragraph.
class RecoveryAfterAWriter;
struct RecoveryRoad {
  const char* name;
  // Offers the journal text, runs the writer and offers it again if the
  // writer opened another document.
  std::function<void(RecoveryAfterAWriter&)> write;
  std::string expected;  // the scene's words once recovered
};

class RecoveryAfterAWriter : public WritersOfTheScene, public ::testing::WithParamInterface<RecoveryRoad> {
 public:
  // What the roads reach.
  using WriterTurnTest::typeInWriter;
  using WriterTurnTest::applyWithoutTyping;
  using WriterTurnTest::editor;
  using WriterTurnTest::history;
  using WriterTurnTest::journalKeptIn;
  using WriterTurnTest::newestSnapshot;
  using WriterTurnTest::offerJournalText;
  using WriterTurnTest::reopenWithRecovery;

  enum class CaretAt { start, end };
  // Journal text typed into one paragraph, a Split at the start or end of
  // another, the first part opened again, which has nothing to recover, and
  // the second part opened, which offers the text.
  void splitAndOfferTheSecondPart(std::size_t keptIn, std::size_t caretIn, CaretAt at) {
    offerJournalText(keptIn);
    const editor::FlatParagraph paragraph = editor.state().ops->flatten().paragraphs.at(caretIn);
    editor.state().ops->restoreCaret(paragraph.nodeId, at == CaretAt::end ? paragraph.length : 0);
    editor.add(EditorSplitRequested());
    ASSERT_TRUE(testing::eventually(
        [&] { return editor.state().status == EditorStatus::ready && editor.state().docId != "one00001"; }));
    const std::string second = *editor.state().docId;
    editor.add(EditorOpenRequested("one00001"));
    ASSERT_TRUE(testing::eventually(
        [&] { return editor.state().status == EditorStatus::ready && editor.state().docId == "one00001"; }));
    EXPECT_EQ(editor.state().recovery, nullptr) << "the first part holds no paragraph typed into";
    EXPECT_EQ(journalledWords(), std::vector<std::string>{}) << "nor does its journal hold any text";
    editor.add(EditorOpenRequested(second));
    ASSERT_TRUE(
        testing::eventually([&] { return editor.state().docId == second && editor.state().recovery != nullptr; }));
  }
};

const RecoveryRoad kRecoveryRoads[] = {
    {"AfterAnApply",
     [](RecoveryAfterAWriter& test) {
       test.offerJournalText(0);
       test.applyWithoutTyping();
     },
     "L1 WORDS 1. Kept.\nL2 WORDS 1.\nL3 WORDS 1."},
    {"AfterAnApplyWhileTheSceneWasClosed",
     [](RecoveryAfterAWriter& test) {
       test.editor.add(EditorOpenRequested("two00002"));
       ASSERT_TRUE(testing::eventually([&] { return test.editor.state().docId == "two00002"; }));
       test.journalKeptIn(0);
       test.applyWithoutTyping();
       test.reopenWithRecovery();
     },
     "L1 WORDS 1. Kept.\nL2 WORDS 1.\nL3 WORDS 1."},
    {"AfterAHistoryRestore",
     [](RecoveryAfterAWriter& test) {
       test.applyWithoutTyping();  // the snapshot before it holds the words as they were
       waitUntilDone(test.history().load());
       const std::string before = test.newestSnapshot();
       test.offerJournalText(0);
       ASSERT_TRUE(waitUntilDone(test.history().restore(before)));
     },
     "L1 words 1. Kept.\nL2 words 1.\nL3 words 1."},
    {"AfterASplit",
     [](RecoveryAfterAWriter& test) {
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
    {"AfterTheUndoOfAnApply",
     [](RecoveryAfterAWriter& test) {
       test.applyWithoutTyping();
       test.offerJournalText(0);
       test.typeInWriter = false;
       ASSERT_TRUE(waitUntilDone(test.current().undo()));
     },
     "L1 words 1. Kept.\nL2 words 1.\nL3 words 1."},
    {"AfterAnAiChangeSet",
     [](RecoveryAfterAWriter& test) {
       test.offerJournalText(0);
       test.typeInWriter = false;
       ASSERT_TRUE(waitUntilDone(applied(test.aiReview())));
     },
     "L1 words 1. Kept.\nL2 words 1.\nL3 words 1.\nSea rose."},
    {"AfterARestoreOfTheProject",
     [](RecoveryAfterAWriter& test) {
       test.applyWithoutTyping();
       waitUntilDone(test.history(std::nullopt).load());
       const std::string before = test.newestSnapshot();
       test.offerJournalText(0);
       ASSERT_TRUE(waitUntilDone(test.history().restore(before)));
     },
     "L1 words 1. Kept.\nL2 words 1.\nL3 words 1."},
    {"AfterTheUndoOfARestore",
     [](RecoveryAfterAWriter& test) {
       test.restoreQuietly();
       test.offerJournalText(0);
       ASSERT_TRUE(waitUntilDone(test.history().undoRestore()));
     },
     "L1 WORDS 1. Kept.\nL2 WORDS 1.\nL3 WORDS 1."},
    {"AfterAMergeInContents",
     [](RecoveryAfterAWriter& test) {
       test.offerJournalText(0);
       ASSERT_TRUE(testing::eventually(test.merge()));
     },
     "L1 words 1. Kept.\nL2 words 1.\nL3 words 1.\n\nM1 words 2."},
    // The words typed into a paragraph the Split moves go with it.
    {"AfterASplitThatMovedTheParagraphTyped",
     [](RecoveryAfterAWriter& test) { test.splitAndOfferTheSecondPart(2, 0, RecoveryAfterAWriter::CaretAt::end); },
     "L2 words 1.\nL3 words 1. Kept."},
    {"AfterASplitAtTheStartOfTheParagraphTyped",
     [](RecoveryAfterAWriter& test) { test.splitAndOfferTheSecondPart(1, 1, RecoveryAfterAWriter::CaretAt::start); },
     "L2 words 1. Kept.\nL3 words 1."},
};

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
  EXPECT_EQ(fileWords(*editor.state().docId), GetParam().expected);
  EXPECT_EQ(shownWords(), GetParam().expected);
  // A Split's parts share no paragraph.
  if (editor.state().docId == "one00001") return;
  std::set<std::string> ids;
  for (const std::string& scene : {std::string("one00001"), *editor.state().docId}) {
    const format::DocumentText part = waitUntilDone(session->folder().readText("text/" + scene + ".md"));
    for (const format::Paragraph& paragraph : part.paragraphs()) {
      EXPECT_TRUE(ids.insert(paragraph.id()).second) << paragraph.id() << " in both parts";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, RecoveryAfterAWriter, ::testing::ValuesIn(kRecoveryRoads),
                         [](const ::testing::TestParamInfo<RecoveryRoad>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tavro::bloc
