// The request sheet in the running application: a request typed with the
// keyboard after pressing "Ask the assistant" with the pointer, the earlier
// instructions picked and removed, the full request as it will be sent, and
// the scope a request without a paragraph at the caret offers.
#include "ai_host_app_fixture.hpp"

#include <tavro/bloc/settings/api_keys_cubit.hpp>
#include <tavro/data/ai_history.hpp>
#include <tavro/data/binder_repository.hpp>

#include <algorithm>

namespace tavro::app {
namespace {

using ui::testing::clickWithPointer;
using ui::testing::xdotool;

// The host's fixture under a name of this file's own: each file's fixture
// is a class of its own.
class AiRequestSheetApp : public AiHostApp {};

TEST_F(AiRequestSheetApp, ARequestTypedWithTheKeyboardIsSentWithItsActionKey) {
  bloc::testing::HeldChats chats(relay.server());
  TavroAppState& state = startWithAi(services::AiMode::full);
  clickWithPointer("write.suggest");
  waitFor("ai.sheet");
  typeRequest(state.aiRequests(), "tighten this paragraph");
  waitFor("ai.estimate");
  EXPECT_FALSE(shows("ai.example.0"));
  EXPECT_FALSE(shows("ai.estimate.hint"));

  // A relay model bills the relay's credits, whose balance the chip shows.
  EXPECT_TRUE(shows("ai.credits"));

  ASSERT_EQ(xdotool("key Return"), 0);
  ASSERT_TRUE(platform::testing::waitUntil([&] { return chats.arrived() == 1; }, kLimit))
      << state.aiRequests().state().error.value_or("no error");
  EXPECT_EQ(state.aiRequests().state().phase, bloc::AiPhase::running);
  waitFor("ai.progress");
}

TEST_F(AiRequestSheetApp, WithAModelOnTheAuthorsOwnServerChosenTheSheetShowsNoRelayCredits) {
  nlohmann::json preferences;
  preferences[bloc::ApiKeysCubit::preferenceKey] =
      nlohmann::json{
          {"custom",
           {{"base", "http://127.0.0.1:9"},
            {"models",
             {{{"id", "custom:harbour-7b"}, {"name", "Harbour 7B"}, {"provider", "custom"}, {"priceKnown", false}}}}}}}
          .dump();
  preferences["aiModelId"] = "custom:harbour-7b";
  writePreferencesWithRelay(preferences, relay.base());
  TavroAppState& state = startWithAi(services::AiMode::full);
  clickWithPointer("write.suggest");
  waitFor("ai.sheet");
  typeRequest(state.aiRequests(), "tighten this paragraph");
  waitFor("ai.estimate");
  // The estimate names the author's server as the payer: the model chosen is theirs.
  ASSERT_TRUE(platform::testing::waitUntil(
      [&] { return labelText("ai.estimate") == "Estimate: Paid by your own server"; }, kLimit))
      << labelText("ai.estimate");
  EXPECT_FALSE(shows("ai.credits"));
}

TEST_F(AiRequestSheetApp, EarlierInstructionsArePickedAndRemovedFromTheirList) {
  TavroAppState& state = startWithAi(services::AiMode::full);
  auto& history = state.provider().read<data::AiHistory>();
  services::testing::await(history.add("fix the spelling in this paragraph"));
  services::testing::await(history.add("make it shorter"));  // newest first
  click("write.suggest");
  waitFor("ai.history");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(findInAnyWindow("ai.history")->gobj())),
               "Earlier instructions");
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(findInAnyWindow("ai.includePlan")->gobj())),
               "Include Plan and notes");

  // A picked instruction fills the field and is not sent.
  click("ai.history");
  waitFor("ai.history.list");
  EXPECT_TRUE(shows("ai.history.1"));
  EXPECT_FALSE(shows("ai.history.2"));
  savePngsInEachLook(state, "ai.history.list", "ai-history-picker");
  click("ai.history.1");
  ASSERT_TRUE(platform::testing::waitUntil([] { return !shows("ai.history.list"); }, kLimit));
  ASSERT_TRUE(
      platform::testing::waitUntil([] { return requestField() == "fix the spelling in this paragraph"; }, kLimit))
      << requestField();
  EXPECT_EQ(state.aiRequests().state().text, "fix the spelling in this paragraph");
  EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("ai.example.0"); }, kLimit));
  EXPECT_EQ(state.aiRequests().state().phase, bloc::AiPhase::composing);

  // Removing one redraws the list; removing the last closes the picker and
  // takes the history button away.
  click("ai.history");
  waitFor("ai.history.1.remove");
  click("ai.history.0.remove");
  ASSERT_TRUE(platform::testing::waitUntil([] { return !shows("ai.history.1"); }, kLimit));
  EXPECT_EQ(history.all(), std::vector<std::string>{"fix the spelling in this paragraph"});
  waitFor("ai.history.0");
  click("ai.history.0.remove");
  ASSERT_TRUE(platform::testing::waitUntil([] { return !shows("ai.history.list"); }, kLimit));
  EXPECT_TRUE(history.all().empty());
  EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("ai.history"); }, kLimit));
  EXPECT_TRUE(shows("ai.sheet"));
  EXPECT_EQ(requestField(), "fix the spelling in this paragraph");  // closing with nothing leaves the field alone
}

