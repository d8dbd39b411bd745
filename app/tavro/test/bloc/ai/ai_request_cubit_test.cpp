/*
 * Drives the cubit that takes an AI request from composing through running to a proposal or a
 * change set, with scripted relay replies, a recording editor and a clock moved by hand. The
 * shorter stories are rows of one table: a row's act and expect share a fixture built for that row
 * alone, so nothing carries over between rows. Stories that switch projects, apply change sets or
 * check text helpers have tests of their own. A scripted reply has to be in place before the
 * request is sent. Where a test must act in the middle of a run, the relay's answers are held back
 * and let go by hand.
 */
#include "../ai_request_fixture.hpp"

#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_session_port.hpp>
#include "../../../src/bloc/ai/suggestion_bounds.hpp"

#include <gmock/gmock.h>

namespace tavro::bloc::testing {
namespace {

using ai::testing::chatReply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

// The same notice is expected whether the user cancels or a closing project ends the run.
constexpr const char* kCancelled = "Cancelled. Nothing was changed.";
// Expected twice in the cap row: first beside a request still being composed, then as the failure
// after sending. A cap of 0.01 dollars reads as 1 credit, so a credit is one cent.
constexpr const char* kCapRefusal =
    "This request alone would pass your cost cap of 1 credit. Raise \u201cStop each request at\u201d in Settings "
    "\u25b8 AI, "
    "or ask about less of the book.";

// Only the text is set, so begin stops at composing and the caller has to call send itself. Rows
// that need another scope or document change the fields afterwards.
AiStart paragraphRequest(const std::string& text) {
  AiStart request;
  request.text = text;
  return request;
}

// With send left at true, begin alone carries the request to its end, and waiting for begin waits
// for the reply too. The text is the command's own, which the row about dropped replies expects to
// find in the log.
AiStart sceneWrite(const std::string& sceneId, bool send = true) {
  AiStart request;
  request.text = ai::aiCommand("writeScene").text();
  request.docId = sceneId;
  request.scope = ai::ScopeKind::scene;
  request.projectWide = true;
  request.command = ai::aiCommand("writeScene");
  request.send = send;
  return request;
}

// One case of the request's life: what is done, then what must hold.
struct Case {
  // Shown by SCOPED_TRACE beside a failure, the only sign of which row broke.
  const char* name;
  // May check states along the way. A fatal failure in here ends the table, since what expect
  // looks at would not have been reached.
  std::function<void(AiRequestFixture&)> act;
  // Runs on the fixture act has just used, and may itself drive the cubit further.
  std::function<void(AiRequestFixture&)> expect;
};

// Unless a row says otherwise, the fixture is in Full AI mode with a relay model, and the caret
// stands in the open scene's paragraph about Mara and Silas.
const Case kCases[] = {
    {"a start with the AI off changes nothing",
     [](AiRequestFixture& f) {
       f.ai.settings.aiMode = services::AiMode::off;
       // The whole state is then compared with a default one, so even a raised seq or a kept text
       // would fail the row.
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
     },
     [](AiRequestFixture& f) { EXPECT_EQ(f.cubit.state(), AiRequestState{}); }},

    {"the scene runs only for writing it: a change to the paragraph chosen over the scene goes back to the paragraph",
     [](AiRequestFixture& f) {
       AiStart overTheScene = paragraphRequest("continue this scene");
       overTheScene.scope = ai::ScopeKind::scene;
       overTheScene.projectWide = true;
       waitUntilDone(f.cubit.begin(overTheScene));
       EXPECT_TRUE(f.cubit.state().sceneRuns());
       EXPECT_EQ(f.cubit.state().kind, ai::RequestKind::projectWide);
       // The new words no longer ask for the scene to be written, so the kind has to be worked out
       // again. Draining the queue lets that work finish before the state is read.
       f.cubit.setText("make it shorter");
       platform::testing::runUntilIdle();
     },
     [](AiRequestFixture& f) {
       const AiRequestState& s = f.cubit.state();
       EXPECT_FALSE(s.sceneRuns());
       EXPECT_EQ(s.kind, ai::RequestKind::paragraph);
       // The state is copied and changed one field at a time, showing that sceneRuns follows from
       // the state's own fields: naming a scene in the text is not enough, the writeScene command
       // is, and without a document even that is not.
       AiRequestState fuzzing = s;
       fuzzing.text = "fuzz this scene";
       EXPECT_FALSE(fuzzing.sceneRuns());
       AiRequestState writing = s;
       writing.command = ai::aiCommand("writeScene");
       EXPECT_TRUE(writing.sceneRuns());
       writing.docId.reset();
       EXPECT_FALSE(writing.sceneRuns());
     }},

    {"a leading edit is dropped and the caret's paragraph becomes the target",
     [](AiRequestFixture& f) { waitUntilDone(f.cubit.begin(paragraphRequest("  Edit   make it shorter "))); },
     [](AiRequestFixture& f) {
       const AiRequestState& s = f.cubit.state();
       EXPECT_EQ(s.phase, AiPhase::composing);
       // From "  Edit   make it shorter " the outer spaces, the leading word and the gap behind it
       // are all gone.
       EXPECT_EQ(s.text, "make it shorter");
       EXPECT_EQ(s.kind, ai::RequestKind::paragraph);
       // The first begin gives 1. The row that accepts a suggestion sees 2 at the proposal and 3
       // once it is accepted, so seq moves on with results and endings as well as with starts.
       EXPECT_EQ(s.seq, 1);
       EXPECT_EQ(s.paraId, ai::testing::paraIdAt(8));
       EXPECT_EQ(s.paraText, "Mara asked Silas about the ferry.");
       EXPECT_FALSE(s.blocks.empty());
       EXPECT_FALSE(s.loadingContext);
       ASSERT_TRUE(s.estimate);
       EXPECT_FALSE(s.billedBy);  // a relay model
     }},

    {"a document that is not open has no target, and sending asks for the cursor",
     [](AiRequestFixture& f) {
       AiStart request = paragraphRequest("make it shorter");
       // The editor has another document open, so its caret says nothing about this one and no
       // paragraph can be chosen.
       request.docId = "elsewhere";
       waitUntilDone(f.cubit.begin(request));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_FALSE(f.cubit.state().paraId);
       EXPECT_EQ(f.cubit.state().paraText, "");
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error, "Put the cursor in the paragraph you want help with, then ask again.");
     }},

