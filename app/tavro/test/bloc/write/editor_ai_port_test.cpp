/*
 * Exercises accepting and inserting AI text through the real editor, its port and the request
 * cubit, down to the scene file and the marks file. A request goes from the cubit to a scripted
 * relay server, comes back as a proposal, and reaches the editor through the port once accepted.
 * Editor, port and cubit share one fake clock, so waits end only when a test advances it. Changes
 * arrive through the event loop, which is why tests wait with eventually or flush before they look
 * at the disk. The last test leaves the editor out and checks how unmatched phrases become
 * requests.
 */
#include "../ai_request_fixture.hpp"
#include "../editor_bloc_fixture.hpp"

#include <tavro/ai/ai_fallthrough.hpp>
#include <tavro/ai/editor_bloc_ai_port.hpp>
#include <tavro/data/document_repository.hpp>
#include <tavro/editor/session_access.hpp>

#include <gmock/gmock.h>

namespace tavro::bloc::testing {
namespace {

using ai::testing::chatReply;
using ai::testing::paraIdAt;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

constexpr const char* kAccepted = "Suggestion accepted. Undo puts your words back.";

// The request holder over the real editor of the AI test novel, its port
// waiting on the fake clock.
class EditorAiPortTest : public ::testing::Test, protected AiRequestServices {
 protected:
  // Builds from the bottom up, because each object is handed references to earlier ones:
  // repositories over the session, then the editor over those, the port over the editor, and the
  // cubit over the port.
  void SetUp() override {
    session = ai.project.session.get();
    documents = std::make_unique<data::DocumentRepository>(*ai.project.database, *session);
    access = std::make_unique<editor::SessionAccess>(*session);
    aiMarks = std::make_unique<editor::AiMarksRepository>(*access);
    binder = std::make_unique<RepositoryBinder>(*session);
    bloc = std::make_unique<EditorBloc>(*aiMarks, *binder, *documents, plan, *session, clock);
    port = std::make_unique<ai::EditorBlocAiPort>(*bloc, clock);
    cubit = std::make_unique<AiRequestCubit>(*ai.service, credits, *port, history, runLog, settingsReader(), clock);
  }
  // Closes the cubit before the editor it reaches through the port, then lets the loop finish what
  // is queued while the objects still exist.
  void TearDown() override {
    await(cubit->close());
    await(bloc->close());
    platform::testing::runUntilIdle();
  }

