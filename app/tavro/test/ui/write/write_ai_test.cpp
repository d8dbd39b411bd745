// The write screen's AI pieces with a double of the AI request holder: the
// proposal panel over the editor, and the marks beside AI-written
// paragraphs with the actions that clear them and walk between them.
#include "write_tab_fixture.hpp"

#include "../../bloc/recording_ai_requests.hpp"

#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/editor/session_access.hpp>
#include <tavro/ui/write/ai_mark_actions.hpp>
#include <tavro/ui/write/ai_proposal_panel.hpp>
#include <tavro/ui/write/write_screen.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/togglebutton.h>

#include <atk/atk.h>

#include <functional>

namespace tavro::app {
namespace {

using bloc::AiPhase;
using bloc::AiRequestState;
using bloc::ParagraphAttempt;

class WriteAi : public WriteTab {
 protected:
  // A proposal for the open document's paragraph with the given attempts.
  static AiRequestState proposal(const std::string& docId, std::vector<std::string> attempts,
                                 AiPhase phase = AiPhase::proposal) {
    AiRequestState request;
    request.phase = phase;
    request.text = "make it tenser";
    request.docId = docId;
    request.paraId = "p0000001";
    request.paraText = "The ferry was late.";
    for (auto& text : attempts) request.attempts.push_back(ParagraphAttempt{std::move(text), {}, 0, {}});
    request.selected = static_cast<int>(request.attempts.size()) - 1;
    return request;
  }

  // The keys of the panel's parts that show, in the order they are found.
  static bool panelShows(Gtk::Window& window) { return showsIn(window, "ai.proposal"); }

  static std::string buttonLabel(Gtk::Window& window, const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(platform::ui::findKeyed(window, key));
    return button ? std::string(button->get_label()) : "(none)";
  }

  // The sparkles' accessible children: id and name of each.
  static std::vector<std::pair<std::string, std::string>> drawnMarks(Gtk::Window& window) {
    std::vector<std::pair<std::string, std::string>> found;
    Gtk::Widget* layer = platform::ui::findKeyed(window, "write.aiMarks");
    if (!layer) return found;
    AtkObject* accessible = gtk_widget_get_accessible(layer->gobj());
    for (int i = 0; i < atk_object_get_n_accessible_children(accessible); ++i) {
      AtkObject* child = atk_object_ref_accessible_child(accessible, i);
      found.emplace_back(atk_object_get_accessible_id(child), atk_object_get_name(child));
      g_object_unref(child);
    }
    return found;
  }

  // Five paragraphs saved with their ids, the second, third and fifth
  // marked as AI-written; their node ids in document order.
  std::vector<std::string> markThreeOfFive(TavroAppState& state) {
    auto ops = state.editor().state().ops;
    ops->insertText(u"Plain one.\nWritten two.\nWritten three.\nPlain four.\nWritten five.");
    services::testing::await(state.editor().flushNow());
    const auto& editor = state.editor().state();
    std::vector<std::string> nodes;
    std::set<std::string> paragraphs;
    for (std::size_t index : {1u, 2u, 4u}) {
      const std::string node = editor.ops->document().nodeAt(index).id;
      nodes.push_back(node);
      paragraphs.insert(editor.mapping->paragraphIdOfNode(node));
    }
    editor::SessionAccess access(*state.services().session);
    editor::AiMarksRepository marks(access);
    services::testing::await(marks.add({{*editor.docId, paragraphs}}));
    state.editor().add(bloc::EditorAiMarksReloaded());
    EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().aiMarks.size() == 3; }, kLimit));
    return nodes;
  }

  static std::string caretNode(TavroAppState& state) { return state.editor().state().ops->caret().nodeId; }

  // A second write screen over the open project, given the AI double, in a
  // window of its own laid out at that size.
  void showScreen(TavroAppState& state, int width = 900, int height = 700) {
    screen = screenWith(state, {&ai});
    window.add(*screen);
    ui::testing::settleAt(window, width, height);
  }

  bloc::testing::RecordingAiRequests ai;
  std::unique_ptr<ui::write::WriteScreen> screen;
  Gtk::Window window;
};

