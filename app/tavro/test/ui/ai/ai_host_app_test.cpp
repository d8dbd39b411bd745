// The AI host over the running application: the request sheet a request
// opens, its bar while it runs in the background, and the review of a
// change set with its AI section, against the fake relay on 127.0.0.1; and a
// request over the project and a workflow, ended as their project is left.
#include "ai_host_app_fixture.hpp"

#include <tavro/data/binder_repository.hpp>

#include <gtkmm/label.h>
#include <gtkmm/revealer.h>
#include <gtkmm/textview.h>

namespace tavro::app {
namespace {

// The detail line of one of the host's bars.
std::string barDetail(const std::string& bar) {
  // A missing bar, or one without that label, reads as empty text, so this can be polled inside
  // waitUntil before the bar exists and printed in a failure message.
  Gtk::Widget* card = findInAnyWindow(bar);
  auto* label = card ? dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(*card, "ai.bar.detail")) : nullptr;
  return label ? std::string(label->get_text()) : "";
}

// Whether a label with this text shows inside the keyed widget.
bool showsLabel(const std::string& key, const std::string& text) {
  // The text must match exactly and the label must be mapped: one that exists but is hidden does
  // not count, so a section taken off the screen reads as gone even if its widgets are kept.
  Gtk::Widget* root = findInAnyWindow(key);
  if (!root) return false;
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*root, labels);
  return std::any_of(labels.begin(), labels.end(),
                     [&](Gtk::Label* label) { return label->get_mapped() && label->get_text() == text; });
}

// Waits until the key no longer shows, so the caller can check what the close led to. The
// assertions leave this helper alone: after a failure the calling test carries on with its next
// line.
void closeWindowOf(const std::string& key) {
  Gtk::Window* window = windowOf(key);
  ASSERT_NE(window, nullptr) << key;
  window->close();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows(key); }, kLimit)) << key;
}