  // Writes the file through the project folder, past the editor, so an open editor has to be asked
  // to open the scene again to show it.
  void writeScene(std::vector<std::string> paragraphs) {
    await(session->folder().writeText("text/scene.md", ai::testing::paragraphsOf(paragraphs)));
  }
  void openScene() {
    bloc->add(EditorOpenRequested(ai.sceneId));
    ASSERT_TRUE(eventually([&] { return port->openDocId() == ai.sceneId; }));
  }
  // Needs an open document, since ops belongs to it. The index counts paragraphs from 0 and the
  // caret lands at the paragraph's start.
  void caretOn(std::size_t index) { bloc->state().ops->restoreCaret(paraIdAt(index), 0); }
  // Saves what the editor shows, once it has taken in its last change.
  void save() {
    platform::testing::runUntilIdle();
    await(bloc->flushNow());
  }
  std::u16string editorText() { return bloc->state().ops->flatten().text; }
  // Reads the file back from the folder, so it shows what was saved and not what the editor holds.
  std::vector<std::string> savedParagraphs() {
    std::vector<std::string> texts;
    const format::DocumentText saved = await(session->folder().readText("text/scene.md"));
    for (const auto& paragraph : saved.paragraphs()) {
      texts.push_back(platform::toUtf8(paragraph.plainText()));
    }
    return texts;
  }
  // Gives an empty string when the file does not exist, so a search for an id simply finds
  // nothing.
  std::string marksFile() {
    std::ifstream in(ai.project.projectFolder + "/.tavro/local/ai_marks.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A paragraph request about the caret's paragraph, answered with reply.
  void propose(const std::string& reply) {
    // The reply is queued before the request is sent, so the server has it ready when begin asks.
    ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply(reply));
    AiStart request;
    request.text = "make it better";
    request.send = true;
    await(cubit->begin(request));
    // A failed ASSERT leaves only this helper, and the calling test goes on. The cubit's error is
    // printed to explain why no proposal came.
    ASSERT_EQ(cubit->state().phase, AiPhase::proposal) << cubit->state().error.value_or("");
  }

  // Borrowed from the test project, which owns it. The members below are destroyed in reverse
  // order, so the cubit goes first and the repositories outlive the editor using them.
  data::ProjectSession* session = nullptr;
  std::unique_ptr<data::DocumentRepository> documents;
  std::unique_ptr<editor::SessionAccess> access;
  std::unique_ptr<editor::AiMarksRepository> aiMarks;
  FakePlan plan;
  std::unique_ptr<RepositoryBinder> binder;
  std::unique_ptr<EditorBloc> bloc;
  std::unique_ptr<ai::EditorBlocAiPort> port;
  std::unique_ptr<AiRequestCubit> cubit;
};

TEST_F(EditorAiPortTest, AnAcceptedSuggestionReplacesTheParagraphOnDiskAndOneUndoBringsTheOldWordsBack) {
  openScene();
  caretOn(8);
  propose("Mara asked Silas about the ferry. He lied.");
  await(cubit->acceptProposal());
  EXPECT_EQ(cubit->state().phase, AiPhase::idle);
  EXPECT_EQ(cubit->state().notice, kAccepted);

  save();
  EXPECT_EQ(savedParagraphs().at(8), "Mara asked Silas about the ferry. He lied.");
  // The same count as before shows a replacement, not an added paragraph.
  EXPECT_EQ(savedParagraphs().size(), ai.sceneParagraphs.size());

  bloc->add(EditorUndoRequested{});
  // Waits for the new words to vanish before saving, as the undo is an event and has not
  // necessarily run when add returns.
  ASSERT_TRUE(eventually([&] { return editorText().find(u"He lied.") == std::u16string::npos; }));
  save();
  EXPECT_EQ(savedParagraphs(), ai.sceneParagraphs);
}

TEST_F(EditorAiPortTest, InFullAiNewWordsAreMarkedAsWrittenByAiAndASpellingFixIsNot) {
  struct Case {
    std::string before;
    std::string reply;
    bool marked;
  };
  // In the first case "askd" becomes "asked" and gets no mark. The second keeps the sentence and
  // adds "He lied at once.", which does. Both use paragraph 8 of one project, so the unmarked case
  // runs first, before its id can be in the marks file.
  const Case cases[] = {
      {"Mara askd Silas about the ferry.", "Mara asked Silas about the ferry.", false},
      {"Mara asked Silas about the ferry.", "Mara asked Silas about the ferry. He lied at once.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    std::vector<std::string> paragraphs = ai.sceneParagraphs;
    paragraphs[8] = c.before;
    writeScene(paragraphs);
    openScene();
    bloc->add(EditorOpenRequested(ai.sceneId));  // shows the scene as stored
    // In the second pass the scene is already open, so a matching id alone does not prove that the
    // new text is showing. The words are waited for first, then the id.
    ASSERT_TRUE(eventually([&] { return editorText().find(platform::toUtf16(c.before)) != std::u16string::npos; }));
    ASSERT_TRUE(eventually([&] { return port->openDocId() == ai.sceneId; }));
    caretOn(8);
    propose(c.reply);
    await(cubit->acceptProposal());
    ASSERT_EQ(cubit->state().notice, kAccepted);
    await(bloc->flushNow());
    // The marks file is looked at repeatedly, since a mark may reach the disk after the flush. For
    // the unmarked case this holds at once if the id is absent.
    ASSERT_TRUE(eventually([&] { return (marksFile().find(paraIdAt(8)) != std::string::npos) == c.marked; }));
    if (c.marked) {
      EXPECT_THAT(marksFile(), HasSubstr(ai.sceneId));
    } else {
      EXPECT_THAT(marksFile(), Not(HasSubstr(paraIdAt(8))));
    }
  }
}

TEST_F(EditorAiPortTest, AParagraphChangedSinceIsKeptUntilTheAuthorReplacesItAnyway) {
  openScene();
  caretOn(8);
  propose("Mara asked Silas about the ferry. He lied.");
  {
    // Edits the paragraph behind the open proposal's back. "about the ferry." is 16 characters
    // long, which is the count replaced, and the flat text goes back together with the view it was
    // taken from.
    const editor::FlatView view = bloc->state().ops->flatten();
    std::u16string changed = view.text;
    changed.replace(changed.find(u"about the ferry."), 16, u"about the boat.");
    bloc->state().ops->applyFlat(view, changed, 0);
  }
  await(cubit->acceptProposal());
  EXPECT_EQ(cubit->state().phase, AiPhase::failed);
  // The cubit keeps the reason for the refusal, and the author's "boat" is still in the text. Only
  // then can acceptAnyway replace it.
  EXPECT_EQ(cubit->state().acceptBlocked, ai::AcceptOutcome::changed);
  EXPECT_EQ(cubit->state().error, "That paragraph has changed since you asked. Replace it anyway, or ask again?");
  EXPECT_NE(editorText().find(u"about the boat."), std::u16string::npos);

  await(cubit->acceptAnyway());
  EXPECT_EQ(cubit->state().phase, AiPhase::idle);
  EXPECT_EQ(cubit->state().notice, kAccepted);
  EXPECT_EQ(editorText().find(u"about the boat."), std::u16string::npos);
  EXPECT_NE(editorText().find(u"He lied."), std::u16string::npos);
}

TEST_F(EditorAiPortTest, InsertingAtTheCursorAddsTheLinesAfterTheCaretsParagraph) {
  openScene();
  caretOn(3);
  propose("The ferry creaked.\nThe river rose.");
  await(cubit->insertAtCursor());
  EXPECT_EQ(cubit->state().notice, kAccepted);
  save();
  std::vector<std::string> expected = ai.sceneParagraphs;
  // The caret is in paragraph 3, so the two lines become paragraphs 4 and 5 and the old paragraph
  // 4 moves to 6. The line break in the reply splits it into paragraphs.
  expected.insert(expected.begin() + 4, {"The ferry creaked.", "The river rose."});
  EXPECT_EQ(savedParagraphs(), expected);
}

TEST_F(EditorAiPortTest, AcceptOpensTheDocumentWhenNeededAndADocumentThatNeverOpensIsGone) {
  // Not open: the port opens it and waits until it is ready.
  ASSERT_FALSE(port->openDocId());
  EXPECT_EQ(await(port->accept(ai.sceneId, ai.sceneParagraphs[2], false, false, paraIdAt(2), "Two.")),
            ai::AcceptOutcome::applied);
  EXPECT_EQ(port->openDocId(), ai.sceneId);
  // A paragraph that is not there stays gone, forced or not.
  EXPECT_EQ(await(port->accept(ai.sceneId, "x", true, false, "ffffff", "y")), ai::AcceptOutcome::gone);
  EXPECT_EQ(await(port->accept(ai.sceneId, "Other words.", false, false, paraIdAt(3), "y")),
            ai::AcceptOutcome::changed);

  // A document that never becomes ready is given up after the wait, on the clock.
  platform::Task<ai::AcceptOutcome> waiting = port->accept("nosuchdoc", "x", false, false, paraIdAt(0), "z");
  // Running the loop dry does not finish the task, because the fake clock has not moved. Advancing
  // it by kOpenWait does.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(waiting.isDone());
  clock.advance(ai::EditorBlocAiPort::kOpenWait);
  ASSERT_TRUE(eventually([&] { return waiting.isDone(); }));
  EXPECT_EQ(waiting.result(), ai::AcceptOutcome::gone);
}

TEST_F(EditorAiPortTest, WhileADocumentLoadsTheAiPortNamesNone) {
  // Holds the plan's next answer, which the open depends on, to keep the document in its loading
  // state until releaseHeld.
  plan.holdNext = true;
  bloc->add(EditorOpenRequested(ai.sceneId));
  ASSERT_TRUE(eventually([&] { return !plan.held.empty(); }));
  EXPECT_EQ(port->openDocId(), std::nullopt);
  plan.releaseHeld();
  ASSERT_TRUE(eventually([&] { return port->openDocId() == ai.sceneId; }));
}

TEST(AiFallthroughTest, AnUnmatchedPhraseBecomesAVoiceRequestOnlyWithTheAiOn) {
  AiRequestFixture f;
  const ai::AiFallthroughHandler handler([&](const std::string& phrase) {
    AiStart request;
    request.text = phrase;
    request.voice = true;
    f.cubit.start(request);
  });
  // With the AI off the handler only reports the phrase. The idle phase after the loop has run
  // shows that no request was started.
  EXPECT_EQ(handler.handle("make it darker", false), (ai::FallthroughOutcome{"Not a command: 'make it darker'", true}));
  platform::testing::runUntilIdle();
  EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);

  EXPECT_EQ(
      handler.handle("make it darker", true),
      (ai::FallthroughOutcome{"AI request: 'make it darker' \u00b7 say \"edit send\" or \"edit cancel\"", false}));
  // A spoken request stops at composing with its text filled in, and is not sent until the author
  // says so.
  ASSERT_TRUE(f.settlesIn(AiPhase::composing));
  EXPECT_EQ(f.cubit.state().text, "make it darker");
  EXPECT_TRUE(f.cubit.takesVoice());
}

}  // namespace
}  // namespace tavro::bloc::testing