TEST(ProposalRules, ShowingSamenessAndWritingRules) {
  AiRequestState request;
  request.phase = AiPhase::proposal;
  request.docId = "scene001";
  request.paraText = "  The ferry was late.\n";
  request.attempts = {ParagraphAttempt{"The ferry was late.  ", {}, 0, {}}};
  EXPECT_TRUE(ui::write::proposalShowsFor(request, std::string("scene001")));
  EXPECT_TRUE(ui::write::attemptIsSame(request));

  const struct {
    const char* what;
    std::function<void(AiRequestState&)> change;
  } hidden[] = {
      {"another document open", [](AiRequestState& r) { r.docId = "other"; }},
      {"no attempt yet", [](AiRequestState& r) { r.attempts.clear(); }},
      {"a project-wide request", [](AiRequestState& r) { r.kind = ai::RequestKind::projectWide; }},
      {"an answer", [](AiRequestState& r) { r.phase = AiPhase::answer; }},
      {"composing", [](AiRequestState& r) { r.phase = AiPhase::composing; }},
  };
  for (const auto& c : hidden) {
    AiRequestState changed = request;
    c.change(changed);
    EXPECT_FALSE(ui::write::proposalShowsFor(changed, std::string("scene001"))) << c.what;
  }
  for (AiPhase shows : {AiPhase::running, AiPhase::failed}) {
    AiRequestState changed = request;
    changed.phase = shows;
    EXPECT_TRUE(ui::write::proposalShowsFor(changed, std::string("scene001")));
  }

  ParagraphAttempt attempt{"It was late \u2014 very late \u2014 and not a boat but a raft.", {}, 0, {}};
  attempt.issues = {{ai::LintKind::emDash, 12, 13, u"\u2014"},
                    {ai::LintKind::notXButY, 30, 50, u"not a boat but a raft"},
                    {ai::LintKind::emDash, 24, 25, u"\u2014"}};
  EXPECT_EQ(ui::write::writingRuleLine(attempt),
            "Breaks your writing rules: \u201c\u2014\u201d, \u201cnot a boat but a raft\u201d");
  EXPECT_EQ(ui::write::writingRuleLine(ParagraphAttempt{"Clean.", {}, 0, {}}), "");
}

TEST_F(WriteAi, ThreeAttemptsGiveNumberedChipsThatChooseAndRunningDisablesThem) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  showScreen(state);
  const std::string docId = *state.editor().state().docId;
  EXPECT_FALSE(panelShows(window));

  ai.emit(proposal(docId, {"The ferry came late.", "Late again, the ferry.", "The ferry dragged in late."}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return panelShows(window); }, kLimit));
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    auto* chip = dynamic_cast<Gtk::ToggleButton*>(platform::ui::findKeyed(window, "ai.attempt." + std::to_string(i)));
    ASSERT_NE(chip, nullptr) << i;
    labels.push_back(chip->get_label());
    EXPECT_EQ(chip->get_active(), i == 2) << i;
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(platform::ui::findKeyed(window, "ai.attempt.3"), nullptr);
  EXPECT_EQ(labelText("ai.proposal.text"), "The ferry dragged in late.");
  EXPECT_EQ(labelText("ai.proposal.original"), "The ferry was late.");
  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "ai.attempt.0"))->clicked();
  platform::testing::runUntilIdle();
  EXPECT_EQ(ai.calls, std::vector<std::string>{"selectAttempt 0"});

  // A fourth attempt on its way: the first three stay, nothing can be
  // chosen or accepted, and the reject button cancels.
  ai.emit(proposal(docId, {"The ferry came late.", "Late again, the ferry.", "The ferry dragged in late."},
                   AiPhase::running));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return buttonLabel(window, "ai.reject") == "Cancel"; }, kLimit));
  EXPECT_FALSE(platform::ui::findKeyed(window, "ai.attempt.1")->get_sensitive());
  EXPECT_FALSE(platform::ui::findKeyed(window, "ai.accept")->get_sensitive());
  EXPECT_FALSE(platform::ui::findKeyed(window, "ai.tryAgain")->get_sensitive());
  EXPECT_EQ(labelText("ai.progress"), "Working\u2026");

  ai.emit(proposal(docId, {"The ferry came late."}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return buttonLabel(window, "ai.reject") == "Reject"; }, kLimit));
  EXPECT_EQ(platform::ui::findKeyed(window, "ai.attempt.0"), nullptr) << "one attempt has no chips";
}