TEST_F(AiHostApp, AnAskedRequestComposesRunsInTheBackgroundAndCancels) {
  // Chat requests are held unanswered from before the app starts, so a sent request stays in its
  // running phase for as long as the test needs to look at it.
  bloc::testing::HeldChats chats(relay.server());
  TavroAppState& state = startWithAi(services::AiMode::full);
  // Compares addresses: widgets reading the holder from the provider must get the very object the
  // test drives through the state.
  EXPECT_EQ(&state.provider().read<bloc::AiRequestHolder>(), &state.aiRequests());

  ui::testing::clickWithPointer("write.suggest");
  waitFor("ai.sheet");
  EXPECT_TRUE(showsLabel("ai.sheet", "Try"));
  EXPECT_TRUE(shows("ai.example.2"));  // three paragraph requests in Full AI
  EXPECT_FALSE(shows("ai.example.3"));
  EXPECT_TRUE(shows("ai.estimate.hint"));
  // With no request typed there is nothing to send; the same button is checked again below once
  // text is in the field.
  EXPECT_FALSE(findInAnyWindow("ai.send")->get_sensitive());
  EXPECT_EQ(labelText("ai.mode"), "Full AI \u00b7 may suggest new prose, always as a proposal");
  savePngOf("ai.sheet", "ai-sheet-composing");

  // The estimate takes the place of the hint and the examples. Waiting for it first lets the
  // checks after it look at once, without polling.
  typeRequest(state.aiRequests(), "tighten this paragraph");
  waitFor("ai.estimate");
  EXPECT_FALSE(shows("ai.estimate.hint"));
  EXPECT_FALSE(shows("ai.example.0"));
  EXPECT_FALSE(showsLabel("ai.sheet", "Try"));
  EXPECT_TRUE(findInAnyWindow("ai.send")->get_sensitive());

  // A change to the paragraph cannot run over the scene: not offered.
  EXPECT_FALSE(shows("ai.scope.scene"));
  // Empties the field with real key presses, then waits for the request's state to follow. Without
  // that wait the next text could be typed while the old one is still being removed.
  const auto clearRequest = [&] {
    ui::testing::clickWithPointer("ai.request");
    ASSERT_EQ(ui::testing::xdotool("key ctrl+a BackSpace"), 0);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return state.aiRequests().state().text.empty(); }, kLimit));
  };
  // About the scene, for a request that runs over it: the Plan switch.
  clearRequest();
  // This wording names no paragraph, so the scene scope is on offer. The scope is set back to the
  // paragraph before the text is replaced, because the rest of the test needs a target paragraph
  // among the context blocks.
  typeRequest(state.aiRequests(), "rewrite it in the past tense");
  click("ai.scope.scene");
  waitFor("ai.includePlan");
  click("ai.scope.paragraph");
  clearRequest();
  typeRequest(state.aiRequests(), "tighten this paragraph");
  waitFor("ai.chip.0.remove");
  // Chips are numbered by their block's position in this list. If the target were the third block,
  // target - begin() would be 2 and the button that must not show would be "ai.chip.2.remove".
  const auto& blocks = state.aiRequests().state().blocks;
  const auto target = std::find_if(blocks.begin(), blocks.end(), [](const tavro::ai::ContextBlock& block) {
    return block.kind == tavro::ai::ContextKind::target;
  });
  ASSERT_NE(target, blocks.end());
  // Chip 0 is removed below, and the target has no remove button, so some other block has to come
  // before it.
  ASSERT_NE(target, blocks.begin());
  // The paragraph itself always goes.
  EXPECT_FALSE(shows("ai.chip." + std::to_string(target - blocks.begin()) + ".remove"));
  click("ai.chip.0.remove");
  waitFor("ai.chip.0.add");
  // The removed set holds block positions. The block keeps its number and its chip, which now
  // offers to add it back.
  EXPECT_EQ(state.aiRequests().state().removed, std::set<int>{0});
  savePngOf("ai.sheet", "ai-sheet-chip-left-out");

  click("ai.send");
  // Waits for the request to reach the relay, not just for the click to be handled, so the closing
  // and cancelling below act on a request that is truly under way. A request that failed early
  // prints its error here.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 1; }, kLimit))
      << state.aiRequests().state().error.value_or("no error");
  waitFor("ai.progress");
  EXPECT_FALSE(findInAnyWindow("ai.send")->get_sensitive());
  savePngOf("ai.sheet", "ai-sheet-running");

  // Closed while running, it runs on under the bar, and says so each time.
  auto saysItRunsOn = [&] {
    // Called after each of two closes that give the same message. Clearing it at the end is what
    // makes the second call prove something: otherwise the first message, still showing, would
    // satisfy it.
    ASSERT_TRUE(platform::testing::waitUntil(
        [&] {
          return state.messenger().showing() ==
                 "Still working on it (the bar at the bottom shows it). The result opens when it\u2019s ready.";
        },
        kLimit));
    // Its seconds on screen are the author's to read, not the test's to wait.
    state.messenger().clear();
  };
  // Unlike a sheet closed while composing or after a failure, this one must leave its request
  // alone: the phase stays running and the bar takes over.
  closeWindowOf("ai.sheet");
  waitFor("ai.running");
  EXPECT_EQ(state.aiRequests().state().phase, bloc::AiPhase::running);
  saysItRunsOn();
  savePngOf("ai.running", "ai-bar-running");
  click("ai.running.show");
  waitFor("ai.sheet");
  EXPECT_FALSE(shows("ai.running"));  // never the bar and the sheet together
  closeWindowOf("ai.sheet");
  saysItRunsOn();
  // The relay still holds the chat, so no reply can have arrived and the cancel ends a request in
  // flight.
  click("ai.running.cancel");
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::idle));
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return state.messenger().showing() == "Cancelled. Nothing was changed."; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !shows("ai.running"); }, kLimit));
}

