/*
 * Checks what the tool loop tells the model, how a run fails and how a result is put into words.
 * The prompt tests compare systemPrompt() with a golden file or with expected text, across modes,
 * scopes, model families and overrides. The run tests expect ToolLoop::run() to fail before it
 * uses a client, the cost guard or the progress callback, with scripted clients and a local HTTP
 * server there to notice a request that goes out. failureOfRun() hands the failure over as an
 * exception_ptr, which the tests rethrow to tell its type.
 */
#include "tavro_ai/tool_loop.hpp"

#include <fstream>
#include <sstream>

#include "scripted_llm_client.hpp"
#include "tavro_ai/llm/provider_models.hpp"
#include "tavro_ai/prompts.hpp"
#include "tavro_ai/tools/tool_definitions.hpp"
#include "test_support.hpp"

namespace tavro::ai {
namespace {

using testing::FakeServer;
using testing::ScriptedLlmClient;
using testing::testTransport;
using testing::waitUntilDone;

constexpr const char* kUnavailable =
    "Project-wide requests are not available yet: the AI service does not support tools. Paragraph requests still "
    "work.";

// Drops one final newline, since text files end with one and the prompt does not: "a\n" becomes
// "a", while "a\n\n" keeps its first newline. A file that cannot be opened gives an empty string,
// which then fails the comparison.
std::string goldenText(const std::string& name) {
  std::ifstream file(std::string(TAVRO_AI_TEST_DIR) + "/golden/" + name);
  std::stringstream text;
  text << file.rdbuf();
  std::string content = text.str();
  if (!content.empty() && content.back() == '\n') content.pop_back();
  return content;
}

// One entry of each sort: a rule for every family, a rule for claude alone and a banned phrase.
// That lets a test see which of them reach the prompt of a given family.
Humaniser writingRules() {
  Humaniser rules;
  rules.common = {"Plain words."};
  rules.families = {{"claude", {"No lists."}}};
  rules.banned = {"delve"};
  return rules;
}

// The length is compared first because the subtraction is unsigned: for a text shorter than the
// ending it would wrap to a huge position and compare() would throw.
bool endsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

class ToolLoopPrompt : public ::testing::Test {
 protected:
  void TearDown() override { Prompts::setOverrides({}); }
};

// Compares the whole prompt, with each optional section present, so this is the test that fixes
// the order and spacing of the sections.
TEST_F(ToolLoopPrompt, FullModeWithFuzzerPlanAndRulesReadsAsWritten) {
  const Humaniser rules = writingRules();
  EXPECT_EQ(ToolLoop::systemPrompt(ModelFamily::claude, true, &rules, AiModePolicy::full, {ScopeKind::book, true}),
            goldenText("loop_system_prompt_full.txt"));
}

TEST_F(ToolLoopPrompt, ScopeFuzzingAndModeLinesFollowTheRequest) {
  const Humaniser rules = writingRules();
  struct Case {
    AiModePolicy mode;
    Scope scope;
    bool hasFuzzer;
    const Humaniser* humaniser;
    ModelFamily family;
    std::string ending;
  };
  // These lines come just before the scope line in the prompt, so having them in the expected
  // ending also proves that nothing stands between the two.
  const std::string fuzzOff =
      "- Fuzzing needs a Fuzzer model: if asked to fuzz, say in answer to pick one in Settings \u25b8 AI.\n"
      "- When done, call finish(summary). Always end with finish.\n\n";
  const std::string fullLine = "Mode: Full AI. You may also draft and rewrite prose when the request asks for it.";
  const std::string editingLine =
      "Mode: AI editing. You never write story prose. You may restructure (split, merge, move, labels, status, "
      "keywords), answer questions, write synopses, Plan notes and character or place descriptions from the author's "
      "own text, build mind-map branches from their notes, and make mechanical text edits: renames, pronoun and "
      "agreement changes for a rename or re-gender, spelling and punctuation. A text edit that adds new words will be "
      "rejected.";
  // Each case turns some sections off. Without a humaniser the prompt ends at the mode line; with
  // one, a gpt model gets the common rule and the banned phrase but not "No lists.", which belongs
  // to claude.
  const Case cases[] = {
      // Off: the prompt stops at the scope line, rules or not.
      {AiModePolicy::off,
       {ScopeKind::scene, false},
       false,
       &rules,
       ModelFamily::claude,
       fuzzOff + "Scope: this scene, manuscript only."},
      {AiModePolicy::editing,
       {ScopeKind::chapter, false},
       false,
       &rules,
       ModelFamily::claude,
       fuzzOff + "Scope: this chapter, manuscript only.\n\n" + editingLine},
      {AiModePolicy::full,
       {ScopeKind::scene, true},
       false,
       nullptr,
       ModelFamily::claude,
       fuzzOff + "Scope: this scene, with the Plan (notes, mind map, characters and places).\n\n" + fullLine},
      // Another family's rules stay out.
      {AiModePolicy::full,
       {ScopeKind::chapter, false},
       false,
       &rules,
       ModelFamily::gpt,
       fuzzOff + "Scope: this chapter, manuscript only.\n\n" + fullLine +
           "\n\nWriting rules:\n- Plain words.\n- Never use these phrases (or close variants): \"delve\"."},
  };
  for (const Case& c : cases) {
    const std::string prompt = ToolLoop::systemPrompt(c.family, c.hasFuzzer, c.humaniser, c.mode, c.scope);
    EXPECT_TRUE(endsWith(prompt, c.ending)) << prompt;
    // rfind() with position 0 can only match at the very start, so this tests the prefix. Together
    // with the ending it leaves the middle of the prompt unchecked.
    EXPECT_EQ(prompt.rfind("You are an assistant editor inside Tavro", 0), 0u) << prompt;
  }
}

TEST_F(ToolLoopPrompt, TheAuthorsWordingIsTrimmedAndTheFuzzingLinesStayFixed) {
  // The intro and the how-to text lose their outer whitespace, and a lone tab for the mode line
  // falls back to the built-in wording. The two fuzzing keys have no effect: the expected text
  // still carries the fixed line for a request with a fuzzer.
  Prompts::setOverrides({{"loop.intro", "  Help me edit.\n"},
                         {"loop.howTo", "\n- Be brief.\n- Ask nothing.  "},
                         {"loop.full", "\t"},
                         {"loop.fuzzOn", "- Fuzz freely."},
                         {"loop.fuzzOff", "- Never fuzz."}});
  const std::string prompt =
      ToolLoop::systemPrompt(ModelFamily::other, true, nullptr, AiModePolicy::full, {ScopeKind::book, false});
  EXPECT_EQ(prompt,
            "Help me edit.\n\nHow to work:\n- Be brief.\n- Ask nothing.\n"
            "- When the author asks to fuzz text, call fuzz on it; fuzz writes the edits itself.\n"
            "- When done, call finish(summary). Always end with finish.\n\n"
            "Scope: the whole book, manuscript only.\n\n"
            "Mode: Full AI. You may also draft and rewrite prose when the request asks for it.");
}

// A reply that would make a working loop finish at once.
ChatResponse finishReply() {
  ChatResponse reply;
  reply.toolCalls = {{"c1", "finish", Json{{"summary", "Done."}}, std::nullopt, std::nullopt}};
  reply.stopReason = StopReason::toolUse;
  reply.usage = {1000, 50, 0};
  return reply;
}

// The prices are above zero and marked as known, so a spend of zero in a test cannot be put down
// to a free model.
ModelInfo pricedModel() {
  ModelInfo model;
  model.id = "openai:gpt-5";
  model.inPrice = 1;
  model.outPrice = 10;
  model.priceKnown = true;
  return model;
}

// The exception a run fails with; the test fails when it does not fail.
std::exception_ptr failureOfRun(platform::Task<LoopResult> run) {
  // Keeping the exception as a pointer preserves its real type for the caller. After a run that
  // did not fail the result is null, and rethrowing null is undefined behaviour, so callers check
  // it first.
  try {
    platform::testing::runUntilDone(run);
  } catch (...) {
    return std::current_exception();
  }
  ADD_FAILURE() << "the loop did not fail";
  return nullptr;
}

TEST(ToolLoopRun, FailsBeforeSendingOrSpendingAnything) {
  struct Case {
    AiModePolicy mode;
    bool toolsUnsupported;
    std::string message;
  };
  const Case cases[] = {
      {AiModePolicy::off, false, "AI is off."},
      {AiModePolicy::editing, true, kUnavailable},
      {AiModePolicy::full, true, kUnavailable},
  };
  for (const Case& c : cases) {
    // Client, fuzzer and guard are new for each case, so the checks below see one run only. Both
    // clients have a reply ready: an empty sent() list means that the loop never asked.
    auto client = std::make_shared<ScriptedLlmClient>(std::vector<ChatResponse>{finishReply()});
    auto fuzzerClient = std::make_shared<ScriptedLlmClient>(std::vector<ChatResponse>{finishReply()});
    auto guard = std::make_shared<CostGuard>(1.0, 0.5);
    int progressReports = 0;
    std::exception_ptr failure = failureOfRun(
        ToolLoop::run(CancelToken(), client, Fuzzer{fuzzerClient, pricedModel(), "Capitalize the text", 16000}, guard,
                      c.mode, [&](const LoopProgress&) { ++progressReports; }));
    // Handlers are tried in order, so the narrower type stands first. Each handler also checks
    // that the case expected it, which catches a right message carried by the wrong type. With a
    // null failure neither runs, but the test has already been marked as failed.
    try {
      if (failure) std::rethrow_exception(failure);
    } catch (const ToolsUnsupportedException& error) {
      EXPECT_TRUE(c.toolsUnsupported) << c.message;
      EXPECT_EQ(error.message(), c.message);
      EXPECT_FALSE(error.status().has_value());
      EXPECT_FALSE(error.detail().has_value());
    } catch (const LlmException& error) {
      EXPECT_FALSE(c.toolsUnsupported) << c.message;
      EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_TRUE(client->sent().empty());
    EXPECT_TRUE(fuzzerClient->sent().empty());
    EXPECT_EQ(progressReports, 0);
    EXPECT_EQ(guard->spentUsd(), 0.0);
  }
}

TEST(ToolLoopRun, OffNeedsNeitherClientNorFuzzer) {
  try {
    // The client, the guard and the progress callback are all null here, so the mode has to be
    // decided before any of them is used.
    std::exception_ptr failure =
        failureOfRun(ToolLoop::run(CancelToken(), nullptr, std::nullopt, nullptr, AiModePolicy::off, nullptr));
    if (failure) std::rethrow_exception(failure);
  } catch (const ToolsUnsupportedException&) {
    ADD_FAILURE() << "off must not say that tools are unsupported";
  } catch (const LlmException& error) {
    EXPECT_EQ(error.message(), "AI is off.");
  }
}

// Both wire formats reach the fake server through the same clients the
// loop is given, so a request the loop sent would be seen there.
TEST(ToolLoopRun, NothingReachesTheProvidersServers) {
  FakeServer fake;
  // This format carries the tool's arguments as a string of JSON inside the JSON, hence the
  // doubled escaping, while the other one below sends a plain object. Both must come out as the
  // same parsed input.
  fake.reply("/v1/chat/completions", 200,
             R"({"choices":[{"message":{"content":"","tool_calls":[{"id":"call_a","type":"function",)"
             R"("function":{"name":"finish","arguments":"{\"summary\":\"Done.\"}"}}]},"finish_reason":"tool_calls"}],)"
             R"("usage":{"prompt_tokens":900,"completion_tokens":20}})");
  fake.reply("/v1/messages", 200,
             R"({"content":[{"type":"tool_use","id":"toolu_1","name":"finish","input":{"summary":"Done."}}],)"
             R"("stop_reason":"tool_use","usage":{"input_tokens":900,"output_tokens":20}})");
  const auto effort = [] { return ReasoningEffort::low; };
  const auto noReasoning = [](const std::string&) { return false; };
  const std::shared_ptr<LlmClient> clients[] = {
      providerClient(ApiProvider::openai, fake.url(), std::string("sk-test"), effort, noReasoning, testTransport()),
      providerClient(ApiProvider::anthropic, fake.url(), std::string("ak-test"), effort, noReasoning, testTransport()),
  };
  for (const auto& client : clients) {
    // The clients do claim tool support, so the failure that follows cannot be blamed on a client
    // that lacks it.
    ASSERT_TRUE(client->supportsTools());
    std::exception_ptr failure =
        failureOfRun(ToolLoop::run(CancelToken(), client, Fuzzer{client, pricedModel(), "x", 16000},
                                   std::make_shared<CostGuard>(1.0, 0.5), AiModePolicy::full, nullptr));
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), ToolsUnsupportedException);
  }
  // The count is taken before routing, so even a request to a path without a prepared answer would
  // show up here.
  EXPECT_EQ(fake.requestCount(), 0u);

  // The same clients do reach the server, and the tool list never goes on the wire.
  for (const auto& client : clients) {
    // This is the counter-check to the zero above: it shows that the server can be reached and
    // that its answers parse. The tools are set on the request on purpose, so that their absence
    // from the body means something.
    ChatRequest request;
    request.model = "gpt-5";
    request.maxTokens = 100;
    request.messages = {ChatMessage::of(ChatRole::user, "Tidy this chapter.")};
    request.tools = toolsFor(AiModePolicy::full, false, false);
    const ChatResponse reply = waitUntilDone(client->send(request));
    ASSERT_EQ(reply.toolCalls.size(), 1u);
    EXPECT_EQ(reply.toolCalls[0].name, "finish");
    EXPECT_EQ(reply.toolCalls[0].input, Json::parse(R"({"summary":"Done."})"));
    // The body can be read at once, because the server records a request before its handler
    // answers and the reply has already arrived.
    const Json body = Json::parse(fake.lastRequest().body);
    EXPECT_FALSE(body.contains("tools")) << body.dump();
  }
  // One request for each of the two clients, so the runs that failed earlier added nothing late.
  EXPECT_EQ(fake.requestCount(), 2u);
}