    {"sending nothing asks for words and stays composing",
     [](AiRequestFixture& f) {
       waitUntilDone(f.cubit.begin(AiStart{}));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       // Unlike the refusals that end in failed, an empty request stays open, so words can still
       // be added to it.
       EXPECT_EQ(f.cubit.state().phase, AiPhase::composing);
       EXPECT_EQ(f.cubit.state().error, "Say or type what you would like first.");
     }},

    {"a Full AI command in the editing mode waits for the switch and sends nothing",
     [](AiRequestFixture& f) {
       f.ai.settings.aiMode = services::AiMode::editing;
       // This request asks to be sent at once, so only the mode holds it back; the empty list of
       // relay chats shows that begin did not let it through.
       waitUntilDone(f.cubit.begin(sceneWrite(f.ai.sceneId)));
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::composing);
       EXPECT_EQ(f.cubit.state().kind, ai::RequestKind::needsFullAi);
       EXPECT_FALSE(f.cubit.state().estimate);
       EXPECT_TRUE(f.ai.relayChats().empty());
     }},

    {"a relay balance short of the request fails with the balance and sends nothing",
     [](AiRequestFixture& f) {
       // Set before begin, so the request never sees a sufficient balance.
       f.creditsSource.value = 0;
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_TRUE(f.cubit.state().insufficientCredits);
       EXPECT_EQ(f.cubit.state().error,
                 "This request needs about 1 credit and you have 0. Tavro can\u2019t sell credits yet: to send it, add "
                 "your own key in "
                 "Settings \u25b8 AI \u25b8 Your own API keys.");
       EXPECT_TRUE(f.ai.relayChats().empty());
     }},

    {"a relay balance of exactly the credits the estimate needs sends the request",
     [](AiRequestFixture& f) {
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("Shorter."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       ASSERT_TRUE(f.cubit.state().estimate);
       // The smallest balance that must pass: the credits of the estimate's low end, and at least
       // 1. The high end is not demanded, or this request would be refused.
       f.creditsSource.value = std::max(1LL, ai::startedCents(f.cubit.state().estimate->low));
       // The source was changed after begin, so the balance is read again before send judges by
       // it.
       waitUntilDone(f.credits.refresh());
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
       EXPECT_FALSE(f.cubit.state().insufficientCredits);
       EXPECT_EQ(f.ai.relayChats().size(), 1u);
     }},

    {"a character named with 39,000 letters leaves the paragraph's request to be sent with its context",
     [](AiRequestFixture& f) {
       format::CodexEntry tobias;
       tobias.id = "c0tobias";
       // The loop below adds six letters at a time to these six, which lands on exactly 39,000.
       tobias.name = "Tobias";
       while (tobias.name.size() < 39000) tobias.name += "tobias";
       tobias.body = ai::testing::paragraphsOf({"A boatman."});
       // The entry goes straight into the project's folder, so the session has to reload before a
       // request can draw on it.
       waitUntilDone(f.ai.project.session->folder().writeCodexEntry(tobias));
       waitUntilDone(f.ai.project.session->reload());
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("Shorter."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
       ASSERT_EQ(f.ai.relayChats().size(), 1u);
       // The huge entry must not push out the smaller one that the paragraph really needs.
       EXPECT_NE(f.ai.relayChats()[0].body.find("A ferryman's daughter with a scar."), std::string::npos)
           << "Mara, named in the paragraph, goes with it";
     }},

    {"a paragraph whose context cannot be read says why, not that the cursor is elsewhere",
     [](AiRequestFixture& f) {
       f.editor.openDoc = f.ai.hiddenId;
       // The caret is in a real paragraph of the open document, so a missing target cannot be the
       // reason for the failure. The message must be the service's own for a document kept out of
       // the AI.
       f.editor.caret = std::pair<std::string, std::string>(ai::testing::paraIdAt(0), "SECRET-HIDDEN-TEXT");
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error, ai::AiService::kKeptOut);
       EXPECT_TRUE(f.ai.relayChats().empty());
     }},

    {"a cap too low for the smallest reply shows its refusal before sending, not an estimate",
     [](AiRequestFixture& f) {
       // One cent is too little even for the smallest reply. The refusal shows already while
       // composing, where the estimate would stand, and send then turns the same message into a
       // failure.
       f.ai.settings.aiCapUsd = 0.01;
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       EXPECT_FALSE(f.cubit.state().estimate);
       EXPECT_EQ(f.cubit.state().phase, AiPhase::composing);
       EXPECT_EQ(f.cubit.state().error, kCapRefusal);
       EXPECT_TRUE(f.cubit.state().overCap);
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error, kCapRefusal);
       EXPECT_TRUE(f.ai.relayChats().empty());
       // A cap that fits takes the refusal away again.
       f.ai.settings.aiCapUsd = 1.0;
       // The raised cap counts once a new estimate is made, and changing the text starts one. The
       // refusal and overCap have to go together, or the request would look blocked beside a valid
       // estimate.
       f.cubit.setText("make it much shorter");
       platform::testing::runUntilIdle();
       EXPECT_FALSE(f.cubit.state().error);
       EXPECT_FALSE(f.cubit.state().overCap);
       EXPECT_TRUE(f.cubit.state().estimate);
     }},

