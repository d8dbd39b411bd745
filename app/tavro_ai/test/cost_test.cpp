/*
 * Checks the arithmetic that keeps requests within a spending cap. Token estimates are priced
 * through ModelInfo in dollars per million tokens; estimateCost turns them into a low and a high
 * figure, and CostGuard adds up what was spent and works out how long a reply still fits. The two
 * helpers build models and requests of known size, so the expected values can be worked out by
 * hand.
 */
#include "tavro_ai/cost.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

ModelInfo pricedModel(double in, double out, std::int64_t output = 2000) {
  ModelInfo model;
  model.id = "m";
  model.context = 200000;
  model.output = output;
  model.inPrice = in;
  model.outPrice = out;
  model.priceKnown = true;
  return model;
}

// A request whose single message estimates to exactly `tokens` prompt tokens.
ChatRequest requestOfTokens(std::int64_t tokens, std::int64_t maxTokens) {
  // For 1000 tokens this makes 996 * 4 = 3984 letters, which estimate to 3984 / 4 + 4 = 1000. The
  // count must be at least 4: a smaller one would go negative and the cast would turn it into an
  // enormous length.
  ChatRequest request;
  request.maxTokens = maxTokens;
  request.messages = {ChatMessage::of(ChatRole::user, std::string(static_cast<std::size_t>((tokens - 4) * 4), 'a'))};
  return request;
}

TEST(TokenEstimate, CountsQuartersOfCodeUnitsPlusFourAMessage) {
  // Nine letters round up to 3 quarters, plus 4 for the message itself; the empty message below
  // still costs the 4.
  EXPECT_EQ(estimateMessagesTokens({ChatMessage::of(ChatRole::user, "123456789")}, {}), 7);
  EXPECT_EQ(estimateMessagesTokens({ChatMessage::of(ChatRole::user, "")}, {}), 4);
  // U+1F600 is two code units; "é" one.
  EXPECT_EQ(estimateMessagesTokens({ChatMessage::of(ChatRole::user, "\U0001F600\U0001F600\u00e9")}, {}), 6);

  ChatMessage withCalls = ChatMessage::of(ChatRole::assistant, "");
  // The second call's string is counted in place of its empty object, which would add 1 instead of
  // 4.
  withCalls.toolCalls = {{"c", "finish", Json{{"s", 1}}, std::nullopt, std::nullopt},
                         {"d", "answer", Json::object(), std::string("{\"text\":\"hello\"}"), std::nullopt}};
  // 4 + (2 + ceil(7/4)=2) + (2 + ceil(16/4)=4)
  EXPECT_EQ(estimateMessagesTokens({withCalls}, {}), 14);

  ToolDefinition tool{"finish", "Done.", Json{{"type", "object"}}};
  // {"name":"finish","description":"Done.","parameters":{"type":"object"}} is 70 characters.
  EXPECT_EQ(estimateMessagesTokens({}, {tool}), 18);

  ChatRequest request = requestOfTokens(10, 100);
  request.tools = {tool};
  EXPECT_EQ(estimateRequestTokens(request), 10);
}

TEST(ModelPrices, LongPromptPricesApplyAboveTheThresholdOnly) {
  ModelInfo model = pricedModel(1, 5);
  model.longPrompt = LongPromptPrice{100000, 2, 10};
  EXPECT_DOUBLE_EQ(model.usdFor(100000, 1000), (100000 * 1.0 + 1000 * 5.0) / 1e6);
  EXPECT_DOUBLE_EQ(model.usdFor(100001, 1000), (100001 * 2.0 + 1000 * 10.0) / 1e6);
  // The third argument stands in for the prompt size in the threshold test but not in the price:
  // 10 tokens are charged at the long rate because 200000 is above 100000.
  EXPECT_DOUBLE_EQ(model.usdFor(10, 10, 200000), (10 * 2.0 + 10 * 10.0) / 1e6);

  CostGuard guard(5, 1);
  EXPECT_DOUBLE_EQ(guard.record({100000, 1000, 0}, model), 0.105);
  // Each record is priced by its own prompt, not by the running total, and the 50000 cached tokens
  // are counted in the usage without lowering the price.
  EXPECT_DOUBLE_EQ(guard.record({100001, 1000, 50000}, model), (100001 * 2.0 + 1000 * 10.0) / 1e6);
  EXPECT_DOUBLE_EQ(guard.spentUsd(), 0.105 + (100001 * 2.0 + 1000 * 10.0) / 1e6);
  EXPECT_EQ(guard.usage(), (Usage{200001, 2000, 50000}));
}