TEST(LoopResult, SaysWhyItIsIncomplete) {
  struct Case {
    LoopStop stop;
    std::optional<LlmException> error;
    const char* name;
    std::optional<std::string> line;
  };
  // A null line means that the result counts as complete, as it does for finished and modelEnded.
  // The cost cap has its own wording and ignores the exception's message; the error stop uses that
  // message but leaves out its detail, and without an exception it falls back to a general
  // sentence.
  const Case cases[] = {
      {LoopStop::finished, std::nullopt, "finished", std::nullopt},
      {LoopStop::modelEnded, std::nullopt, "modelEnded", std::nullopt},
      {LoopStop::costCap, LlmException("Over the cap."), "costCap", "Incomplete: stopped at your cost cap"},
      {LoopStop::maxTurns, std::nullopt, "maxTurns", "Incomplete: stopped after too many steps"},
      {LoopStop::cancelled, std::nullopt, "cancelled", "Incomplete: cancelled"},
      {LoopStop::error, LlmException("Could not reach OpenAI. Check your connection.", std::nullopt, "secret detail"),
       "error", "Incomplete: Could not reach OpenAI. Check your connection."},
      {LoopStop::error, std::nullopt, "error", "Incomplete: the request failed"},
      {LoopStop::cutOff, std::nullopt, "cutOff", "Incomplete: a reply reached its length limit"},
  };
  for (const Case& c : cases) {
    LoopResult result;
    result.stop = c.stop;
    result.error = c.error;
    EXPECT_EQ(result.incompleteMessage(), c.line) << c.name;
    // Converting to std::string makes this compare characters; two C strings would be compared by
    // address.
    EXPECT_EQ(std::string(loopStopName(c.stop)), c.name);
  }
}

TEST(LoopResult, EveryProposalCarriesItsReason) {
  LoopResult result;
  // Two different proposal types share the list, and reasonOf() has to find the reason in either.
  result.proposals = {CodexEntryProposal{"Ivy appears in the scene.", CodexOp::create, std::nullopt, "character", "Ivy",
                                         "Role: the ferry pilot."},
                      InsertParagraphsProposal{"The scene needed an ending.", "doc-1", "p3#0a1b2c", {"She left."}}};
  EXPECT_EQ(reasonOf(result.proposals[0]), "Ivy appears in the scene.");
  EXPECT_EQ(reasonOf(result.proposals[1]), "The scene needed an ending.");
}

}  // namespace
}  // namespace tavro::ai