    {"the estimate's high cost is the price of the reply budget the request is sent with",
     [](AiRequestFixture& f) {
       // Low enough to limit the reply budget, yet high enough for the request to go out.
       f.ai.settings.aiCapUsd = 0.05;
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("Shorter."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       ASSERT_TRUE(f.cubit.state().estimate);
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       ASSERT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
       ASSERT_EQ(f.ai.relayChats().size(), 1u);
       // The budget is taken from the body the relay received, so the estimate is held against
       // what was really sent.
       const auto sent = nlohmann::json::parse(f.ai.relayChats()[0].body);
       // Builds the request again from the blocks that were kept, since dropped blocks would add
       // prompt tokens that were never sent.
       const ai::ChatRequest request = f.ai.service->paragraphRequest(f.cubit.state().keptBlocks(), "make it shorter");
       // Prompt tokens cost 2 dollars a million and reply tokens 10. A prompt of 1,000 tokens with
       // a budget of 4,000 would come to 0.002 + 0.04 = 0.042 dollars, within the cap of 0.05.
       const double promptUsd = static_cast<double>(ai::estimateRequestTokens(request)) * 2.0 / 1e6;
       const double replyUsd = sent["max_tokens"].get<double>() * 10.0 / 1e6;
       // The tolerance only allows for floating point rounding; one reply token more or less is
       // 0.00001 dollars and would fail.
       EXPECT_NEAR(f.cubit.state().estimate->high, promptUsd + replyUsd, 1e-9);
       EXPECT_LE(f.cubit.state().estimate->high, 0.05);
     }},

    {"a request about the book with a relay model is refused before sending",
     [](AiRequestFixture& f) {
       AiStart request = paragraphRequest("find every loose thread");
       request.scope = ai::ScopeKind::book;
       request.projectWide = true;
       // Sent from begin, so the refusal has to come on that path too, without a call to send.
       request.send = true;
       waitUntilDone(f.cubit.begin(request));
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error, f.ai.service->projectRequestsUnavailable());
       EXPECT_TRUE(f.ai.relayChats().empty());
     }},