TEST_F(AiRequestSheetApp, TheFullRequestLeavesOutTheContextTheAuthorRemoved) {
  TavroAppState& state = startWithAi(services::AiMode::full);
  const std::string synopsis = "Mara meets the ferryman at dawn.";
  services::testing::await(state.provider().read<data::BinderRepository>().update(*state.editor().state().docId,
                                                                                  [&](const format::BinderNode& node) {
                                                                                    format::BinderNode changed = node;
                                                                                    changed.synopsis = synopsis;
                                                                                    return changed;
                                                                                  }));
  click("write.suggest");
  typeRequest(state.aiRequests(), "tighten this paragraph");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return !state.aiRequests().state().blocks.empty(); }, kLimit));
  const auto& blocks = state.aiRequests().state().blocks;
  const auto synopses = std::find_if(blocks.begin(), blocks.end(), [](const tavro::ai::ContextBlock& block) {
    return block.kind == tavro::ai::ContextKind::synopses;
  });
  ASSERT_NE(synopses, blocks.end());
  const std::string chip = "ai.chip." + std::to_string(synopses - blocks.begin());

  auto shownRequest = [&](const std::string& picture) {
    click("ai.fullRequest");
    waitFor("ai.fullRequest.dialog");
    auto* text = dynamic_cast<Gtk::Label*>(findInAnyWindow("ai.fullRequest.text"));
    std::string shown = text ? std::string(text->get_text()) : "<no text>";
    if (!picture.empty()) savePngsInEachLook(state, "ai.fullRequest.text", picture);
    click("ai.fullRequest.close");
    EXPECT_TRUE(platform::testing::waitUntil([] { return !shows("ai.fullRequest.dialog"); }, kLimit));
    return shown;
  };
  const std::string whole = shownRequest("ai-full-request");
  EXPECT_NE(whole.find("Request: tighten this paragraph"), std::string::npos) << whole;
  EXPECT_NE(whole.find("Target paragraph:\nMara waited by the water."), std::string::npos) << whole;
  EXPECT_NE(whole.find(synopsis), std::string::npos) << whole;

  click(chip + ".remove");
  waitFor(chip + ".add");
  const std::string kept = shownRequest("");
  EXPECT_EQ(kept.find(synopsis), std::string::npos) << kept;
  EXPECT_NE(kept.find("Target paragraph:\nMara waited by the water."), std::string::npos) << kept;
  EXPECT_TRUE(shows("ai.sheet"));
}

TEST_F(AiRequestSheetApp, ParagraphIsOfferedOnlyForARequestWithAParagraphAtTheCaret) {
  TavroAppState& state = startWithAi(services::AiMode::full);
  const std::string otherScene =
      services::testing::await(state.provider().read<data::BinderRepository>().createDocument());
  struct Case {
    const char* what;
    std::optional<std::string> docId;  // none: the open document
    bool paragraph;
  };
  const Case cases[] = {
      {"the paragraph at the caret", std::nullopt, true},
      {"a document that is not open", otherScene, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bloc::AiStart request;
    request.docId = c.docId;
    // Writing on runs over the scene, so the scene is offered too.
    request.text = "continue this scene";
    state.aiRequests().start(std::move(request));
    ASSERT_NO_FATAL_FAILURE(waitFor("ai.scope.scene"));
    EXPECT_EQ(findInAnyWindow("ai.scope.paragraph")->get_sensitive(), c.paragraph);
    EXPECT_EQ(state.aiRequests().state().paraId.has_value(), c.paragraph);
    EXPECT_TRUE(findInAnyWindow("ai.scope.scene")->get_sensitive());
    EXPECT_EQ(findInAnyWindow("ai.scope.book"), nullptr) << "a request about the whole book cannot run";
    EXPECT_EQ(findInAnyWindow("ai.scope.chapter"), nullptr) << "nor one about a chapter";
    if (!c.paragraph) savePngsInEachLook(state, "ai.scope", "ai-sheet-without-paragraph");
    click("ai.cancel");
    ASSERT_TRUE(phaseIs(state, bloc::AiPhase::idle));
    // Gone, not only hidden: the host opens the next request's sheet once
    // it has seen this one close.
    ASSERT_TRUE(platform::testing::waitUntil([] { return findInAnyWindow("ai.sheet") == nullptr; }, kLimit));
    platform::testing::runUntilIdle();
  }
}

}  // namespace
}  // namespace tavro::app