// The sheet is closed before the relay fails, so the error can show only on a sheet the host has
// opened again by itself.
TEST_F(AiHostApp, AFailureBeforeAnyAttemptReopensTheSheetWithItsError) {
  bloc::testing::HeldChats chats(relay.server());
  TavroAppState& state = startWithAi(services::AiMode::full);
  click("write.suggest");
  typeRequest(state.aiRequests(), "tighten this paragraph");
  waitFor("ai.estimate");
  click("ai.send");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 1; }, kLimit));
  closeWindowOf("ai.sheet");
  waitFor("ai.running");
  chats.close();  // the relay answers with a server error
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::failed));
  waitFor("ai.error");
  EXPECT_FALSE(shows("ai.running"));
  // Send works again in the failed phase, so the author can retry the request without typing it
  // anew.
  EXPECT_TRUE(findInAnyWindow("ai.send")->get_sensitive());
  savePngOf("ai.sheet", "ai-sheet-failed");
  // Closing a failed request's sheet drops it.
  closeWindowOf("ai.sheet");
  EXPECT_TRUE(phaseIs(state, bloc::AiPhase::idle));
}

// The request is typed but not sent. Closing its sheet must bring the phase back to idle and leave
// no bar behind, neither for a running request nor for a ready one.
TEST_F(AiHostApp, ClosingTheSheetWhileComposingDropsTheRequest) {
  TavroAppState& state = startWithAi(services::AiMode::editing);
  ui::testing::clickWithPointer("write.suggest");
  waitFor("ai.sheet");
  EXPECT_TRUE(shows("ai.example.1"));  // two in AI editing
  EXPECT_FALSE(shows("ai.example.2"));
  typeRequest(state.aiRequests(), "fix the spelling in this paragraph");
  closeWindowOf("ai.sheet");
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::idle));
  EXPECT_FALSE(shows("ai.running"));
  EXPECT_FALSE(shows("ai.ready"));
  // Just the chat path is ruled out, so the app may have called the relay for other things. An
  // empty list passes too.
  const std::vector<ai::testing::RecordedRequest> reached = relay.server().requests();
  EXPECT_TRUE(std::none_of(reached.begin(), reached.end(), [](const ai::testing::RecordedRequest& request) {
    return request.path == ai::testing::AiTestProject::kChatPath;
  }));
}

TEST_F(AiHostApp, ARequestBegunAsTheLastSheetClosesGetsItsOwnSheet) {
  TavroAppState& state = startWithAi(services::AiMode::editing);
  click("write.suggest");
  waitFor("ai.sheet");
  // The sequence number tells one request from the next. Both requests use the same sheet key, so
  // the key by itself cannot show which of them is on screen.
  const long long first = state.aiRequests().state().seq;
  Gtk::Window* sheet = windowOf("ai.sheet");
  ASSERT_NE(sheet, nullptr);
  // Closed directly and not through closeWindowOf, which would run the loop until the sheet was
  // gone and so remove the overlap this test is about.
  sheet->close();
  click("write.suggest");  // before the closing sheet has had a loop turn
  // Both conditions are needed: the old sheet may still show right after the click, and a new
  // number alone does not prove that a sheet opened for it.
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.aiRequests().state().seq != first && shows("ai.sheet"); },
                                           kLimit));
  // Lets any late handling of the first sheet's close run. It must not drop the second request or
  // close its sheet, which the two checks after it confirm.
  platform::testing::runUntilIdle();
  EXPECT_TRUE(phaseIs(state, bloc::AiPhase::composing));
  EXPECT_TRUE(shows("ai.sheet"));
}