    {"a paragraph reply becomes an attempt, and accepting it ends in idle with the notice",
     [](AiRequestFixture& f) {
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("Mara asked about the ferry."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
       // Fatal, because the lines below read the first attempt and accept it.
       ASSERT_EQ(f.cubit.state().phase, AiPhase::proposal);
       EXPECT_EQ(f.cubit.state().seq, 2);
       ASSERT_EQ(f.cubit.state().attempts.size(), 1u);
       EXPECT_EQ(f.cubit.state().attempts[0].text, "Mara asked about the ferry.");
       waitUntilDone(f.cubit.acceptProposal());
     },
     [](AiRequestFixture& f) {
       // The editor is given the scene, the paragraph's id, the text as it was when asked and the
       // reply, so both the old and the new words are checked here.
       EXPECT_THAT(f.editor.calls, ElementsAre("accept scene001 000a08 mark [Mara asked Silas about the ferry.] -> "
                                               "[Mara asked about the ferry.]"));
       EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
       EXPECT_EQ(f.cubit.state().seq, 3);
       // Finishing a request clears it but keeps the mode, so the state is not simply a default
       // one.
       EXPECT_EQ(f.cubit.state().mode, services::AiMode::full);
       EXPECT_EQ(f.cubit.state().notice, "Suggestion accepted. Undo puts your words back.");
       EXPECT_THAT(f.history.all(), ElementsAre("make it shorter"));
     }},

    {"a reply cut at its length limit is offered with word that it was cut short",
     [](AiRequestFixture& f) {
       // The second argument gives the reply's finish reason; "length" means the model stopped at
       // its token limit rather than at an end of its own.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("Mara asked Silas about", "length"));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       ASSERT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
       // The limit in the message is read from the sent body, so the row holds whatever budget the
       // settings lead to.
       const auto sent = nlohmann::json::parse(f.ai.relayChats().at(0).body);
       EXPECT_EQ(
           f.cubit.state().attempt()->cutShort,
           "The reply was cut short at its limit of " + std::to_string(sent["max_tokens"].get<long long>()) +
               " tokens, so its end may be missing. Raise Longest reply in Settings \u25b8 AI, or lower Thinking.");
     }},

    {"a whole reply carries no such word, and controls and bidi overrides never reach the editor",
     [](AiRequestFixture& f) {
       // Holds a bell, a right-to-left override with its closing mark, a next-line control and an
       // escape. They are taken out without a space in their place, so the words keep their single
       // spaces.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("Mara\u0007 asked \u202eabout\u202c the\u0085 ferry.\u001b"));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
       ASSERT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
       EXPECT_FALSE(f.cubit.state().attempt()->cutShort);
       waitUntilDone(f.cubit.acceptProposal());
     },
     [](AiRequestFixture& f) {
       EXPECT_THAT(f.editor.calls, ElementsAre("accept scene001 000a08 mark [Mara asked Silas about the ferry.] -> "
                                               "[Mara asked about the ferry.]"));
     }},

    // A 3.9 MB suggestion once held the main loop for a quarter of an hour
    // while it was laid out, and one long word for a minute and a half.
    {"a suggestion too long to show fails with a message and no attempt",
     [](AiRequestFixture& f) {
       // Words of five letters keep clear of the limit on a single word, so only the total length
       // can refuse this. With a bound of 100,000 the loop stops after 16,667 words, at 100,002
       // characters.
       std::string words;
       while (words.size() <= kMaxSuggestionCharacters) words += "ferry ";
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply(words));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it longer")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error,
                 "The suggestion is more than 100,000 characters long, too long to show. Ask for less at a time.");
       EXPECT_TRUE(f.cubit.state().attempts.empty());
     }},

    {"a suggestion with a word too long to show fails with a message",
     [](AiRequestFixture& f) {
       // One letter over the bound, in a reply whose total length is far below the other limit.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("Mara " + std::string(kMaxWordCharacters + 1, 'a') + " asked."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it longer")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error,
                 "The reply holds a word of more than 1,000 characters, too long to show. Try again?");
       EXPECT_TRUE(f.cubit.state().attempts.empty());
     }},

    {"a scene whose text holds a word too long to show fails with a message and no change set",
     [](AiRequestFixture& f) {
       // A scene's reply has to pass the same check on words as a paragraph's. At about 20,000
       // characters it is well under 100,000, so it is the single word that fails it.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("The ferry creaked.\n\n" + std::string(20'000, 'e')));
       waitUntilDone(f.cubit.begin(sceneWrite(f.ai.sceneId)));
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().error,
                 "The reply holds a word of more than 1,000 characters, too long to show. Try again?");
       EXPECT_TRUE(f.cubit.state().changesets.empty());
     }},

    {"a scene titled with one word of 2,000 letters is written: its title is the project's, no word of the reply",
     [](AiRequestFixture& f) {
       format::ProjectFolder& folder = f.ai.project.session->folder();
       format::Structure structure = waitUntilDone(folder.readStructure());
       // The node comes in as const and the change is made on a copy. updateNode hands back a
       // structure, which has to be assigned and then written, or the folder keeps the old title.
       structure = structure.updateNode(f.ai.sceneId, [](const format::BinderNode& node) {
         format::BinderNode changed = node;
         changed.title = std::string(2'000, 'F');
         return changed;
       });
       waitUntilDone(folder.writeStructure(structure));
       waitUntilDone(f.ai.project.session->reload());
       // The prose ends at the NOTES line; the JSON after it names a new character, which becomes
       // an item of its own beside the scene's.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("The ferry creaked.\n\nMara waited.\n---NOTES---\n"
                                           "[{\"name\":\"Ivo\",\"new\":true,\"description\":\"A boy on the bank.\"}]"));
       waitUntilDone(f.cubit.begin(sceneWrite(f.ai.sceneId)));
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::changeset) << f.cubit.state().error.value_or("");
       ASSERT_EQ(f.cubit.state().changesets.size(), 1u);
       const std::vector<editor::ChangesetItem>& items = f.cubit.state().changesets[0].items;
       // The title is twice the bound for a word, yet it must arrive whole, both as an item's
       // title and inside the reason given for the new entry. The bound is for words the model
       // wrote.
       EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const editor::ChangesetItem& item) {
         return item.title == std::string(2'000, 'F');
       }));
       EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const editor::ChangesetItem& item) {
         return item.reason.find(std::string(2'000, 'F')) != std::string::npos;
       })) << "Ivo's new entry says which scene brought him";
     }},

    {"a word at the bound is shown",
     [](AiRequestFixture& f) {
       // 999 letters and the full stop make an unbroken run of exactly 1,000 characters, the
       // longest that is still shown.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("Mara " + std::string(kMaxWordCharacters - 1, 'a') + "."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it longer")));
       waitUntilDone(f.cubit.send());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
       EXPECT_EQ(f.cubit.state().attempts.size(), 1u);
     }},

    {"a changed paragraph blocks acceptance until it is forced",
     [](AiRequestFixture& f) {
       // The editor is told beforehand to answer that the paragraph is no longer the one that was
       // asked about.
       f.editor.acceptOutcome = ai::AcceptOutcome::changed;
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("Shorter."));
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       waitUntilDone(f.cubit.send());
       waitUntilDone(f.cubit.acceptProposal());
       // This failure keeps the attempt, and acceptBlocked records why, so acceptAnyway can still
       // go through from the failed phase.
       EXPECT_EQ(f.cubit.state().phase, AiPhase::failed);
       EXPECT_EQ(f.cubit.state().acceptBlocked, ai::AcceptOutcome::changed);
       EXPECT_EQ(f.cubit.state().error, "That paragraph has changed since you asked. Replace it anyway, or ask again?");
       waitUntilDone(f.cubit.acceptAnyway());
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
       EXPECT_EQ(f.cubit.state().notice, "Suggestion accepted. Undo puts your words back.");
     }},

    {"scene writing with the default relay model reaches the change set with its items",
     [](AiRequestFixture& f) {
       // The blank line parts the reply into two paragraphs, which the insert item must hold
       // separately and in order.
       f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                                 chatReply("The ferry creaked.\n\nShe paid the ferryman."));
       waitUntilDone(f.cubit.begin(sceneWrite(f.ai.sceneId)));
     },
     [](AiRequestFixture& f) {
       const AiRequestState& s = f.cubit.state();
       ASSERT_EQ(s.phase, AiPhase::changeset) << s.error.value_or("");
       EXPECT_EQ(s.seq, 2);
       EXPECT_FALSE(s.progress);
       ASSERT_TRUE(s.changeset());
       const auto* insert = s.changeset()->items.at(0).as<editor::InsertParagraphsItem>();
       ASSERT_TRUE(insert);
       EXPECT_THAT(insert->paragraphs, ElementsAre("The ferry creaked.", "She paid the ferryman."));
       // The flush has to come before anything else, so that what was just typed is saved before
       // the scene is read for the request.
       EXPECT_EQ(f.editor.calls.front(), "flush");
       ASSERT_EQ(f.events("sent").size(), 1u);
       EXPECT_EQ(f.events("sent")[0]["sceneWrite"], true);
       EXPECT_EQ(f.events("sent")[0]["model"], "sonnet-5.5");
       ASSERT_EQ(f.events("finished").size(), 1u);
       // Tells a run whose result was used from one whose reply came too late.
       EXPECT_EQ(f.events("finished")[0]["dropped"], false);
     }},

    {"the progress line counts whole seconds on the clock while the scene is written",
     [](AiRequestFixture& f) {
       HeldChats held(f.ai.relay.server());
       // start does not wait for the run, which could not end while its answer is held; waiting
       // for begin here would hang.
       f.cubit.start(sceneWrite(f.ai.sceneId));
       // The 20 seconds are a limit on real waiting. The progress line follows the fixture's
       // clock, which stands still until it is moved.
       ASSERT_TRUE(waitUntil([&] { return held.arrived() == 1; }, 20s));
       // 3.9 seconds must read as 3, since only whole seconds are counted and none is rounded up.
       f.clock.advance(3900ms);
       // The estimate's credits follow the seconds.
       EXPECT_THAT(f.cubit.state().progress.value_or(""),
                   ::testing::StartsWith("Writing the scene\u2026 \u00b7 3 s \u00b7 0 of ~"));
       held.answer(chatReply("The ferry creaked."));
       ASSERT_TRUE(f.settlesIn(AiPhase::changeset));
     },
     [](AiRequestFixture& f) {
       EXPECT_FALSE(f.cubit.state().progress);
       // The timer that ticks the progress line must end with the run, or it would go on changing
       // a finished request.
       EXPECT_EQ(f.clock.pendingTimers(), 0u);
     }},

    {"cancel while running ends in idle and a late reply changes nothing",
     [](AiRequestFixture& f) {
       HeldChats held(f.ai.relay.server());
       f.cubit.start(sceneWrite(f.ai.sceneId));
       ASSERT_TRUE(waitUntil([&] { return held.arrived() == 1; }, 20s));
       f.cubit.cancel();
       // Checked before the held answer is let go: cancel takes effect at once and does not wait
       // for the network.
       EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
       EXPECT_EQ(f.cubit.state().notice, kCancelled);
       held.answer(chatReply("The ferry creaked."));
       // The transport was aborted: the run ends without a state of its own.
       ASSERT_TRUE(waitUntil([&] { return !f.events("finished").empty() || !f.events("failed").empty(); }, 20s));
       // The log event can come before the last queued work, so the queue is drained before the
       // state is judged.
       platform::testing::runUntilIdle();
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
       EXPECT_EQ(f.cubit.state().notice, kCancelled);
       EXPECT_TRUE(f.cubit.state().changesets.empty());
       EXPECT_EQ(f.events("cancelled").size(), 1u);
     }},

    {"a late reply after a new start changes nothing and is logged as dropped",
     [](AiRequestFixture& f) {
       HeldChats held(f.ai.relay.server());
       f.cubit.start(sceneWrite(f.ai.sceneId));
       ASSERT_TRUE(waitUntil([&] { return held.arrived() == 1; }, 20s));
       // Starting anew while the first request still runs replaces it without an explicit cancel.
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       held.answer(chatReply("The ferry creaked."));
       ASSERT_TRUE(waitUntil([&] { return !f.events("finished").empty() || !f.events("failed").empty(); }, 20s));
       platform::testing::runUntilIdle();
     },
     [](AiRequestFixture& f) {
       EXPECT_EQ(f.cubit.state().phase, AiPhase::composing);
       EXPECT_EQ(f.cubit.state().text, "make it shorter");
       // The two begins alone account for 2. A reply that was taken in would have moved seq on
       // again, as it does when a scene is written undisturbed.
       EXPECT_EQ(f.cubit.state().seq, 2);
       EXPECT_TRUE(f.cubit.state().changesets.empty());
       ASSERT_EQ(f.events("dropped").size(), 1u);
       EXPECT_EQ(f.events("dropped")[0]["why"], "a new request was started");
       // The log names the request that was given up, not the one that took its place.
       EXPECT_EQ(f.events("dropped")[0]["request"], "Write this scene from its synopsis.");
     }},

    {"cancel before sending drops the request like dismiss and logs no cancel",
     [](AiRequestFixture& f) {
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       // Nothing has been sent yet, so there is no run to stop and no notice to show.
       f.cubit.cancel();
     },
     [](AiRequestFixture& f) {
       // Comparing whole states also proves that text, target, estimate and notice are gone. Only
       // the mode stays, and seq has moved from 1 to 2.
       AiRequestState fresh;
       fresh.mode = services::AiMode::full;
       fresh.seq = 2;
       EXPECT_EQ(f.cubit.state(), fresh);
       EXPECT_TRUE(f.events("cancelled").empty());
       EXPECT_TRUE(f.events("dropped").empty());
     }},

    {"states equal to the current one are not delivered",
     [](AiRequestFixture& f) {
       waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
       // Changes still queued from begin would otherwise reach the listener below and be counted.
       platform::testing::runUntilIdle();
     },
     [](AiRequestFixture& f) {
       int delivered = 0;
       platform::Subscription listening = f.cubit.stream().listen([&](const AiRequestState&) { ++delivered; });
       const AiRequestState before = f.cubit.state();
       // These three calls ask for what already holds: the plan is included, no notice is showing
       // and there is no other attempt to select.
       f.cubit.setIncludePlan(true);
       f.cubit.noticeShown();
       f.cubit.selectAttempt(0);
       platform::testing::runUntilIdle();
       EXPECT_EQ(delivered, 0);
       // Switching a chip off and on again passes through a different state, so something must be
       // delivered. This also proves that the listener works and that the zero above means
       // something.
       f.cubit.toggleChip(1);
       f.cubit.toggleChip(1);
       platform::testing::runUntilIdle();
       EXPECT_GT(delivered, 0);
       EXPECT_EQ(f.cubit.state(), before);
     }},
};