// A reply cut at its length limit says so under the suggestion; a whole
// one says nothing of the kind.
TEST_F(WriteAi, AReplyCutAtItsLengthLimitSaysSoUnderTheSuggestion) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  showScreen(state);
  const std::string docId = *state.editor().state().docId;

  ai.emit(proposal(docId, {"The ferry came late."}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return panelShows(window); }, kLimit));
  EXPECT_FALSE(showsIn(window, "ai.proposal.cutShort"));

  AiRequestState cut = proposal(docId, {"The ferry came"});
  cut.attempts.back().cutShort = "The reply was cut short.";
  ai.emit(cut);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsIn(window, "ai.proposal.cutShort"); }, kLimit));
  EXPECT_EQ(labelText("ai.proposal.cutShort"), "The reply was cut short.");
  EXPECT_EQ(labelText("ai.proposal.text"), "The ferry came");
}

// A paragraph of one word longer than any line, and its proposal, wrap
// between characters, where wrapping them at words took seconds a layout;
// a proposal in words still wraps at words.
TEST_F(WriteAi, AProposalForAParagraphOfOneLongWordWrapsItBetweenCharacters) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  showScreen(state);
  const std::string word(1'000, 'x');
  AiRequestState request = proposal(*state.editor().state().docId, {word + " moons", "The ferry came late."});
  request.paraText = word + " moon";
  request.selected = 0;
  ai.emit(request);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return panelShows(window); }, kLimit));
  const auto wrapOf = [&](const char* key) {
    auto* label = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(window, key));
    return label ? label->get_line_wrap_mode() : Pango::WRAP_WORD;
  };
  EXPECT_EQ(wrapOf("ai.proposal.original"), Pango::WRAP_CHAR);
  EXPECT_EQ(wrapOf("ai.proposal.text"), Pango::WRAP_CHAR);

  request.selected = 1;
  ai.emit(request);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return labelText("ai.proposal.text") == "The ferry came late."; },
                                           kLimit));
  EXPECT_EQ(wrapOf("ai.proposal.text"), Pango::WRAP_WORD_CHAR);
}

// The panel belongs to the document the proposal is for: one for another
// document takes it away.
TEST_F(WriteAi, AProposalForAnotherDocumentTakesThePanelAway) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  showScreen(state);
  const std::string docId = *state.editor().state().docId;

  ai.emit(proposal(docId, {"The ferry came late."}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return panelShows(window); }, kLimit));
  ai.emit(proposal("another-doc", {"The ferry came late."}));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !panelShows(window); }, kLimit));
}

// The filled button follows why the last acceptance was refused, and each
// asks the holder for its own way of accepting.
TEST_F(WriteAi, TheAcceptButtonFollowsABlockedAcceptance) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  showScreen(state);
  const std::string docId = *state.editor().state().docId;

  const struct {
    std::optional<ai::AcceptOutcome> blocked;
    std::optional<std::string> error;
    const char* key;
    const char* label;
    const char* call;
  } cases[] = {
      {std::nullopt, std::nullopt, "ai.accept", "Accept", "acceptProposal"},
      {ai::AcceptOutcome::changed, "That paragraph has changed since you asked. Replace it anyway, or ask again?",
       "ai.acceptAnyway", "Replace anyway", "acceptAnyway"},
      {ai::AcceptOutcome::gone, "The paragraph this was for is no longer there. Insert it at the cursor instead?",
       "ai.insertAtCursor", "Insert at the cursor", "insertAtCursor"},
  };
  for (const auto& c : cases) {
    AiRequestState request = proposal(docId, {"The ferry came late."}, c.error ? AiPhase::failed : AiPhase::proposal);
    request.acceptBlocked = c.blocked;
    request.error = c.error;
    ai.calls.clear();
    ai.emit(request);
    ASSERT_TRUE(platform::testing::waitUntil([&] { return showsIn(window, c.key); }, kLimit)) << c.key;
    for (const char* other : {"ai.accept", "ai.acceptAnyway", "ai.insertAtCursor"}) {
      if (std::string(other) != c.key) {
        EXPECT_EQ(platform::ui::findKeyed(window, other), nullptr) << c.key;
      }
    }
    EXPECT_EQ(buttonLabel(window, c.key), c.label);
    if (c.error) {
      EXPECT_EQ(labelText("ai.proposal.error"), *c.error);
    }
    static_cast<Gtk::Button*>(platform::ui::findKeyed(window, c.key))->clicked();
    platform::testing::runUntilIdle();
    EXPECT_EQ(ai.calls, std::vector<std::string>{c.call});
  }

  // Only white space apart: nothing to accept, and Dismiss rejects.
  ai.emit(proposal(docId, {"  The ferry was late.  "}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return showsIn(window, "ai.proposal.same"); }, kLimit));
  EXPECT_EQ(platform::ui::findKeyed(window, "ai.accept"), nullptr);
  EXPECT_EQ(platform::ui::findKeyed(window, "ai.reject"), nullptr);
  EXPECT_TRUE(showsIn(window, "ai.tryAgain"));
  ai.calls.clear();
  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "ai.dismiss"))->clicked();
  platform::testing::runUntilIdle();
  EXPECT_EQ(ai.calls, std::vector<std::string>{"rejectProposal"});
}