TEST_F(AiHostApp, AWrittenSceneIsReviewedReportedAndApplied) {
  TavroAppState& state = startWithAi(services::AiMode::full);
  // Relies on startWithAi having left a document open; the optional is read without a check. The
  // id is copied, so it stays usable after the editor's state changes.
  const std::string sceneId = *state.editor().state().docId;
  auto& binder = state.provider().read<data::BinderRepository>();
  // The update takes a function from the stored node to its replacement. Copying the node and
  // setting one field keeps the rest of it as it was.
  services::testing::await(binder.update(sceneId, [](const format::BinderNode& node) {
    format::BinderNode changed = node;
    changed.synopsis = "Mara meets the ferryman at dawn.";
    return changed;
  }));
  // The reply is the scene's prose, then the marker, then a JSON list of names found in it. It is
  // set before the request starts, so the relay has it ready when the chat arrives.
  relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                       chatReply("The ferry creaked at the landing.\n" + std::string(ai::kSceneNotesMarker) +
                                 "\n[{\"name\": \"Old Jon\", \"new\": true, \"kind\": \"character\","
                                 " \"description\": \"The ferryman.\"}]"));
  relay.server().reply("/api/tesseline/submitUserReport", 200, "true");

  services::testing::await(state.provider().read<bloc::AiStarters>().writeSceneFromSynopsis(sceneId));
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::changeset)) << state.aiRequests().state().error.value_or("no error");
  waitFor("changeset.screen");
  waitFor("changeset.credits");
  // The label is searched for its wording and not compared whole, so the estimated figure is not
  // pinned down.
  EXPECT_NE(labelText("changeset.credits").find("this scene"), std::string::npos) << labelText("changeset.credits");
  EXPECT_NE(labelText("changeset.credits").find("estimated up to"), std::string::npos);
  savePngOf("changeset.screen", "ai-review-section");

  // Sent twice, reported once: the note, then the request.
  click("changeset.report");
  waitFor("ai.report");
  auto* note = dynamic_cast<Gtk::TextView*>(findInAnyWindow("ai.report.text"));
  ASSERT_NE(note, nullptr);
  // The blanks around the note are there to be trimmed: the report expected below starts at "It"
  // and has one empty line between the note and the request.
  note->get_buffer()->set_text("  It named the wrong ferry.  ");
  savePngOf("ai.report", "ai-report-dialog");
  auto* send = dynamic_cast<Gtk::Button*>(findInAnyWindow("ai.report.send"));
  ASSERT_NE(send, nullptr);
  // The two clicks come with no loop turn between them, so the second reaches the button before
  // the dialog can have gone. The count of one report below shows that it sent nothing.
  send->clicked();
  send->clicked();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.messenger().showing() == "Thanks, reported."; }, kLimit));
  state.messenger().clear();
  // The relay's log also holds the chat request, so reports are picked out by path before their
  // bodies are parsed.
  std::vector<nlohmann::json> reports;
  for (const auto& request : relay.server().requests()) {
    if (request.path == "/api/tesseline/submitUserReport") reports.push_back(nlohmann::json::parse(request.body));
  }
  ASSERT_EQ(reports.size(), 1u);
  // No kind was chosen in the dialog, so 1 is the type sent by default; the next test picks kinds
  // that send 0 and 3.
  EXPECT_EQ(reports[0]["report_type"], 1);
  EXPECT_EQ(reports[0]["report_content"],
            "It named the wrong ferry.\n\nRequest: " + state.aiRequests().state().changesets.front().request);

  // A cancelled report tells nothing.
  click("changeset.report");
  waitFor("ai.report");
  click("ai.report.cancel");
  // Gives the closed dialog's result time to be handled before checking that something did not
  // happen. The messenger was cleared after the first report, so a failure message here could come
  // only from the cancel.
  platform::testing::runUntilIdle();
  EXPECT_NE(state.messenger().showing(), "Couldn't send the report. Try again later.");

  // Closed without applying, the request waits under its bar.
  state.router().pop();
  waitFor("ai.ready");
  EXPECT_TRUE(
      platform::testing::waitUntil([] { return barDetail("ai.ready") == "Ready to review: 3 changes"; }, kLimit))
      << barDetail("ai.ready");
  savePngOf("ai.ready", "ai-bar-ready");
  // Leaving the review did not end the request, so the bar can open the same change set again and
  // it can still be applied.
  click("ai.ready.review");
  waitFor("changeset.apply");
  click("changeset.apply");
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::idle));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !shows("ai.ready") && !shows("changeset.screen"); }, kLimit));
  EXPECT_TRUE(savedOnDisk("The ferry creaked at the landing."));
  // The AI-written paragraph is marked as such, and undoing takes the mark away.
  auto marks = [&] {
    // Searches the saved projects for the marks file and returns its text. No file gives an empty
    // string, which reads as "no mark", so the check after undo passes whether the entry or the
    // whole file is removed.
    for (const auto& entry : fs::recursive_directory_iterator(home() + "/Tavro")) {
      if (entry.path().filename() == "ai_marks.json") return services::testing::readFile(entry.path());
    }
    return std::string();
  };
  EXPECT_TRUE(platform::testing::waitUntil([&] { return marks().find(sceneId) != std::string::npos; }, kLimit))
      << marks();
  // One undo has to take back both things the apply wrote: the scene's mark and its text on disk.
  click("changeset.appliedSnack.undo");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return marks().find(sceneId) == std::string::npos; }, kLimit))
      << marks();
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !savedOnDisk("The ferry creaked at the landing."); }, kLimit));
}

