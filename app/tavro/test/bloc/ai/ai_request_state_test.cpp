/*
 * Checks the parts of AiRequestState that compute something: the cost label, the kept context
 * blocks, the clamped selections, equality and the reset to idle. The tests fill the fields of a
 * plain state by hand and read the derived value back, so no event loop or service is needed.
 */
#include <tavro/bloc/ai/ai_request_state.hpp>

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

TEST(AiRequestStateTest, TheCostLabelFollowsWhoPays) {
  struct Case {
    double low, high;
    std::optional<std::string> billedBy;
    bool priceKnown;
    std::string label;
  };
  // The credit rows fit one credit per US$0.01, rounded up: 0.012 and 0.0121 both give 2, so one
  // number is shown, while 0.02 to 0.05 gives a range.
  const Case cases[] = {
      {0.003, 0.004, std::nullopt, true, "About 1 credit"},
      {0.012, 0.0121, std::nullopt, true, "About 2 credits"},
      {0.02, 0.05, std::nullopt, true, "2\u20135 credits"},
      {0, 0, std::nullopt, true, "Free (your own model)"},
      {0.001, 0.004, "Anthropic", true, "under US$0.01 on your Anthropic bill"},
      {0.001, 0.02, "Anthropic", true, "under US$0.01\u20130.02 on your Anthropic bill"},
      {0.02, 0.05, "OpenAI", true, "US$0.02\u20130.05 on your OpenAI bill"},
      {0.02, 0.05, "your own server", false, "Paid by your own server"},
      {0.02, 0.05, "Gemini", false, "Paid with your own Gemini key"},
  };
  for (const Case& c : cases) {
    AiRequestState state;
    state.estimate = ai::CostEstimate{c.low, c.high};
    state.billedBy = c.billedBy;
    state.priceKnown = c.priceKnown;
    EXPECT_EQ(state.estimateLabel(), c.label) << c.low << " " << c.high;
  }
  // Without an estimate there is no label at all, which differs from the "Free" label of an
  // estimate of zero.
  EXPECT_EQ(AiRequestState{}.estimateLabel(), std::nullopt);
}

TEST(AiRequestStateTest, KeptBlocksAlwaysHoldTheTargetAndSelectionsClampToTheList) {
  AiRequestState state;
  state.blocks = {{ai::ContextKind::premise, "Premise", "p"},
                  {ai::ContextKind::target, "Target", "t"},
                  {ai::ContextKind::codex, "Codex", "c"}};
  // These are indexes into blocks. Premise (0) goes, but target (1) stays although it is listed,
  // and the order is kept.
  state.removed = {0, 1};
  const std::vector<ai::ContextBlock> kept = state.keptBlocks();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].kind, ai::ContextKind::target);
  EXPECT_EQ(kept[1].kind, ai::ContextKind::codex);

  // Empty lists give a null pointer, so callers must check before they read through it.
  EXPECT_EQ(state.attempt(), nullptr);
  EXPECT_EQ(state.changeset(), nullptr);
  state.attempts = {{"one", {}, 0, {}}, {"two", {}, 0, {}}};
  // With two attempts, 7 clamps to index 1 and -3 to index 0.
  state.selected = 7;
  ASSERT_TRUE(state.attempt());
  EXPECT_EQ(state.attempt()->text, "two");
  state.selected = -3;
  EXPECT_EQ(state.attempt()->text, "one");
  state.changesets.resize(2);
  state.changesets[1].id = "last";
  state.selectedChangeset = 2;
  EXPECT_EQ(state.changeset()->id, "last");
}

TEST(AiRequestStateTest, EqualityCountsBlocksAndComparesCommandsByIdAndAFreshIdleKeepsOnlyTheMode) {
  AiRequestState state;
  state.blocks = {{ai::ContextKind::premise, "Premise", "one"}};
  AiRequestState other = state;
  // Kind, title and text all differ here, yet the states are equal because only the number of
  // blocks counts.
  other.blocks = {{ai::ContextKind::codex, "Codex", "two"}};
  EXPECT_EQ(state, other);
  other.blocks.push_back({});
  EXPECT_NE(state, other);

  ai::AiCommand reworded = ai::aiCommand("tagSpeakers");
  state.command = ai::aiCommand("tagSpeakers");
  reworded.builtIn = "another text";
  other = state;
  other.command = reworded;
  EXPECT_EQ(state, other);
  other.command = ai::aiCommand("writeScene");
  EXPECT_NE(state, other);
  other = state;
  other.estimate = ai::CostEstimate{0.01, 0.02};
  EXPECT_NE(state, other);

  state.phase = AiPhase::failed;
  state.mode = services::AiMode::editing;
  state.text = "make it shorter";
  state.error = "Failed.";
  state.seq = 7;
  // The sequence number moves from 7 to 8 while phase, text, error and command return to their
  // defaults.
  const AiRequestState fresh = state.freshIdle("Done.");
  AiRequestState expected;
  expected.mode = services::AiMode::editing;
  expected.seq = 8;
  expected.notice = "Done.";
  EXPECT_EQ(fresh, expected);
  EXPECT_FALSE(fresh.command);
  EXPECT_TRUE(fresh.blocks.empty());
}

}  // namespace
}  // namespace tavro::bloc