TEST_F(WriteAi, MarksDrawBesideTheirParagraphsAndClearOneAtATime) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setAiMode(services::AiMode::full));
  showScreen(state);
  const std::vector<std::string> nodes = markThreeOfFive(state);

  std::vector<std::pair<std::string, std::string>> expected;
  for (const auto& node : nodes) expected.emplace_back("write.aiMark." + node, "AI-written");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return drawnMarks(window) == expected; }, kLimit));

  // The layer lies over the whole text, so it asks to be drawn again only
  // when a sparkle moves: a key typed at the end of a marked paragraph
  // moves none. The marks show before the window's next frame, which lays
  // the screen out with the styles changed since: a style change met first
  // by the key's own look-ups would redraw the whole screen there, and a
  // redraw asked before the key and still waiting is not the key's. So the
  // frame passes first, and only what is asked while the key is handled
  // counts.
  ASSERT_TRUE(ui::testing::passAFrame(window));
  Gtk::Widget* layer = platform::ui::findKeyed(window, "write.aiMarks");
  ASSERT_NE(layer, nullptr);
  const auto redrawsTheLayer = [&](const std::function<void()>& act) {
    static cairo_region_t* asked = nullptr;
    asked = cairo_region_create();
    GdkWindow* drawnOn = layer->get_window()->gobj();
    gdk_window_set_invalidate_handler(drawnOn,
                                      [](GdkWindow*, cairo_region_t* region) { cairo_region_union(asked, region); });
    act();
    gdk_window_set_invalidate_handler(drawnOn, nullptr);
    const Gtk::Allocation box = layer->get_allocation();
    const cairo_rectangle_int_t area{box.get_x(), box.get_y(), box.get_width(), box.get_height()};
    const bool covered = cairo_region_contains_rectangle(asked, &area) == CAIRO_REGION_OVERLAP_IN;
    cairo_region_destroy(asked);
    asked = nullptr;
    return covered;
  };
  EXPECT_FALSE(redrawsTheLayer([&] {
    state.editor().state().ops->placeCaret({nodes[2], 3});
    state.editor().state().ops->insertText(u"x");
  })) << "a key that moved no sparkle drew the whole text again";
  EXPECT_TRUE(redrawsTheLayer([&] { layer->queue_draw(); }));

  // Marks are off with their setting off, and back with it.
  services::testing::await(state.settings().setAiMarks(false));
  EXPECT_TRUE(platform::testing::waitUntil([&] { return drawnMarks(window).empty(); }, kLimit));
  ui::write::AiMarkActions actions(state.editor(), state.settings(), state.messenger());
  EXPECT_TRUE(actions.entries(state.editor().state(), nodes[0]).empty());
  services::testing::await(state.settings().setAiMarks(true));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return drawnMarks(window) == expected; }, kLimit));

  // The More menu ends with the caret paragraph's entries; Next wraps from
  // the last marked paragraph to the first.
  state.editor().state().ops->placeCaret({nodes[2], 0});
  static_cast<Gtk::Button*>(platform::ui::findKeyed(window, "write.overflow"))->clicked();
  platform::testing::runUntilIdle();
  auto* next = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("write.menu.aiMark.next"));
  ASSERT_NE(next, nullptr);
  EXPECT_NE(findInAnyWindow("write.menu.aiMark.done"), nullptr);
  std::vector<Gtk::Label*> labels;
  ui::testing::collect(*next, labels);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->get_text(), "Next AI paragraph (3 left)");
  auto* menu = static_cast<Gtk::Menu*>(next->get_parent());
  EXPECT_EQ(menu->get_children().back(), next);
  menu->select_item(*next);
  menu->activate_item(*next);
  platform::testing::runUntilIdle();
  EXPECT_EQ(caretNode(state), nodes[0]);

  const auto entries = actions.entries(state.editor().state(), nodes[1]);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "Done revising: remove AI mark");
  EXPECT_EQ(entries[1].text, "Next AI paragraph (3 left)");
  const std::string plainNode = state.editor().state().ops->document().nodeAt(0).id;
  EXPECT_EQ(actions.entries(state.editor().state(), plainNode).size(), 1u) << "an unmarked paragraph can only jump";

  EXPECT_EQ(entries[0].value, "aiMark.done:" + state.editor().state().mapping->paragraphIdOfNode(nodes[1]));

  // The paragraph menu, opened from the keyboard, clears the caret's mark.
  state.editor().state().ops->placeCaret({nodes[1], 2});
  auto& text =
      dynamic_cast<editor_kit::view::DocumentView*>(platform::ui::findKeyed(window, "write.editor"))->textView();
  GdkEvent* press = gdk_event_new(GDK_KEY_PRESS);
  press->key.window = GDK_WINDOW(g_object_ref(text.get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
  press->key.keyval = GDK_KEY_Menu;
  gdk_event_set_device(press, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(GTK_WIDGET(text.gobj()), press);
  gdk_event_free(press);
  platform::testing::runUntilIdle();
  auto* done = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("aiMark.done"));
  ASSERT_NE(done, nullptr) << "the paragraph menu has no entry to clear the mark";
  auto* paragraphMenu = static_cast<Gtk::Menu*>(done->get_parent());
  paragraphMenu->select_item(*done);
  paragraphMenu->activate_item(*done);
  EXPECT_TRUE(platform::testing::waitUntil(
      [&] { return state.messenger().showing() == "2 AI-marked paragraphs left here."; }, kLimit));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return drawnMarks(window).size() == 2u; }, kLimit));
  EXPECT_EQ(drawnMarks(window)[1].first, "write.aiMark." + nodes[2]);
  // The notice's Next goes on from the caret to the next marked paragraph.
  state.editor().state().ops->placeCaret({nodes[1], 0});
  click("write.aiMark.left.next");
  EXPECT_EQ(caretNode(state), nodes[2]);
  EXPECT_FALSE(actions.handle("write.ctx.sayAs"));
}