// The report dialog driven through the display as the author drives it: a
// kind chosen with the pointer, a note typed, "Send report" clicked. A relay
// that refuses the report is said to have refused it; the next one is sent
// with the kind and the note the author gave.
TEST_F(AiHostApp, TheReportDialogTakesRealInputAndSaysWhenTheRelayRefuses) {
  TavroAppState& state = startWithAi(services::AiMode::full);
  const std::string sceneId = *state.editor().state().docId;
  auto& binder = state.provider().read<data::BinderRepository>();
  services::testing::await(binder.update(sceneId, [](const format::BinderNode& node) {
    format::BinderNode changed = node;
    changed.synopsis = "Mara meets the ferryman at dawn.";
    return changed;
  }));
  relay.server().reply(ai::testing::AiTestProject::kChatPath, 200, chatReply("The ferry creaked at the landing."));
  // The first report is refused; the second round below replaces this reply with an accepting one.
  relay.server().reply("/api/tesseline/submitUserReport", 500, "{}");
  services::testing::await(state.provider().read<bloc::AiStarters>().writeSceneFromSynopsis(sceneId));
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::changeset)) << state.aiRequests().state().error.value_or("no error");
  waitFor("changeset.report");
  // Taken while the change set is at hand, since each report's expected content ends with this
  // text.
  const std::string request = state.aiRequests().state().changesets.front().request;
  // Reads the relay's whole log anew on each call, so the count grows from round to round and
  // includes the refused report.
  const auto reports = [this] {
    std::vector<nlohmann::json> sent;
    for (const auto& seen : relay.server().requests()) {
      if (seen.path == "/api/tesseline/submitUserReport") sent.push_back(nlohmann::json::parse(seen.body));
    }
    return sent;
  };
  // One pass through the dialog: the key of the kind to pick, the note to type, the type number
  // the relay should receive and the message the author should see.
  struct Round {
    const char* kind;
    const char* note;
    int type;
    const char* told;
  };
  const Round rounds[] = {{"ai.report.bug", "Wrong ferry", 0, "Couldn't send the report. Try again later."},
                          {"ai.report.other", "Lovely", 3, "Thanks, reported."}};
  for (std::size_t i = 0; i < std::size(rounds); ++i) {
    const Round& round = rounds[i];
    SCOPED_TRACE(round.kind);
    // Changed between the rounds in the same running app, so a refusal is shown not to block the
    // next report.
    if (i == 1) relay.server().reply("/api/tesseline/submitUserReport", 200, "true");
    ui::testing::clickWithPointer("changeset.report");
    waitFor("ai.report");
    ui::testing::clickWithPointer(round.kind);
    // The click gives the note field the keyboard focus; the keys typed next go to whatever has
    // it.
    ui::testing::clickWithPointer("ai.report.text");
    // The note is wrapped in single quotes for the command line, so a note added to the rounds
    // must not contain an apostrophe. The delay is in milliseconds between keys.
    ASSERT_EQ(ui::testing::xdotool("type --delay 15 '" + std::string(round.note) + "'"), 0);
    auto* note = dynamic_cast<Gtk::TextView*>(findInAnyWindow("ai.report.text"));
    ASSERT_NE(note, nullptr);
    // Typed keys arrive through the display some time after the command returns. Sending before
    // the last one is in would cut the note short.
    ASSERT_TRUE(platform::testing::waitUntil([&] { return note->get_buffer()->get_text() == round.note; }, kLimit));
    ui::testing::clickWithPointer("ai.report.send");
    ASSERT_TRUE(platform::testing::waitUntil([&] { return state.messenger().showing() == round.told; }, kLimit))
        << state.messenger().showing();
    EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("ai.report"); }, kLimit));
    // Keeps this round's message from being taken for the next one's.
    state.messenger().clear();
    const std::vector<nlohmann::json> sent = reports();
    // In round 0 the log must hold one report, of type 0, although it was refused; in round 1 two,
    // the last of type 3. A dialog that sent twice, or an automatic retry, would break the count.
    ASSERT_EQ(sent.size(), i + 1);
    EXPECT_EQ(sent.back()["report_type"], round.type);
    EXPECT_EQ(sent.back()["report_content"], std::string(round.note) + "\n\nRequest: " + request);
    EXPECT_EQ(sent.back()["contact_email"], "");
  }
}