TEST(AiRequestCubitTest, TheRequestMovesThroughItsPhasesAsTheTableSays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AiRequestFixture fixture;
    c.act(fixture);
    // An ASSERT inside a lambda only leaves that lambda, so the loop has to ask for itself. The
    // answer covers the whole test, so a fatal failure in a row's expect also ends the loop here,
    // after the next row's act.
    if (::testing::Test::HasFatalFailure()) return;
    c.expect(fixture);
  }
}

// A request asked in one project waits unseen while another is open: the
// reply is kept, but nothing of it is written, let go or asked again there,
// and it is there to accept once its own project is open again.
TEST(AiRequestCubitTest, ASuggestionWaitsUnseenForTheProjectItWasAskedIn) {
  AiRequestFixture f;
  HeldChats chats(f.ai.relay.server());
  f.cubit.projectChanged("harbour");
  waitUntilDone(f.cubit.begin(paragraphRequest("make it shorter")));
  EXPECT_EQ(f.cubit.state().projectId, "harbour");
  // The task is kept rather than waited for, because it cannot finish until the held chat is
  // answered further down.
  platform::Task<void> sending = f.cubit.send();
  ASSERT_TRUE(waitUntil([&] { return chats.arrived() == 1; }, 20s));
  // No project is open now; closing one and opening another are two separate steps.
  f.cubit.projectChanged(std::nullopt);
  EXPECT_TRUE(f.cubit.state().away);
  EXPECT_EQ(f.cubit.state().phase, AiPhase::running) << "a suggestion's request goes on as its project closes";
  f.cubit.projectChanged("salt");
  // The reply arrives while the other project is open, the moment at which it could land in the
  // wrong book.
  chats.answer(chatReply("Shorter."));
  waitUntilDone(sending);
  ASSERT_EQ(f.cubit.state().phase, AiPhase::proposal) << f.cubit.state().error.value_or("");
  EXPECT_TRUE(f.cubit.state().away);

  // A full copy, so that any trace the following calls leave in the state shows up, not just a
  // change of phase.
  const AiRequestState waiting = f.cubit.state();
  waitUntilDone(f.cubit.acceptProposal());
  waitUntilDone(f.cubit.insertAtCursor());
  f.cubit.rejectProposal();
  waitUntilDone(f.cubit.retry());
  EXPECT_EQ(f.cubit.voiceCommand(AiVoiceCommand::accept), "\u2713 Suggestion accepted");
  platform::testing::runUntilIdle();
  EXPECT_EQ(f.cubit.state(), waiting) << "the other project acted on the suggestion";
  // Still one chat: retry sent nothing.
  EXPECT_EQ(chats.arrived(), 1);
  // Only accepting and inserting are ruled out, as the editor may rightly have recorded other
  // calls.
  for (const std::string& call : f.editor.calls) {
    EXPECT_FALSE(call.starts_with("accept") || call.starts_with("insert")) << call;
  }

  f.cubit.projectChanged(std::nullopt);
  f.cubit.projectChanged("harbour");
  EXPECT_FALSE(f.cubit.state().away);
  // The same call that did nothing under the other project now goes through, so the suggestion was
  // held and not lost.
  waitUntilDone(f.cubit.acceptProposal());
  EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
  EXPECT_THAT(f.editor.calls, ::testing::Contains(HasSubstr("-> [Shorter.]")));
}

