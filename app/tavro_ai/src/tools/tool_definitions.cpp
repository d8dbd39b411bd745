/*
 * Keeps one table of the tools a model can be offered and answers lookups on it. buildEntries
 * fills the table once, entries() holds it for the rest of the program, and findEntry, allTools
 * and toolsFor read it in table order. An entry joins the definition meant for the model with a
 * kind and a need, and toolsFor weighs those two against the mode, the fuzzer and the plan
 * setting. Nothing here runs a tool: the code describes calls, filters them and tells which kind
 * of proposal a tool name stands for.
 */
#include "tavro_ai/tools/tool_definitions.hpp"

#include "json_schema.hpp"
#include "tavro_ai/prompts.hpp"

namespace tavro::ai {
namespace {

using schema::Property;

// What a tool needs besides a mode that allows its kind.
enum class Needs { nothing, plan, fuzzer };

// A tool with the two facts that decide when it is offered: allowedIn tests kind and toolsFor
// tests needs. Neither is part of the definition, so the model is not told about them.
struct ToolEntry {
  ToolDefinition definition;
  ProposalKind kind;
  Needs needs;
};

Property documentUuid(std::string name = "uuid", bool required = true) {
  return {std::move(name), schema::string("Document uuid."), required};
}

// The example follows the form given in read_document's description: p, the paragraph's index, #
// and a hash, so this one has index 12. If the id format changes, both texts have to change
// together.
Json paragraphIdSchema() {
  return schema::string("Paragraph id exactly as read_document shows it, e.g. \"p12#a1b2c3\".");
}

Property paragraphId(std::string name, bool required) { return {std::move(name), paragraphIdSchema(), required}; }

// required keeps its default of false, so a call without a reason still fits the schema.
// propose_text_edit, which insists on one, takes only the schema from here and sets the flag
// itself.
Property reason() { return {"reason", schema::string("One short sentence for the writer: why this change.")}; }

Property text(std::string name, std::string description, bool required = false) {
  return {std::move(name), schema::string(std::move(description)), required};
}

// A mind-map idea with sub-ideas nested depth levels further; below that
// they are plain objects.
Json mindMapBranch(int depth) {
  // The recursion ends at depth 0, where the items are bare objects and only the description tells
  // the model their form. mindMapBranch(1) therefore spells out two levels: its own and the depth
  // 0 branch inside its children.
  Json children = depth == 0 ? schema::array(Json{{"type", "object"}}, "Sub-ideas, each {text, children}.")
                             : schema::array(mindMapBranch(depth - 1), "Sub-ideas.");
  // Built by hand because schema::object would add "additionalProperties": false, which a branch
  // leaves out. Only text is required below, so an idea without sub-ideas can omit children.
  Json branch = Json::object();
  branch["type"] = "object";
  branch["properties"] = Json::object();
  branch["properties"]["text"] = schema::string("The idea.");
  branch["properties"]["children"] = std::move(children);
  branch["required"] = Json::array({"text"});
  return branch;
}

ToolEntry tool(std::string name, std::string description, Json parameters, ProposalKind kind,
               Needs needs = Needs::nothing) {
  return {{std::move(name), std::move(description), std::move(parameters)}, kind, needs};
}

// The order here is the order in which allTools and toolsFor list the tools. Names must be unique:
// findEntry stops at the first match, so a second entry with the same name would be listed but
// never found. Descriptions mention parameters by name, so renaming a property means changing the
// wording too.
std::vector<ToolEntry> buildEntries() {
  using K = ProposalKind;
  std::vector<ToolEntry> tools;
  // An object schema without properties lists nothing as required and permits nothing extra, so
  // this call takes no arguments.
  tools.push_back(tool("list_binder",
                       "List the manuscript (chapters and scenes) in the request's scope, and the note objects, as an "
                       "indented tree with uuids, labels, status and word counts.",
                       schema::object(), K::answer));
  // Both bounds are optional and to_para is inclusive: from_para 0 with to_para 4 asks for five
  // paragraphs. The ids shown in the result are the ones the para_id parameters of other tools ask
  // for.
  tools.push_back(tool("read_document",
                       "Read the paragraphs of a scene or a note object, each prefixed with its id (p<index>#<hash>). "
                       "Long documents are returned in pages; continue with from_para.",
                       schema::object({documentUuid(),
                                       {"from_para", schema::integer("First paragraph index to return (default 0).")},
                                       {"to_para", schema::integer("Last paragraph index to return, inclusive.")}}),
                       K::answer));
  tools.push_back(tool(
      "search_project",
      "Search the request's scope for text (case-insensitive). Returns document uuids, paragraph ids and snippets.",
      schema::object({text("query", "Words or a phrase to find.", true),
                      {"kinds", schema::array(schema::string("Where to look.",
                                                             {"manuscript", "notes", "synopses", "objects", "mindmap"}),
                                              "Where to look (default: everywhere in scope).")}}),
      K::answer));
  tools.push_back(tool("get_synopses",
                       "Every document's title and synopsis in scope (blank synopses shown as \"(none)\").",
                       schema::object(), K::answer));
  tools.push_back(tool("list_story_objects",
                       "List the character, place, item and thread objects, with uuids, other names and kinds.",
                       schema::object(), K::answer, Needs::plan));
  tools.push_back(tool("read_story_object", "Read one character, place, item or thread object.",
                       schema::object({text("uuid", "The entry's uuid.", true)}), K::answer, Needs::plan));
  // The optional uuid chooses between two uses, a list of notes or one note in full, so making it
  // required would remove the first.
  tools.push_back(tool("read_plan_notes",
                       "Without uuid: list the note objects with a short preview. With uuid: read that note in full.",
                       schema::object({text("uuid", "Plan note uuid.")}), K::answer, Needs::plan));
  tools.push_back(tool("read_mindmap",
                       "Read the mind map (or the branch under node_id) as an indented outline with node ids.",
                       schema::object({text("node_id", "Branch root (default: the whole map)."),
                                       {"depth", schema::integer("Levels to show.")}}),
                       K::answer, Needs::plan));
  // mechanicalTextEdit is not among the kinds that editing mode refuses, so corrections stay
  // possible there. The reason is required here and optional in the other tools that take one,
  // hence the property put together from reason().schema.
  tools.push_back(tool("propose_text_edit",
                       "Propose replacing expected_text inside one paragraph with new_text. expected_text must be "
                       "copied exactly from the paragraph (the whole paragraph or a unique part of it). Keep every "
                       "\u27e6\u2026\u27e7 placeholder unchanged. Several calls on the same paragraph combine.",
                       schema::object({documentUuid(),
                                       paragraphId("para_id", true),
                                       text("expected_text", "The exact current text being replaced.", true),
                                       text("new_text", "The replacement text.", true),
                                       {"reason", reason().schema, true}}),
                       K::mechanicalTextEdit));
  tools.push_back(
      tool("propose_insert_paragraphs",
           "Propose new paragraphs after a paragraph (omit after_para_id to insert at the start).",
           schema::object(
               {documentUuid(),
                paragraphId("after_para_id", false),
                {"paragraphs", schema::array(schema::plainString(), "The new paragraphs, in order, plain text."), true},
                reason()}),
           K::insertProse));
  tools.push_back(
      tool("propose_metadata",
           "Propose a new title and/or synopsis for a document. A synopsis must summarise the author's own "
           "text.",
           schema::object({documentUuid(), text("title", "New title."), text("synopsis", "New synopsis."), reason()}),
           K::synopsisFromAuthor));
  // This one carries body text, so its kind is newDocumentWithText, which editing mode refuses.
  // propose_new_scene brings a synopsis and no prose, and stays on offer there.
  tools.push_back(
      tool("propose_new_document",
           "Propose a new scene of manuscript text under parent_uuid, after after_uuid (omit for first). "
           "Not for planning material: that is a note object.",
           schema::object({text("parent_uuid", "Parent folder uuid.", true),
                           text("after_uuid", "Sibling to place it after."), text("title", "Title.", true),
                           text("text", "Body text, paragraphs separated by blank lines.", true), reason()}),
           K::newDocumentWithText));
  // The nested scene objects have their own required list: a scene must have a title and may lack
  // a synopsis, while propose_new_scene demands both. A missing after_uuid also differs between
  // the two: it means the end here and first place there.
  tools.push_back(tool(
      "propose_new_chapter",
      "Propose a new chapter (a folder in the binder; an act, part or section in other project types) with empty "
      "scenes to write into. Give each scene a synopsis saying what happens in it, in as much detail as the writer "
      "asked for: the scene is later written from it. It adds no prose.",
      schema::object({text("parent_uuid", "Folder to put it in; omit for the top of the manuscript."),
                      text("after_uuid", "Sibling to place it after; omit to put it at the end."),
                      text("title", "Chapter title.", true),
                      {"scenes", schema::array(schema::object({text("title", "Scene title.", true),
                                                               text("synopsis", "What happens in the scene.")}),
                                               "Its empty scenes, in order; omit for one untitled scene.")},
                      reason()}),
      K::structure));
  tools.push_back(tool("propose_new_scene",
                       "Propose a new empty scene in an existing chapter (parent_uuid), after after_uuid (omit to put "
                       "it first), with a detailed synopsis of what will happen in it. It adds no prose: the scene is "
                       "written from its synopsis later.",
                       schema::object({text("parent_uuid", "The chapter to put it in.", true),
                                       text("after_uuid", "The scene to place it after; omit to put it first."),
                                       text("title", "Scene title.", true),
                                       text("synopsis", "What happens in the scene.", true), reason()}),
                       K::structure));
  // One schema serves four operations, so only op and node_id are required and the descriptions
  // say which fields go with which op. node_id must be present even for add, where it may be
  // empty. With mindMapBranch(2) as the item, three levels of sub-ideas are spelled out and a
  // fourth is described as plain objects.
  tools.push_back(tool(
      "propose_mindmap_edit",
      "Propose one mind-map change. add: a new idea under parent_id, with any sub-ideas nested in children (a whole "
      "branch in one call). rename: new text. move: under parent_id (a new parent, or the same one to reorder). "
      "delete: the idea and its sub-ideas, or with keep_children its sub-ideas move up to its parent. add and move go "
      "after after_id, or first, or else last.",
      schema::object(
          {{"op", schema::string("What to do.", {"add", "rename", "move", "delete"}), true},
           text("node_id", "The idea to change (for add: a short new id, may be empty).", true),
           text("text", "The idea's text (add, rename)."),
           text("parent_id", "Parent idea (add, move)."),
           text("after_id", "Sibling to place it after (add, move)."),
           {"first", schema::boolean("Place it first among its siblings (add, move).")},
           {"children", schema::array(mindMapBranch(2), "For add: its sub-ideas, nested.")},
           {"keep_children", schema::boolean("For delete: keep its sub-ideas, moving them up to its parent.")},
           reason()}),
      K::mindMapFromNotes, Needs::plan));
  // Only op is required, because a create has no uuid to give and a delete needs no name or text.
  // aliases and text replace the old value whole, so an update that adds one alias has to send the
  // full list.
  tools.push_back(tool(
      "propose_story_object",
      "Propose a change to a character, place, item or thread object (kind \"object\" is an item). create: a new "
      "one. update: a new name, aliases and/or description (a description replaces the old one whole). delete: remove "
      "one. To correct one you already proposed in this request, propose it again with the same name (create) or "
      "uuid (update): it replaces the earlier proposal.",
      schema::object({{"op", schema::string("What to do.", {"create", "update", "delete"}), true},
                      text("uuid", "The entry (update, delete)."),
                      {"kind", schema::string("What it is (create).", {"character", "place", "object", "thread"})},
                      text("name", "Its name (create; update renames)."),
                      {"aliases", schema::array(schema::plainString(),
                                                "Other names it goes by (create, update; replaces the list).")},
                      text("text", "The description, paragraphs separated by blank lines (create, update)."),
                      reason()}),
      K::synopsisFromAuthor, Needs::plan));
  // The kind synopsisFromAuthor keeps notes writable in editing mode, where new manuscript prose
  // is refused. Like the other plan tools it is still dropped when toolsFor is called without
  // includePlan.
  tools.push_back(tool(
      "propose_plan_note",
      "Propose a change to a note object (a synopsis, plot outline, style notes, research). create: a new note. "
      "replace: new text for a whole note (for small changes use propose_text_edit on its paragraphs). rename: a new "
      "title. delete: remove a note.",
      schema::object({{"op", schema::string("What to do.", {"create", "replace", "rename", "delete"}), true},
                      text("uuid", "The note (replace, rename, delete), as read_plan_notes shows it."),
                      text("title", "Title (create, rename)."),
                      text("text", "The note's text, paragraphs separated by blank lines (create, replace)."),
                      reason()}),
      K::synopsisFromAuthor, Needs::plan));
  // The paragraph at at_para_id opens the new part: splitting ten paragraphs at index 4, counted
  // from 0, leaves four in the old document and puts six in the new one.
  tools.push_back(tool("propose_split_document",
                       "Propose splitting a document so that at_para_id starts a new document titled new_title.",
                       schema::object({documentUuid(), paragraphId("at_para_id", true),
                                       text("new_title", "Title of the new second part.", true), reason()}),
                       K::structure));
  tools.push_back(
      tool("propose_merge_documents", "Propose merging documents, in the given order, into the first one.",
           schema::object({{"uuids", schema::array(documentUuid().schema, "Two or more documents, in order."), true},
                           text("title", "Title of the merged document.", true),
                           reason()}),
           K::structure));
  tools.push_back(
      tool("propose_move", "Propose moving a document under new_parent_uuid, after after_uuid (omit to move it first).",
           schema::object({text("uuid", "Document to move.", true), text("new_parent_uuid", "New parent folder.", true),
                           text("after_uuid", "Sibling to place it after."), reason()}),
           K::structure));
  tools.push_back(tool("propose_set_label_status", "Propose a label and/or status for documents.",
                       schema::object({{"uuids", schema::array(documentUuid().schema, "Documents to change."), true},
                                       text("label", "Label name."),
                                       text("status", "Status name."),
                                       reason()}),
                       K::structure));
  tools.push_back(tool(
      "propose_keywords", "Propose the full keyword list for a document (e.g. its point-of-view character).",
      schema::object({documentUuid(), {"keywords", schema::array(schema::plainString(), "Keywords."), true}, reason()}),
      K::structure));
  // A tag needs all three fields: the paragraph, the passage's words and the speaker. In the
  // description's example, Tom's broken sentence gives two tags with the same para_id and
  // character_uuid but different quotes.
  tools.push_back(tool(
      "propose_speaker_tags",
      "Propose who speaks each passage of dialogue in a document. One tag per quoted passage, every one: go paragraph "
      "by paragraph and count the passages between quotation marks (\" \" or \u201c \u201d) before tagging, because a "
      "paragraph often holds two, three or more, and each needs its own tag, even when the same person says them all. "
      "Hard cases: speech broken by a tag (\"Aboard,\" said Tom, \"and asleep.\") is two passages, both Tom's; lines "
      "with no \"said\" take their speaker from the action around them (She turned to John. \"Did you hear?\" is hers) "
      "or from the turn-taking; speech running over a paragraph break (no closing mark) continues in the next "
      "paragraph, same speaker; a quote inside a quote (\u2018\u2026\u2019) belongs to the outer speaker's passage, "
      "not a tag of its own; quotation marks around a word that is not speech (scare quotes, titles, a sign) get no "
      "tag. A speaker with no character entry: no tag; say who in the reason. Long documents: several calls are fine, "
      "each adds to the last.",
      schema::object(
          {documentUuid(),
           {"tags",
            schema::array(
                schema::object({paragraphId("para_id", true),
                                text("quote",
                                     "One passage's words, copied exactly from the paragraph, without the quotation "
                                     "marks around it.",
                                     true),
                                text("character_uuid", "uuid of the speaking character.", true)}),
                "One entry per quoted passage, in the order they appear: several per paragraph when it has several."),
            true},
           reason()}),
      K::structure));
  // Two conditions apply: rewriteProse passes in full mode only, and Needs::fuzzer asks for a
  // fuzzer as well. The call carries paragraph ids and no new wording, because the wording comes
  // from the fuzzer model.
  tools.push_back(
      tool("fuzz",
           "Fuzz paragraphs: the writer's own fuzzing instructions run on each one with their fuzzer "
           "model, and each result is proposed as an edit. Use it whenever the writer asks to fuzz text; "
           "never write fuzzed text yourself. Omit para_ids to fuzz the whole document.",
           schema::object(
               {documentUuid(),
                {"para_ids", schema::array(paragraphIdSchema(), "The paragraphs to fuzz (default: every paragraph).")},
                reason()}),
           K::rewriteProse, Needs::fuzzer));
  tools.push_back(
      tool("answer", "Give the writer a read-only answer (findings, a consistency report) with references. No changes.",
           schema::object({text("text", "The answer, plain words.", true),
                           {"references", schema::array(schema::object({documentUuid(), paragraphId("para_id", false)}),
                                                        "Places the answer refers to.")}}),
           K::answer));
  tools.push_back(tool("finish",
                       "Finish the request with a one-line summary of what you proposed or found. Always call this "
                       "last.",
                       schema::object({text("summary", "One or two sentences.", true)}), K::answer));
  return tools;
}

// The local static is built on the first call, by one thread even if several arrive together, and
// is not changed afterwards. That keeps the addresses handed out by findEntry and findTool valid
// until the program shuts down.
const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> built = buildEntries();
  return built;
}

const ToolEntry* findEntry(std::string_view name) {
  for (const ToolEntry& entry : entries()) {
    // entry has to be a reference into the table; the address of a loop copy would dangle as soon
    // as the function returned.
    if (entry.definition.name == name) return &entry;
  }
  return nullptr;
}

// Looks at the kind alone. Editing mode is written as a list of refusals, which rules out
// propose_insert_paragraphs, propose_new_document and fuzz, so a kind added to ProposalKind later
// is allowed there until it is named here. The off mode refuses even the reading tools.
bool allowedIn(AiModePolicy mode, ProposalKind kind) {
  switch (mode) {
    case AiModePolicy::off: return false;
    case AiModePolicy::editing:
      return kind != ProposalKind::insertProse && kind != ProposalKind::newDocumentWithText &&
             kind != ProposalKind::rewriteProse;
    case AiModePolicy::full: return true;
  }
  // Reached only by a value outside the cases above, and then nothing is allowed. Without a
  // default case, the compiler can warn about a new mode that has no case yet.
  return false;
}

}  // namespace