// The mind map's AI ideas in the running program: "Flesh out this branch"
// from an idea's menu sends one request, its ideas show in place under the
// branch, and accepting them all puts them on the map.
TEST_F(AiHostApp, FleshingOutAMindMapBranchProposesIdeasInPlaceThatAreAccepted) {
  TavroAppState& state = startWithAi(services::AiMode::full);
  services::testing::await(state.mindMap().start("The river"));
  const std::string rootId = state.mindMap().state().root->id;
  // The branch's id is kept because the widget keys and the later lookup in the map go by it.
  const std::string floods = services::testing::await(state.mindMap().addChild(rootId, "Floods"));
  // Two list lines in the reply should become two ideas, which the bar's text counts and the
  // branch's children repeat in the same order.
  relay.server().reply(ai::testing::AiTestProject::kChatPath, 200,
                       chatReply("- The levee breaks\n- Boats on the square"));
  state.router().go("/plan");
  waitFor("plan.screen");
  ui::testing::settleAt(*window_, 600, 800);  // the outline, with a menu on every idea
  ui::testing::clickWithPointer("plan.segment.map");
  waitFor("mm.more." + floods);
  ui::testing::clickWithPointer("mm.more." + floods);
  waitFor("mm.fleshOut");
  {
    // The first action of the sheet, with the line that says what it does.
    std::vector<std::string> keys;
    // The actions are siblings under one parent, read in display order. Widgets without a key are
    // skipped, so unkeyed ones among them do not shift the positions checked below.
    for (Gtk::Widget* row : findInAnyWindow("mm.fleshOut")->get_parent()->get_children()) {
      if (!platform::ui::keyOf(*row).empty()) keys.push_back(platform::ui::keyOf(*row));
    }
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], "mm.fleshOut");
    EXPECT_EQ(keys[1], "mm.addChild");
    std::vector<Gtk::Label*> lines;
    // Collects from this one action alone, so the two labels are its title and its explanation.
    ui::testing::collect(*findInAnyWindow("mm.fleshOut"), lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->get_text(), "Flesh out this branch");
    EXPECT_EQ(lines[1]->get_text(), "Proposes ideas under it, for you to accept or reject");
  }
  ui::testing::clickWithPointer("mm.fleshOut");
  // The ideas arrive in the same phase as a scene's change set, yet must not open the review
  // screen, hence the check on it below.
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::changeset)) << state.aiRequests().state().error.value_or("no error");
  waitFor("mm.ghost.bar");
  EXPECT_EQ(labelText("mm.ghost.text"), "2 proposed ideas for \u201cFloods\u201d");
  EXPECT_FALSE(shows("changeset.screen")) << "the ideas show in place, not in the review";
  ui::testing::clickWithPointer("mm.ghost.acceptAll");
  // Looks the branch up in the current state on each call, since accepting changes the map. A
  // missing root or branch gives an empty list, so polling simply goes on.
  const auto children = [&] {
    std::vector<std::string> texts;
    const auto& root = state.mindMap().state().root;
    if (const format::MindMapNode* branch = root ? root->find(floods) : nullptr) {
      for (const format::MindMapNode& child : branch->children) texts.push_back(child.text);
    }
    return texts;
  };
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] {
        return children() == std::vector<std::string>{"The levee breaks", "Boats on the square"};
      },
      kLimit));
  EXPECT_TRUE(phaseIs(state, bloc::AiPhase::idle));
  int chats = 0;
  // Adds one for each request on the chat path, since a true comparison counts as 1. Neither
  // showing nor accepting the ideas may ask the relay again.
  for (const auto& seen : relay.server().requests()) chats += seen.path == ai::testing::AiTestProject::kChatPath;
  EXPECT_EQ(chats, 1);
}