// A request over the whole project reads it through its tools, so one still
// running as its project closes ends then, and its reply is dropped.
TEST(AiRequestCubitTest, ARequestOverTheProjectEndsAsItsProjectCloses) {
  AiRequestFixture f;
  HeldChats chats(f.ai.relay.server());
  f.cubit.projectChanged("harbour");
  platform::Task<void> writing = f.cubit.begin(sceneWrite(f.ai.sceneId));
  ASSERT_TRUE(waitUntil([&] { return chats.arrived() == 1; }, 20s));
  ASSERT_EQ(f.cubit.state().phase, AiPhase::running);
  f.cubit.projectChanged(std::nullopt);
  // Idle at once, while the chat is still unanswered.
  EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
  EXPECT_EQ(f.cubit.state().notice, kCancelled);
  // The answer is let go so that the task can end; without it the wait below would not return.
  chats.answer(chatReply("The ferry creaked."));
  waitUntilDone(writing);
  // Opening another project must not bring the dropped result back.
  f.cubit.projectChanged("salt");
  platform::testing::runUntilIdle();
  EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
  EXPECT_TRUE(f.cubit.state().changesets.empty());
}

// The mind map's "Flesh out this branch", started as the plan screen starts
// it: one request whose reply lines become ideas proposed under the branch,
// shown in place, and accepting them puts them on the map.
// A request for ideas under the mind map's branch "Floods", sent at once.
AiStart floodsIdeasRequest() {
  const ai::AiCommand& command = ai::aiCommand("fleshOutBranch");
  AiStart request;
  // The branch goes into the prompt by title and id. The id has to match the one in inlineTag
  // below.
  request.text = command.fill({{"branch", "\u201cFloods\u201d [m0000002]"}});
  request.scope = ai::ScopeKind::book;
  // Ties the result to its place on the map, so it can be shown at the branch.
  request.inlineTag = "mindmap:m0000002";
  request.send = true;
  request.command = command;
  return request;
}