TEST(CostEstimateTest, WithoutAndWithScope) {
  const ModelInfo model = pricedModel(3, 15);
  CostEstimate plain = estimateCost(1000, 300, model, 400);
  EXPECT_DOUBLE_EQ(plain.low, plain.high);
  // The reply is priced at the larger of the second and fourth arguments: 400 here rather than
  // 300, and 8000 below.
  EXPECT_DOUBLE_EQ(plain.low, model.usdFor(1000, 400));
  plain = estimateCost(1000, 8000, model, 400);
  EXPECT_DOUBLE_EQ(plain.high, model.usdFor(1000, 8000));

  ModelInfo longModel = pricedModel(3, 15);
  longModel.longPrompt = LongPromptPrice{50000, 6, 22.5};
  const CostEstimate book = estimateCost(10000, 8000, longModel, 400, ScopeKind::book);
  // Although 77500 tokens in total exceed the threshold of 50000, the size tested is 25000, so the
  // low end pays normal prices; the high end tests 100000 and pays the long ones.
  EXPECT_EQ(book.low, longModel.usdFor(77500, 1600, 25000));
  EXPECT_EQ(book.high, longModel.usdFor(1145000, 40000, 100000));
  EXPECT_EQ(book.high, (1145000 * 6.0 + 40000 * 22.5) / 1e6);
  EXPECT_EQ(CostEstimate({0.5, 1.25}).toString(), "CostEstimate($0.5000-$1.2500)");
}

TEST(CostGuardTest, FitsTheReplyUnderTheCap) {
  const ModelInfo model = pricedModel(2, 10, 2000);
  const ChatRequest request = requestOfTokens(1000, 4000);
  // The prompt takes $0.002 of the cap, and the remaining $0.048 buys 4800 tokens at $10 a
  // million. The smallest of 4800, the request's 4000 and the model's 2000 wins. Under a cap of
  // 0.01 only 800 would fit, which is too few to be worth a value.
  EXPECT_EQ(CostGuard(0.05, 0.01).fitOutput(model, request), 2000);
  EXPECT_EQ(CostGuard(0.01, 0.01).fitOutput(model, request), std::nullopt);
  // Room 4800 under a larger model limit.
  EXPECT_EQ(CostGuard(0.05, 0.01).fitOutput(pricedModel(2, 10, 100000), requestOfTokens(1000, 8000)), 4800);
  // A budget below minTokens is compared with the budget itself.
  const ChatRequest small = requestOfTokens(1000, 500);
  EXPECT_EQ(CostGuard(0.007, 0.01).fitOutput(model, small), 500);
  // After the prompt $0.00499 is left, which buys 499 tokens, one short of the 500 asked for.
  EXPECT_EQ(CostGuard(0.00699, 0.01).fitOutput(model, small), std::nullopt);
  // Spending counts against the cap.
  CostGuard spent(0.05, 0.01);
  spent.record({0, 4000, 0}, model);
  EXPECT_EQ(spent.fitOutput(model, request), std::nullopt);
}

TEST(CostGuardTest, ClampsTheCapAndTreatsFreeModelsByInputOnly) {
  EXPECT_EQ(CostGuard(-1, 0).capUsd(), 0);
  EXPECT_EQ(CostGuard(9, 0).capUsd(), 5);
  const ChatRequest request = requestOfTokens(1000, 4000);
  EXPECT_EQ(CostGuard(0, 0).fitOutput(pricedModel(2, 10), request), std::nullopt);
  EXPECT_EQ(CostGuard(0, 0).fitOutput(pricedModel(0, 0), request), 2000);
  // When the reply is free only the prompt's $0.002 is held against the cap: it is refused at
  // 0.001 and accepted at exactly 0.002.
  EXPECT_EQ(CostGuard(0.001, 0).fitOutput(pricedModel(2, 0), request), std::nullopt);
  EXPECT_EQ(CostGuard(0.002, 0).fitOutput(pricedModel(2, 0), request), 2000);
  // What was already spent counts against a free reply's prompt too.
  CostGuard spent(0.0025, 0);
  EXPECT_EQ(spent.fitOutput(pricedModel(2, 0), request), 2000);
  spent.record({500, 0, 0}, pricedModel(2, 0));
  EXPECT_EQ(spent.fitOutput(pricedModel(2, 0), request), std::nullopt);
}

}  // namespace
}  // namespace tavro::ai