// The edit toolbar over a selection or a caret asks the assistant and
// leads to the paragraph menu, and over an AI-written paragraph says it is
// revised; with the AI off it offers neither of the AI's.
TEST_F(WriteAi, TheEditToolbarSuggestsAndMarksTheSelectedParagraphRevised) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  auto& view = openNewProject(state);
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  const std::vector<std::string> nodes = markThreeOfFive(state);
  const auto toolbarOver = [&](int from, int to) {
    auto buffer = view.textView().get_buffer();
    buffer->select_range(buffer->get_iter_at_offset(from), buffer->get_iter_at_offset(to));
    platform::testing::runUntilIdle();
    openEditToolbar(view);
  };
  const auto closeToolbar = [this] { closeEditToolbar(); };
  // "Written two." is the second paragraph, from offset 11.
  toolbarOver(11, 18);
  click("write.toolbar.suggest");
  waitFor("ai.sheet");
  EXPECT_FALSE(shows("write.toolbar")) << "Suggest hides the toolbar";
  auto& sheet = dynamic_cast<Gtk::Window&>(*findInAnyWindow("ai.sheet")->get_toplevel());
  ui::testing::pressKeyIn(sheet, GDK_KEY_Escape);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !shows("ai.sheet"); }, kLimit));

  toolbarOver(11, 18);
  click("write.toolbar.aiMarkDone");
  EXPECT_TRUE(platform::testing::waitUntil([&] { return state.editor().state().aiMarks.size() == 2; }, kLimit));
  EXPECT_FALSE(ui::write::AiMarkActions::markedParagraph(state.editor().state(), nodes[0]));

  // "Plain one." carries no mark.
  toolbarOver(0, 5);
  EXPECT_TRUE(shows("write.toolbar.suggest"));
  EXPECT_FALSE(shows("write.toolbar.aiMarkDone"));
  closeToolbar();
  // Over a bare caret the paragraph menu is still there.
  toolbarOver(3, 3);
  EXPECT_TRUE(shows("write.toolbar.suggest"));
  EXPECT_TRUE(shows("write.toolbar.more")) << "no way to the paragraph menu over a caret";
  EXPECT_FALSE(shows("write.toolbar.cut"));
  closeToolbar();
  services::testing::await(state.settings().setAiMode(services::AiMode::off));
  toolbarOver(24, 31);
  EXPECT_FALSE(shows("write.toolbar.suggest"));
  EXPECT_FALSE(shows("write.toolbar.aiMarkDone"));
  EXPECT_TRUE(shows("write.toolbar.more"));
  closeToolbar();
}