// An unknown name gives answer, the same value the reading tools have, so the result cannot tell
// the two apart. findTool can, since it returns null for an unknown name.
ProposalKind proposalKindOf(std::string_view toolName) {
  const ToolEntry* entry = findEntry(toolName);
  return entry ? entry->kind : ProposalKind::answer;
}

// Copies the definitions once, whatever the mode, fuzzer or plan setting. The descriptions are the
// table's own, without the Prompts::toolDescription step that toolsFor applies.
const std::vector<ToolDefinition>& allTools() {
  static const std::vector<ToolDefinition> definitions = [] {
    std::vector<ToolDefinition> list;
    for (const ToolEntry& entry : entries()) list.push_back(entry.definition);
    return list;
  }();
  return definitions;
}

// The pointer leads into the static table, so the caller does not own it. A tool is found whether
// or not toolsFor would offer it, so finding a name here does not mean the current mode allows it.
const ToolDefinition* findTool(std::string_view name) {
  const ToolEntry* entry = findEntry(name);
  return entry ? &entry->definition : nullptr;
}

// Keeps the table's order. In editing mode with a fuzzer but no plan, fuzz drops out at the mode
// check, propose_mindmap_edit drops out at the plan check, and propose_move stays.
std::vector<ToolDefinition> toolsFor(AiModePolicy mode, bool hasFuzzer, bool includePlan) {
  std::vector<ToolDefinition> offered;
  for (const ToolEntry& entry : entries()) {
    if (!allowedIn(mode, entry.kind)) continue;
    if (entry.needs == Needs::plan && !includePlan) continue;
    if (entry.needs == Needs::fuzzer && !hasFuzzer) continue;
    // A copy, because the next line replaces the description. The shared table must keep its
    // built-in wording, which later calls pass to Prompts::toolDescription again.
    ToolDefinition definition = entry.definition;
    definition.description = Prompts::toolDescription(definition.name, definition.description);
    offered.push_back(std::move(definition));
  }
  return offered;
}

}  // namespace tavro::ai