TEST(AiRequestCubitTest, IdeasForAMindMapBranchArriveAsIdeasUnderItAndApply) {
  AiRequestFixture f;
  // Five lines with content to sort out: the number, the star and the quotes come off, the blank
  // line gives nothing, and "floods" is left out because it only repeats the branch's own name in
  // another case. Three ideas remain.
  f.ai.relay.server().reply(
      ai::testing::AiTestProject::kChatPath, 200,
      chatReply("1. The levee breaks\n- floods\n* Boats on the square\n\n\"Mara's lost boat\"\n"));
  waitUntilDone(f.cubit.begin(floodsIdeasRequest()));

  const AiRequestState& s = f.cubit.state();
  ASSERT_EQ(s.phase, AiPhase::changeset) << s.error.value_or("");
  ASSERT_TRUE(s.changeset());
  std::vector<std::string> texts;
  std::set<std::string> accepted;
  for (const editor::ChangesetItem& item : s.changeset()->items) {
    const auto* idea = item.as<editor::MindMapEditItem>();
    ASSERT_TRUE(idea);
    EXPECT_EQ(idea->parentId, "m0000002");
    texts.push_back(idea->text);
    // Every item is accepted, so the map must end up with the whole set.
    accepted.insert(item.id);
  }
  EXPECT_THAT(texts, ElementsAre("The levee breaks", "Boats on the square", "Mara's lost boat"));
  ASSERT_EQ(f.ai.relayChats().size(), 1u);
  const std::string sent = f.ai.relayChats()[0].body;
  EXPECT_THAT(sent, HasSubstr("The ferry"));  // the map goes with it
  EXPECT_THAT(sent, HasSubstr("Floods"));

  editor::SessionChangesetProject port(*f.ai.project.session);
  editor::ChangesetApplier applier(*f.ai.project.database, port);
  // Applied through the real applier to the project, then read back from the folder, so the test
  // covers what is stored and not just what was proposed.
  waitUntilDone(applier.apply(*s.changeset(), accepted));
  const std::optional<format::MindMapNode> map = waitUntilDone(f.ai.project.session->folder().readMindMap());
  ASSERT_TRUE(map);
  std::vector<std::string> children;
  // The exact match on the children also shows that nothing else was put under the branch.
  for (const format::MindMapNode& child : map->find("m0000002")->children) children.push_back(child.text);
  EXPECT_THAT(children, ElementsAre("The levee breaks", "Boats on the square", "Mara's lost boat"));
}

// A review applying the request's change set, as Write's review page tells
// it: while it applies the request offers it nowhere, a failed apply offers
// it again, and once applied the request is done; a change set the request
// does not hold changes nothing.
TEST(AiRequestCubitTest, AChangeSetBeingAppliedOrAppliedIsOfferedNoMore) {
  AiRequestFixture f;
  f.ai.relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("1. The levee breaks"));
  waitUntilDone(f.cubit.begin(floodsIdeasRequest()));
  ASSERT_EQ(f.cubit.state().phase, AiPhase::changeset) << f.cubit.state().error.value_or("");
  // Copied out, because the change set is gone from the state once it has been applied.
  const std::string id = f.cubit.state().changeset()->id;

  // An id the request does not hold must neither mark its change set as applying nor finish the
  // request.
  f.cubit.changesetApplying("another", true);
  f.cubit.changesetApplied("another");
  EXPECT_EQ(f.cubit.state().phase, AiPhase::changeset);
  EXPECT_EQ(f.cubit.state().applyingChangeset, std::nullopt);
  f.cubit.changesetApplying(id, true);
  EXPECT_EQ(f.cubit.state().applyingChangeset, id);
  // What a failed apply reports: the mark goes, while the phase and the change set stay, so it can
  // be applied again.
  f.cubit.changesetApplying(id, false);
  EXPECT_EQ(f.cubit.state().applyingChangeset, std::nullopt);
  EXPECT_EQ(f.cubit.state().phase, AiPhase::changeset);
  f.cubit.changesetApplying(id, true);
  f.cubit.changesetApplied(id);
  EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
  EXPECT_TRUE(f.cubit.state().changesets.empty());
  EXPECT_EQ(f.cubit.state().applyingChangeset, std::nullopt);
}