// From each caret place "Next" goes to the first marked paragraph after
// it, and from the last one back to the first.
TEST_F(WriteAi, NextWrapsRoundToTheFirstMarkedParagraph) {
  TavroApp& app = start();
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setAiMode(services::AiMode::editing));
  const std::vector<std::string> marked = markThreeOfFive(state);
  const auto& document = state.editor().state().ops->document();
  ui::write::AiMarkActions actions(state.editor(), state.settings(), state.messenger());
  const struct {
    std::size_t from;
    std::string to;
  } cases[] = {{0, marked[0]}, {1, marked[1]}, {2, marked[2]}, {3, marked[2]}, {4, marked[0]}};
  for (const auto& c : cases) {
    state.editor().state().ops->placeCaret({document.nodeAt(c.from).id, 3});
    EXPECT_TRUE(actions.handle("aiMark.next"));
    EXPECT_EQ(caretNode(state), c.to) << "from paragraph " << c.from;
    EXPECT_EQ(state.editor().state().ops->caret().offset, 0);
  }
}

// Pictures of a proposal with two attempts and a writing-rule hit over a
// document with marked paragraphs, in the light and dark looks.
TEST_F(WriteAi, PicturesOfTheProposalAndTheMarksInBothLooks) {
  TavroApp& app = start(1000, 720);
  TavroAppState& state = app.state();
  openNewProject(state);
  services::testing::await(state.settings().setAiMode(services::AiMode::full));
  showScreen(state, 1000, 720);
  markThreeOfFive(state);
  AiRequestState request = proposal(*state.editor().state().docId,
                                    {"The ferry came late.", "Late again \u2014 the ferry dragged in at dusk."});
  request.attempts[1].issues = {{ai::LintKind::emDash, 11, 12, u"\u2014"}};
  ai.emit(request);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return panelShows(window); }, kLimit));
  EXPECT_TRUE(showsIn(window, "ai.fixDashes"));
  EXPECT_EQ(labelText("ai.lint"), "Breaks your writing rules: \u201c\u2014\u201d");
  for (const auto& [theme, look] :
       {std::pair{ui::TavroThemeKind::light, "light"}, {ui::TavroThemeKind::dark, "dark"}}) {
    services::testing::await(state.settings().setTheme(theme));
    ui::testing::settleAt(window, 1000, 720);
    const auto path = ui::testing::savePng(window, std::string("write-ai-proposal-") + look);
    EXPECT_TRUE(ui::testing::showsLook(path, window, window, ui::colorsFor(theme))) << look;
  }
}

}  // namespace
}  // namespace tavro::app
