/*
 * Holds the assistant's texts to exact strings, so a changed word, plural or separator fails here.
 * The first two tests call the text functions directly with small numbers. The third feeds each
 * mode's example requests to the classifier under the matching policy, tying the suggestions to
 * what that classifier accepts. The last builds request states by hand and checks which look, if
 * any, the request bar takes for each state and what else is on screen. Nothing here opens a
 * window or needs a project.
 */
#include <tavro/ui/ai/ai_texts.hpp>
#include <tavro_ai/ai_mode.hpp>

#include <gtest/gtest.h>

namespace tavro::ui {
namespace {

using bloc::AiPhase;
using bloc::AiRequestState;
using Kind = RequestBarLook::Kind;

// Builds a change set with just the parts these texts draw on. An empty optional stands for an
// amount that was not recorded, which differs from a recorded 0.
editor::Changeset changesetWith(std::size_t items, std::optional<long long> used, std::optional<long long> estimated,
                                std::string scope) {
  editor::Changeset changeset;
  changeset.id = "ai-1";
  changeset.source = editor::ChangesetSource::ai;
  changeset.scope = std::move(scope);
  // The items stay default-made, since only their number matters: three of them give "Ready to
  // review: 3 changes" below.
  changeset.items.resize(items);
  changeset.creditsUsed = used;
  changeset.creditsEstimated = estimated;
  return changeset;
}

TEST(AiTextsTest, TheChangeSetSummaryNamesOnlyWhatItRecords) {
  struct Case {
    std::optional<long long> used;
    std::optional<long long> estimated;
    const char* scope;
    const char* expected;
  };
  // An amount that is not recorded takes its separator away with it, so two empty amounts leave
  // the bare scope. A recorded 0 is still named, and only 1 reads "credit" in the singular.
  const Case cases[] = {
      {1, 2, "this chapter", "Used 1 credit \u00b7 estimated up to 2 \u00b7 this chapter"},
      {3, 4, "this scene", "Used 3 credits \u00b7 estimated up to 4 \u00b7 this scene"},
      {std::nullopt, std::nullopt, "the whole book", "the whole book"},
      {0, std::nullopt, "this scene", "Used 0 credits \u00b7 this scene"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(creditsSummary(changesetWith(1, c.used, c.estimated, c.scope)), c.expected);
  }
}

TEST(AiTextsTest, CountsAndAmountsReadAsTheAuthorExpects) {
  EXPECT_EQ(readyToReviewText(1), "Ready to review: 1 change");
  EXPECT_EQ(readyToReviewText(3), "Ready to review: 3 changes");
  EXPECT_EQ(readyToReviewText(0), "Ready to review: 0 changes");
  // 5 of 8 is 62.5 percent and shows as 62. With a total of 0 there is no share to work out, so
  // the label stands alone; with an empty label the percentage stands alone, without a separator.
  EXPECT_EQ(audiobookDetail("Stopping\u2026", 5, 8), "Stopping\u2026 \u00b7 62%");
  EXPECT_EQ(audiobookDetail("Getting the book ready\u2026", 0, 0), "Getting the book ready\u2026");
  EXPECT_EQ(audiobookDetail("", 1, 4), "25%");
  // A started cent counts whole; five cents stay five credits.
  EXPECT_EQ(warnText(0.25), "That could cost more than your warning level (25 credits). A smaller scope costs less.");
  EXPECT_EQ(creditsLabel(0.05), "5 credits");
  EXPECT_EQ(creditsLabel(0.051), "6 credits");
  EXPECT_EQ(skippedText({"Old Jon", "The Landing"}), "Couldn't place: Old Jon; The Landing.");
}

// Every example is a paragraph request in its mode, the kind of request
// that runs: none is refused as being about the project or needing Full AI.
TEST(AiTextsTest, EveryExampleIsAParagraphRequestInItsMode) {
  // The mode and the policy are separate enums, so each mode is paired by hand with the policy its
  // examples are judged under.
  for (const auto& [mode, policy] : {std::pair{services::AiMode::full, ai::AiModePolicy::full},
                                     std::pair{services::AiMode::editing, ai::AiModePolicy::editing}}) {
    const std::vector<std::string> examples = exampleRequests(mode);
    // Also keeps the loop below from passing on an empty list.
    EXPECT_GE(examples.size(), 2u);
    for (const std::string& example : examples) {
      EXPECT_EQ(ai::classifyRequest(example, policy), ai::RequestKind::paragraph) << example;
    }
  }
  EXPECT_EQ(exampleRequests(services::AiMode::full).front(), "flesh that out");
  EXPECT_EQ(exampleRequests(services::AiMode::editing).front(), "fix the spelling in this paragraph");
  EXPECT_EQ(modeLine(services::AiMode::editing), "AI editing \u00b7 never writes your story");
  EXPECT_EQ(modeLine(services::AiMode::full), "Full AI \u00b7 may suggest new prose, always as a proposal");
}

TEST(AiTextsTest, TheRequestBarFollowsThePhaseAndWhatElseShows) {
  AiRequestState running;
  running.phase = AiPhase::running;
  running.text = "  tighten it  ";
  running.progress = "Step 1";
  AiRequestState ready;
  ready.phase = AiPhase::changeset;
  ready.changesets = {changesetWith(3, 1, 2, "this scene")};
  AiRequestState inPlace = ready;
  inPlace.inlineTag = "mindmap:m1";
  AiRequestState applying = ready;
  applying.applyingChangeset = ready.changesets.front().id;
  AiRequestState suggestion;
  suggestion.phase = AiPhase::proposal;
  AiRequestState composing;
  composing.phase = AiPhase::composing;

  // Case holds its state by reference, so the states above are named locals that outlive the
  // table.
  struct Case {
    const char* name;
    const AiRequestState& state;
    HostShows shows;
    std::optional<Kind> kind;
  };
  const Case cases[] = {
      {"running", running, {}, Kind::running},
      {"running under the sheet", running, {.sheetOpen = true}, std::nullopt},
      {"change set", ready, {}, Kind::changesetReady},
      {"change set under review", ready, {.reviewOpen = true}, std::nullopt},
      {"change set under the sheet", ready, {.sheetOpen = true}, std::nullopt},
      {"change set shown in place", inPlace, {}, std::nullopt},
      {"change set being applied", applying, {}, std::nullopt},
      {"suggestion elsewhere", suggestion, {}, Kind::suggestionReady},
      {"suggestion on the write screen", suggestion, {.onWrite = true}, std::nullopt},
      {"composing", composing, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<RequestBarLook> look = requestBarLook(c.state, c.shows);
    // Stops the test on a mismatch, so the expected kind is read below only when there is one.
    ASSERT_EQ(look.has_value(), c.kind.has_value()) << c.name;
    if (look) {
      EXPECT_EQ(look->kind, *c.kind) << c.name;
    }
  }
  // The title is the request's text without its outer spaces; the ready state was given no text
  // and gets "The assistant" instead.
  EXPECT_EQ(requestBarLook(running, {})->title, "tighten it");
  EXPECT_EQ(requestBarLook(running, {})->detail, "Step 1");
  EXPECT_EQ(requestBarLook(ready, {})->title, "The assistant");
  EXPECT_EQ(requestBarLook(ready, {})->detail, "Ready to review: 3 changes");
  EXPECT_EQ(requestBarLook(suggestion, {})->detail, "A suggestion is ready");
}

}  // namespace
}  // namespace tavro::ui
