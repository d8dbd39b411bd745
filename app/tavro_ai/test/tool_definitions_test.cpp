/*
 * Pins the set of tools that can be offered to a model: their exact text, their token estimate,
 * the kind of change that sampled ones propose, and which of them go out in which mode. The
 * expected text is read from a golden file, and the expected order is kAllNames, from which most
 * of the smaller offers are cut with allBut(). Wording overrides set through Prompts outlive a
 * test object, so the fixture clears them after each test.
 */
#include "tavro_ai/tools/tool_definitions.hpp"
#include "tavro_platform/text/utf16.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tavro_ai/cost.hpp"
#include "tavro_ai/json.hpp"
#include "tavro_ai/prompts.hpp"

namespace tavro::ai {
namespace {

// A file that cannot be opened gives an empty vector, not an error, so a caller has to check the
// count before it indexes. The newline that ends the last line adds no empty entry.
std::vector<std::string> goldenLines(const std::string& name) {
  std::ifstream file(std::string(TAVRO_AI_TEST_DIR) + "/golden/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// Builds the text that is compared with a golden line character for character, so one changed
// space in a description is enough to fail the test.
std::string definitionText(const ToolDefinition& tool) {
  Json definition = Json::object();
  definition["name"] = tool.name;
  definition["description"] = tool.description;
  definition["parameters"] = tool.parameters;
  return jsonText(definition);
}

std::vector<std::string> namesOf(const std::vector<ToolDefinition>& tools) {
  std::vector<std::string> names;
  for (const ToolDefinition& tool : tools) names.push_back(tool.name);
  return names;
}

// The order counts, because the lists are compared element by element. A new tool needs the same
// position here, in the golden file and in the definitions, and the counts written out in the
// tests change with it.
const std::vector<std::string> kAllNames = {"list_binder",
                                            "read_document",
                                            "search_project",
                                            "get_synopses",
                                            "list_story_objects",
                                            "read_story_object",
                                            "read_plan_notes",
                                            "read_mindmap",
                                            "propose_text_edit",
                                            "propose_insert_paragraphs",
                                            "propose_metadata",
                                            "propose_new_document",
                                            "propose_new_chapter",
                                            "propose_new_scene",
                                            "propose_mindmap_edit",
                                            "propose_story_object",
                                            "propose_plan_note",
                                            "propose_split_document",
                                            "propose_merge_documents",
                                            "propose_move",
                                            "propose_set_label_status",
                                            "propose_keywords",
                                            "propose_speaker_tags",
                                            "fuzz",
                                            "answer",
                                            "finish"};

// Leaving out these seven takes the 26 names down to 19, and leaving out fuzz as well gives 18,
// the two sizes checked further down.
const std::set<std::string> kPlanTools = {"list_story_objects", "read_story_object",    "read_plan_notes",
                                          "read_mindmap",       "propose_mindmap_edit", "propose_story_object",
                                          "propose_plan_note"};

// Keeps the order of kAllNames. A name in the set that matches no tool is ignored silently, so a
// misspelt one shows up only as an expected list that is too long.
std::vector<std::string> allBut(const std::set<std::string>& left) {
  std::vector<std::string> names;
  std::copy_if(kAllNames.begin(), kAllNames.end(), std::back_inserter(names),
               [&](const std::string& name) { return left.count(name) == 0; });
  return names;
}

// The first set comes in by value, so the union is built in a copy and kPlanTools stays unchanged.
std::set<std::string> with(std::set<std::string> names, const std::set<std::string>& more) {
  names.insert(more.begin(), more.end());
  return names;
}

class ToolDefinitions : public ::testing::Test {
 protected:
  void TearDown() override { Prompts::setOverrides({}); }
};

TEST_F(ToolDefinitions, EveryToolGoesOutExactlyAsWritten) {
  const std::vector<std::string> golden = goldenLines("tool_definitions.jsonl");
  const std::vector<ToolDefinition>& tools = allTools();
  // Both counts are asserted before the loop because it indexes golden by tool position; an absent
  // golden file ends the test here instead of causing a read past the end.
  ASSERT_EQ(golden.size(), 26u);
  ASSERT_EQ(tools.size(), golden.size());
  for (std::size_t i = 0; i < tools.size(); ++i) {
    EXPECT_EQ(definitionText(tools[i]), golden[i]) << "tool " << i + 1 << " " << tools[i].name;
    const ToolDefinition* found = findTool(tools[i].name);
    ASSERT_NE(found, nullptr) << tools[i].name;
    EXPECT_EQ(found->description, tools[i].description);
  }
  EXPECT_EQ(namesOf(tools), kAllNames);
  EXPECT_EQ(findTool("propose_everything"), nullptr);
}

// A project request's estimate counts each tool by its written form, a
// token for every four UTF-16 units started.
TEST_F(ToolDefinitions, TheEstimateCountsEachToolAsWritten) {
  std::int64_t expected = 0;
  for (const std::string& line : goldenLines("tool_definitions.jsonl")) {
    // Each tool is rounded up on its own before it is added: 5 units give (5 + 3) / 4 = 2, and 4
    // units give 1. Two tools of 5 units therefore count 4, while rounding their joined 10 units
    // would give 3.
    expected += static_cast<std::int64_t>((platform::toUtf16(line).size() + 3) / 4);
  }
  EXPECT_EQ(estimateMessagesTokens({}, allTools()), expected);
}

TEST_F(ToolDefinitions, EachToolHasTheKindOfChangeItProposes) {
  struct Case {
    const char* tool;
    ProposalKind kind;
  };
  // An unknown name is no error: it gets the same kind as a tool that only reads.
  const Case cases[] = {
      {"read_document", ProposalKind::answer},
      {"finish", ProposalKind::answer},
      {"no_such_tool", ProposalKind::answer},
      {"propose_text_edit", ProposalKind::mechanicalTextEdit},
      {"propose_insert_paragraphs", ProposalKind::insertProse},
      {"propose_metadata", ProposalKind::synopsisFromAuthor},
      {"propose_story_object", ProposalKind::synopsisFromAuthor},
      {"propose_plan_note", ProposalKind::synopsisFromAuthor},
      {"propose_new_document", ProposalKind::newDocumentWithText},
      {"propose_new_chapter", ProposalKind::structure},
      {"propose_speaker_tags", ProposalKind::structure},
      {"propose_mindmap_edit", ProposalKind::mindMapFromNotes},
      {"fuzz", ProposalKind::rewriteProse},
  };
  for (const Case& c : cases) EXPECT_EQ(proposalKindOf(c.tool), c.kind) << c.tool;
}

TEST_F(ToolDefinitions, TheOfferFollowsModePlanAndFuzzer) {
  // Editing mode withholds these three even when a fuzzer is available, so with the Plan included
  // 26 - 3 = 23 names are expected.
  const std::set<std::string> prose = {"propose_insert_paragraphs", "propose_new_document", "fuzz"};
  struct Case {
    AiModePolicy mode;
    bool hasFuzzer;
    bool includePlan;
    std::vector<std::string> expected;
  };
  // The first list is written out by hand, 26 - 7 - 3 = 16 names, so one case does not depend on
  // allBut().
  const Case cases[] = {
      {AiModePolicy::editing,
       false,
       false,
       {"list_binder", "read_document", "search_project", "get_synopses", "propose_text_edit", "propose_metadata",
        "propose_new_chapter", "propose_new_scene", "propose_split_document", "propose_merge_documents", "propose_move",
        "propose_set_label_status", "propose_keywords", "propose_speaker_tags", "answer", "finish"}},
      {AiModePolicy::editing, true, true, allBut(prose)},
      {AiModePolicy::full, false, false, allBut(with(kPlanTools, {"fuzz"}))},
      {AiModePolicy::full, true, false, allBut(kPlanTools)},
      {AiModePolicy::full, false, true, allBut({"fuzz"})},
      {AiModePolicy::full, true, true, kAllNames},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(namesOf(toolsFor(c.mode, c.hasFuzzer, c.includePlan)), c.expected)
        << "mode " << static_cast<int>(c.mode) << " fuzzer " << c.hasFuzzer << " plan " << c.includePlan;
  }
  EXPECT_EQ(toolsFor(AiModePolicy::full, false, false).size(), 18u);
  EXPECT_EQ(toolsFor(AiModePolicy::full, true, false).size(), 19u);
  for (bool hasFuzzer : {false, true}) {
    for (bool includePlan : {false, true}) EXPECT_TRUE(toolsFor(AiModePolicy::off, hasFuzzer, includePlan).empty());
  }
}

TEST_F(ToolDefinitions, TheAuthorsDescriptionReplacesOnlyTheDescription) {
  const ToolDefinition& builtIn = *findTool("finish");
  const auto offeredFinish = [] {
    const std::vector<ToolDefinition> offered = toolsFor(AiModePolicy::editing, false, false);
    // back() refers into the local vector, but the lambda's deduced return type is a plain value,
    // so the definition is copied out before the vector is destroyed.
    return offered.back();
  };

  // An override of nothing but whitespace counts as none, so the built-in description stays.
  Prompts::setOverrides({{"tool.finish", " \t\n "}});
  EXPECT_EQ(offeredFinish().description, builtIn.description);

  // Only the key with the "tool." prefix may take effect; the bare name next to it must not change
  // the description.
  Prompts::setOverrides({{"tool.finish", "Wrap up in a line."}, {"finish", "not a tool key"}});
  const ToolDefinition reworded = offeredFinish();
  EXPECT_EQ(reworded.name, "finish");
  EXPECT_EQ(reworded.description, "Wrap up in a line.");
  EXPECT_EQ(jsonText(reworded.parameters), jsonText(builtIn.parameters));
  // The lookup keeps giving the built-in text while an override is set. The rewording appears only
  // in what toolsFor() returns.
  EXPECT_EQ(findTool("finish")->description,
            "Finish the request with a one-line summary of what you proposed or found. Always call this last.");
  EXPECT_EQ(toolsFor(AiModePolicy::editing, false, false).front().description, findTool("list_binder")->description);
}

}  // namespace
}  // namespace tavro::ai
