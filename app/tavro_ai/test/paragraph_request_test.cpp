/*
 * Checks both ends of a paragraph request: how context blocks, mode and writing rules become one
 * system and one user message, and how the model's reply is cleaned, judged and split. The build
 * tests compare whole message strings, so a change in section order, headings or blank lines fails
 * them. The reply tests need no model: they pass raw text straight to the cleaning, parsing and
 * note-splitting functions. Prompt overrides are shared state, which the one test that sets them
 * clears again.
 */
#include "tavro_ai/paragraph_request.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/prompts.hpp"

#include <gtest/gtest.h>

namespace tavro::ai {
namespace {

// The expectations use the built-in prompt texts, which stay the same while a test has overrides
// set.
const std::string kParagraph = Prompts::paragraph().builtIn;
const std::string kPlaceholders = Prompts::placeholders().builtIn;

// Fills in the arguments most tests don't care about. The default request has a space at both
// ends, so every expected "Request: tighten it" also proves that the request is trimmed.
ChatRequest build(const std::vector<ContextBlock>& blocks, const Humaniser* rules = nullptr,
                  AiModePolicy mode = AiModePolicy::full, bool writeScene = false,
                  std::string request = " tighten it ") {
  return ParagraphRequest::build(blocks, ModelFamily::claude, rules, request, 900, mode, "m", writeScene);
}

TEST(ParagraphRequestBuild, WithNoBlocksSendsOnlyTheTargetHeadingAndRequest) {
  const ChatRequest request = build({});
  ASSERT_EQ(request.messages.size(), 2u);
  EXPECT_EQ(request.messages[0].role, ChatRole::system);
  EXPECT_EQ(request.messages[0].content, kParagraph + "\n" + kPlaceholders);
  // The target section is written even without a target block: its heading, an empty body and the
  // blank line before the request give three line breaks in a row.
  EXPECT_EQ(request.messages[1].content, "Target paragraph:\n\n\nRequest: tighten it");
  EXPECT_EQ(request.maxTokens, 900);
  EXPECT_EQ(request.model, "m");
  EXPECT_TRUE(request.tools.empty());
}

TEST(ParagraphRequestBuild, WritesEverySectionInItsPlace) {
  Humaniser rules;
  rules.common = {"Plain words."};
  // The blocks come in a different order from the expected text, so the order of sections must
  // come from their kind. The blank premise is skipped, and the two others share one heading with
  // an empty line between them. The style reference goes to the system message, after the writing
  // rules.
  const std::vector<ContextBlock> blocks = {
      {ContextKind::target, "This paragraph", " She left. "},
      {ContextKind::premise, "Premise", "A heist."},
      {ContextKind::premise, "Premise", "  "},
      {ContextKind::premise, "Premise", "In Lyon."},
      {ContextKind::styleReference, "Style reference", "Short."},
      {ContextKind::planNotes, "Ideas", "  "},
      {ContextKind::codex, "\u00c9lodie", "A thief."},
      {ContextKind::recentParagraphs, "Recent paragraphs", "Before."},
      {ContextKind::synopses, "Synopses", "S1"},
      {ContextKind::mindMap, "Mind map", "- root"},
  };
  const ChatRequest request = build(blocks, &rules);
  EXPECT_EQ(request.messages[0].content,
            kParagraph + "\n" + kPlaceholders + "\n\nWriting rules:\n- Plain words.\n\nStyle (follow it):\nShort.");
  // Blank plan notes, unlike a blank premise, keep their heading, hence the three line breaks
  // after "Plan note: Ideas:".
  EXPECT_EQ(request.messages[1].content,
            "Premise:\nA heist.\n\nIn Lyon.\n\nSynopses:\nS1\n\nPlan note: Ideas:\n\n\nMind map:\n- root\n\n"
            "Character or place: \u00c9lodie:\nA thief.\n\nRecent paragraphs:\nBefore.\n\n"
            "Target paragraph:\nShe left.\n\nRequest: tighten it");

  // A rules block among the blocks wins over the rules object.
  const ChatRequest withBlock = build({{ContextKind::humanising, "Writing rules", "Writing rules:\n- Mine."}}, &rules);
  // The block's text already brings its own "Writing rules:" heading, so it goes in as it is and
  // the heading appears once.
  EXPECT_EQ(withBlock.messages[0].content, kParagraph + "\n" + kPlaceholders + "\n\nWriting rules:\n- Mine.");
}

TEST(ParagraphRequestBuild, SceneWritingAndModes) {
  const ChatRequest scene = build({}, nullptr, AiModePolicy::full, true, "write the scene");
  EXPECT_EQ(scene.messages[0].content,
            Prompts::sceneWriter().builtIn + "\n" + kSceneNotesInstruction + "\n" + kPlaceholders);
  EXPECT_EQ(scene.messages[1].content, "The scene so far:\n(empty)\n\nRequest: write the scene");
  // When writing a scene, the target block gets no heading of its own: it follows the recent
  // paragraphs as the end of the scene so far.
  const ChatRequest soFar = build({{ContextKind::recentParagraphs, "", "A."}, {ContextKind::target, "", "B."}}, nullptr,
                                  AiModePolicy::full, true);
  EXPECT_EQ(soFar.messages[1].content, "The scene so far:\nA.\n\nB.\n\nRequest: tighten it");

  EXPECT_THROW(build({}, nullptr, AiModePolicy::off), LlmException);
  // In editing mode the wording of the request decides: "rewrite this paragraph" is refused before
  // any request exists, while "fix the spelling" passes and adds the editing prompt between the
  // other two.
  EXPECT_THROW(build({}, nullptr, AiModePolicy::editing, false, "rewrite this paragraph"), NeedsFullAiException);
  const ChatRequest editing = build({}, nullptr, AiModePolicy::editing, false, "fix the spelling");
  EXPECT_EQ(editing.messages[0].content,
            kParagraph + "\n" + Prompts::paragraphEditing().builtIn + "\n" + kPlaceholders);
}

TEST(ParagraphRequestBuild, BlankOverridesAreIgnored) {
  Prompts::setOverrides({{"paragraph", "   "}, {"placeholders", "Keep marks."}});
  const ChatRequest request = build({});
  // Overrides outlast the call that sets them, so they are cleared before the check; otherwise
  // later tests would build with "Keep marks." too.
  Prompts::setOverrides({});
  EXPECT_EQ(request.messages[0].content, kParagraph + "\nKeep marks.");
}

TEST(ParagraphReplyCleaning, RemovesFencesPreamblesBlankLinesAndOuterQuotes) {
  struct Case {
    const char* reply;
    std::optional<std::string> target;
    const char* cleaned;
  };
  // "Sure" counts as a preamble only as a whole word, so "Surely not:" stays. Outer quotes go only
  // when they enclose the whole reply as one pair: a reply with more quotes inside keeps them, as
  // does one whose target was itself quoted. A lone quote mark is no pair and stays.
  const Case cases[] = {
      {"```\nOne line.\n```", std::nullopt, "One line."},
      {"```text\n  Body here.\n\n```", std::nullopt, "Body here."},
      {"Here's the revised paragraph:\n\n```\nFenced body.\n```", std::nullopt, "Fenced body."},
      {"Sure, here it is:\nNew text.", std::nullopt, "New text."},
      {"Surely not: this stays", std::nullopt, "Surely not: this stays"},
      {"First.\n\n  \t\nSecond.", std::nullopt, "First.\nSecond."},
      {"\"Go,\" she said.", std::nullopt, "\"Go,\" she said."},
      {"\"The whole reply.\"", std::nullopt, "The whole reply."},
      {"\"Own quotes.\"", std::string("\"Old quotes.\""), "\"Own quotes.\""},
      {"\"Go,\" she said, \"now.\"", std::nullopt, "\"Go,\" she said, \"now.\""},
      {"\u201cCurly.\u201d", std::nullopt, "Curly."},
      {"\u2018Single.\u2019", std::nullopt, "Single."},
      {"\"", std::nullopt, "\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParagraphRequest::cleanReply(c.reply, c.target), c.cleaned) << c.reply;
}

TEST(ParagraphReplyParsing, RefusesRewritesInEditingModeAndLints) {
  Humaniser rules;
  // Correcting "hosue" to "house" changes one word of four, which editing mode accepts as a fix.
  const ParagraphReply fixed =
      ParagraphRequest::parseReply("The house was dark.", &rules, AiModePolicy::editing, "The hosue was dark.");
  EXPECT_FALSE(fixed.refusal.has_value());
  const ParagraphReply rewritten = ParagraphRequest::parseReply("A storm broke over the silent house \u2014 at last.",
                                                                &rules, AiModePolicy::editing, "The hosue was dark.");
  EXPECT_EQ(rewritten.refusal, ParagraphRequest::kEditingRefusal);
  // A refused reply is still linted: its one em dash is reported beside the refusal.
  ASSERT_EQ(rewritten.issues.size(), 1u);
  EXPECT_EQ(rewritten.issues[0].kind, LintKind::emDash);
  // Full mode lets a wholly different text through, and null rules are accepted.
  EXPECT_FALSE(ParagraphRequest::parseReply("Anything new.", nullptr, AiModePolicy::full, "Old.").refusal.has_value());
}

TEST(SceneNotes, SplitsProseFromNotesAndDropsBadOnes) {
  auto [whole, none] = ParagraphRequest::splitSceneNotes("Just prose.\n");
  EXPECT_EQ(whole, "Just prose.\n");
  EXPECT_TRUE(none.empty());

  // The array is picked out of the chatter around it. For The Mill the name is trimmed, the kind
  // lowered and "description" used for want of "details". Ann has no kind and becomes a character;
  // Bob's number turns into the text "42". The entries with an empty name, without details or that
  // are no object are dropped singly, leaving the rest.
  auto [prose, notes] = ParagraphRequest::splitSceneNotes(
      "Prose here.\n---NOTES---\nSure: [{\"new\": true, \"kind\": \"Place\", \"name\": \"  The Mill \", "
      "\"description\": \"Old.\"}, {\"new\": true, \"name\": \"Ann\", \"details\": \"Tall.\"}, {\"name\": \"Bob\", "
      "\"details\": 42}, {\"name\": \"\", \"details\": \"x\"}, {\"name\": \"Cy\"}, 7] trailing");
  EXPECT_EQ(prose, "Prose here.\n");
  EXPECT_EQ(notes, (std::vector<SceneNote>{
                       {"The Mill", "place", "Old."}, {"Ann", "character", "Tall."}, {"Bob", "character", "42"}}));
  // No brackets, brackets in the wrong order, text that is not JSON and an array never closed:
  // each loses the notes but keeps the prose.
  for (const char* bad : {"P---NOTES--- no brackets", "P---NOTES---] [", "P---NOTES---[oops]", "P---NOTES---[{}"}) {
    auto [kept, dropped] = ParagraphRequest::splitSceneNotes(bad);
    EXPECT_EQ(kept, "P");
    EXPECT_TRUE(dropped.empty()) << bad;
  }
  EXPECT_EQ(splitParagraphs({" One \n\n Two", "Three\n"}), (std::vector<std::string>{"One", "Two", "Three"}));
  // A line holding only spaces counts as blank, while the single break between B and C stays.
  EXPECT_EQ(collapseBlankLines("A\n\n  \nB\nC"), "A\nB\nC");
}

}  // namespace
}  // namespace tavro::ai