// The second argument lists ideas already there. Comparison ignores case and the first spelling
// wins, so "A wreck" stays and "a wreck" goes.
TEST(AiRequestCubitTest, BranchIdeasAreTheRepliesNewLinesWithoutMarkers) {
  // Hides the table's Case within this test.
  struct Case {
    const char* name;
    std::string reply;
    std::vector<std::string> ideas;
  };
  const Case cases[] = {
      {"markers and quotes come off",
       "1) A storm\n2. A flood\n\u2022 A dam\n\"A bridge\"",
       {"A storm", "A flood", "A dam", "A bridge"}},
      {"ideas already there, in any case, and repeats are left out",
       "The ferry\nTHE FERRY\nA wreck\na wreck",
       {"A wreck"}},
      {"blank lines give nothing", "\n  \n", {}},
      {"at most eight", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj", {"a", "b", "c", "d", "e", "f", "g", "h"}},
  };
  // Ten lines in the last row give the first eight, in the order of the reply.
  for (const Case& c : cases) EXPECT_EQ(ai::branchIdeasOf(c.reply, {"The ferry"}), c.ideas) << c.name;
}

TEST(AiRequestCubitTest, TheProgressLineNamesWhatIsReadAndCountsCreditsAgainstTheEstimate) {
  // Knows one title and hands any other id back unchanged, which is how progressLine is told that
  // there is no title to show.
  const auto titleOf = [](const std::string& id) { return id == "scene001" ? std::string("The Ferry") : id; };
  struct Line {
    int step;
    std::string status;
    platform::Duration elapsed;
    double spent;
    // Without an estimate, or with one of 0, the line leaves out the credits, whatever has been
    // spent.
    std::optional<long long> estimated;
    std::string expected;
  };
  // Step 0 is not shown, and 3,900 ms reads as 3 s. In the second row 0.034 dollars is 3.4 cents,
  // and a credit once begun counts, so it shows 4. In the third the id has no title, so the status
  // stays as it came, without quotation marks.
  const Line lines[] = {
      {0, "Writing the scene\u2026", 3900ms, 0, std::nullopt, "Writing the scene\u2026 \u00b7 3 s"},
      {2, "Reading scene001\u2026", 12s, 0.034, 10,
       "Step 2 \u00b7 Reading \u201cThe Ferry\u201d\u2026 \u00b7 12 s \u00b7 4 of ~10 credits"},
      {1, "Reading unknown\u2026 and Reading x", 0s, 0.2, 0,
       "Step 1 \u00b7 Reading unknown\u2026 and Reading x \u00b7 0 s"},
  };
  for (const Line& l : lines) {
    EXPECT_EQ(AiRequestCubit::progressLine(l.step, l.status, l.elapsed, l.spent, l.estimated, titleOf), l.expected);
  }
}

TEST(AiRequestCubitTest, SpokenCommandsActOnlyInTheirPhases) {
  AiRequestFixture f;
  EXPECT_EQ(f.cubit.voiceCommand(AiVoiceCommand::cancel), std::nullopt);  // idle
  AiStart dictated;
  dictated.voice = true;
  waitUntilDone(f.cubit.begin(dictated));
  EXPECT_TRUE(f.cubit.takesVoice());
  // Blank speech counts as taken, so it goes nowhere else, but it adds nothing to the text.
  EXPECT_TRUE(f.cubit.appendVoiceText("   "));
  EXPECT_EQ(f.cubit.state().text, "");
  // The answer confirms that the command was heard, not how it ended. The refusal of an empty
  // request shows once the queued send has run.
  EXPECT_EQ(f.cubit.voiceCommand(AiVoiceCommand::send), "\u2713 Sending");
  platform::testing::runUntilIdle();
  EXPECT_EQ(f.cubit.state().error, "Say or type what you would like first.");
  EXPECT_TRUE(f.cubit.appendVoiceText("make it"));
  // Each piece is trimmed and joined with one space, so "make it" and " and shorter " give "make
  // it and shorter".
  EXPECT_TRUE(f.cubit.appendVoiceText(" and shorter "));
  EXPECT_EQ(f.cubit.state().text, "make it and shorter");
  // There is no suggestion yet to accept or try again, so nullopt says that the words were not
  // taken as a command.
  EXPECT_EQ(f.cubit.voiceCommand(AiVoiceCommand::accept), std::nullopt);
  EXPECT_EQ(f.cubit.voiceCommand(AiVoiceCommand::tryAgain), std::nullopt);
  EXPECT_EQ(f.cubit.voiceCommand(AiVoiceCommand::cancel), "\u2713 Cancelled");
  EXPECT_EQ(f.cubit.state().phase, AiPhase::idle);
  // Once cancelled the request takes no more speech, and false tells the caller so.
  EXPECT_FALSE(f.cubit.appendVoiceText("more"));
}

}  // namespace
}  // namespace tavro::bloc::testing