TEST_F(AiHostApp, ASuggestionBringsTheAuthorToWriteAndItsAcceptanceCanBeUndone) {
  bloc::testing::HeldChats chats(relay.server());
  TavroAppState& state = startWithAi(services::AiMode::full);
  bloc::AiStart request;
  request.text = "tighten this paragraph";
  // Started through the request's state and not the write screen's button; the sheet must open all
  // the same.
  state.aiRequests().start(std::move(request));
  waitFor("ai.send");
  click("ai.send");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 1; }, kLimit));
  // The author leaves the write screen before the reply is released, so being back at "/write"
  // afterwards can only be the suggestion's doing.
  state.router().go("/plan");
  chats.answer(chatReply("Mara waited by the dark water."));
  ASSERT_TRUE(phaseIs(state, bloc::AiPhase::proposal)) << state.aiRequests().state().error.value_or("no error");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("ai.ready"); }, kLimit));

  // Away from the write screen the suggestion waits under a bar.
  state.router().go("/plan");
  // The suggestion outlives the move to another screen: the bar stands for it here, and reviewing
  // leads back to where it is shown.
  waitFor("ai.ready");
  EXPECT_TRUE(platform::testing::waitUntil([] { return barDetail("ai.ready") == "A suggestion is ready"; }, kLimit));
  click("ai.ready.review");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/write"; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("ai.ready"); }, kLimit));

  auto text = [&] {
    // Reads the text from the editor's current document and not from disk, turned into UTF-8 to
    // compare with the literals. With no open document it is empty, which matches neither expected
    // text.
    const std::optional<std::string> docId = state.editor().state().docId;
    const std::optional<format::DocumentText> current =
        docId ? services::testing::await(state.editor().current(*docId)) : std::nullopt;
    return current ? platform::toUtf8(current->plainText()) : std::string();
  };
  services::testing::await(state.aiRequests().acceptProposal());
  ASSERT_TRUE(platform::testing::waitUntil([&] { return text() == "Mara waited by the dark water."; }, kLimit))
      << text();
  waitFor("ai.snack");
  click("ai.snack.undo");
  // Undo brings back the paragraph as it was before the suggestion, "water" without "dark".
  EXPECT_TRUE(platform::testing::waitUntil([&] { return text() == "Mara waited by the water."; }, kLimit)) << text();
}

TEST_F(AiHostApp, ARunningWorkflowShowsItsStepAndStopExceptOnTheWorkflowsScreen) {
  bloc::testing::HeldChats chats(relay.server());
  TavroApp& app = start();
  TavroAppState& state = app.state();
  enterShell(state, "Drafts");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().docId.has_value(); }, kLimit));
  // Changes one field on a copy of the current settings, so the update leaves the others as they
  // were.
  services::AppSettings settings = state.settings().state();
  settings.aiMode = services::AiMode::full;
  services::testing::await(state.settings().update(settings));
  services::testing::await(state.provider().read<data::BinderRepository>().update(
      *state.editor().state().docId, [](const format::BinderNode& node) {
        format::BinderNode changed = node;
        changed.synopsis = "Mara meets the ferryman at dawn.";
        return changed;
      }));

  // The run is detached because its chat is held: awaiting it here would keep the test from ever
  // reaching the bar.
  platform::detach(state.workflows().run(tavro::ai::AiWorkflow::draftScenes));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 1; }, kLimit))
      << state.workflows().state().error.value_or("no error");
  waitFor("workflow.running");
  EXPECT_FALSE(barDetail("workflow.running").empty());
  // With animations off the bar is there at once.
  auto* bar = dynamic_cast<Gtk::Revealer*>(findInAnyWindow("workflow.running")->get_parent());
  // The bar's parent is the revealer that slides it in. A revealer reports its child as revealed
  // once the transition is over, so with a duration of 0 this holds without waiting.
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->get_transition_duration(), 0u);
  EXPECT_TRUE(bar->get_child_revealed());
  savePngOf("workflow.running", "ai-bar-workflow");

  click("workflow.running.show");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return state.router().location() == "/workflows"; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("workflow.running"); }, kLimit));
  // The bar stays away while the workflows screen is open, as that screen is where its Show button
  // leads; going back must bring it out again for the same run.
  state.router().pop();
  waitFor("workflow.running");
  click("workflow.running.stop");
  chats.close();
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !state.workflows().state().running; }, kLimit));
  EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("workflow.running"); }, kLimit));
}

// A scene asked of the AI and a workflow drafting scenes, both waiting for
// the relay, meet a switch to a copy of their project that holds the same
// scenes under the same ids. Each reads and writes its project through the
// session, so each has ended before the copy opens: neither may read the
// copy's scenes nor write its reply into them.
TEST_F(AiHostApp, ARequestOverTheProjectAndAWorkflowHaveEndedWhenTheNextProjectOpens) {
  bloc::testing::HeldChats chats(relay.server());
  TavroAppState& state = startWithAi(services::AiMode::full);
  const std::string sceneId = *state.editor().state().docId;
  auto& binder = state.provider().read<data::BinderRepository>();
  const auto outlined = [](const format::BinderNode& node) {
    format::BinderNode changed = node;
    changed.synopsis = "Mara meets the ferryman at dawn.";
    return changed;
  };
  // The same change is used for both scenes: this one is written by the request, the blank one by
  // the workflow.
  services::testing::await(binder.update(sceneId, outlined));
  // A second scene, outlined with no text yet, for the workflow to draft.
  const std::string blank = services::testing::await(binder.createDocument(
      state.services().session->current()->structure.parentOf(sceneId), sceneId, std::string("Dawn")));
  services::testing::await(binder.update(blank, outlined));
  // Stores what the editor still holds before the project is duplicated, so that the copy starts
  // from the same scenes.
  services::testing::await(state.editor().flushNow());
  const data::ProjectSummary copy =
      services::testing::await(state.services().projects->duplicate(state.shell().state().summary->id));

  // Both jobs are detached, since neither can finish while its chat is held. Waiting for one
  // arrival and then for two makes sure that each has its own request at the relay before the
  // switch.
  platform::detach(state.provider().read<bloc::AiStarters>().writeSceneFromSynopsis(sceneId));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 1; }, kLimit))
      << state.aiRequests().state().error.value_or("no error");
  platform::detach(state.workflows().run(tavro::ai::AiWorkflow::draftScenes));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 2; }, kLimit))
      << state.workflows().state().error.value_or("no error");
  ASSERT_EQ(state.aiRequests().state().phase, bloc::AiPhase::running);

  // Left empty until the copy is seen to open, which keeps "never opened" apart from "opened with
  // nothing running".
  std::optional<bool> requestRan;
  std::optional<bool> workflowRan;
  // The phases must be read at the moment the copy becomes current; after the switch it would be
  // too late to tell which came first. The first sighting counts, as later changes return early.
  // Declared after the two results, the subscription is destroyed before them.
  const platform::Subscription opening = state.services().session->changes().listen([&](const auto&) {
    const auto& open = state.services().session->current();
    if (!open || open->id() != copy.id || requestRan) return;
    requestRan = state.aiRequests().state().phase == bloc::AiPhase::running;
    workflowRan = state.workflows().state().running.has_value();
  });
  services::testing::await(state.shell().switchTo(copy.id));
  // Guards the two reads below: the listener sets both values together, so one check covers both.
  ASSERT_TRUE(requestRan) << "the copy never opened";
  EXPECT_FALSE(*requestRan) << "the scene's request still ran as the copy opened";
  EXPECT_FALSE(*workflowRan) << "the workflow still ran as the copy opened";
  // The chats are released after the checks, so the request and the workflow had to end without
  // any reply from the relay.
  chats.close();
}

}  // namespace
}  // namespace tavro::app
