// Requests about a scene, a chapter or the book, the brief that sizes them,
// and the one-call voice description of a character.
#include "ai_text.hpp"
#include "tavro/ai/ai_command.hpp"
#include "tavro/ai/ai_service.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_ai/tools/tool_definitions.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <nlohmann/json.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <set>

namespace tavro::ai {

using detail::isBlank;
using detail::trimmed;
using platform::Task;

namespace {

// Compared with the brief's length in UTF-16 units, not bytes or tokens.
constexpr std::size_t kBriefLimit = 240000;

struct BriefNote {
  std::string title;
  std::string text;
};
// One codex entry, ready to print. The kind decides the section it lands in, and nameLine already
// carries the aliases and the id.
struct BriefEntry {
  std::string kind;
  std::string nameLine;
  std::string description;
};
// One line of the book outline; depth 0 is a direct child of the draft.
struct BriefNode {
  std::size_t depth;
  std::string label;  // title and id
  std::string synopsis;
};

// The first `limit` characters, their end trimmed, and "…"; shorter texts whole.
std::string cut(const std::string& text, std::optional<std::size_t> limit) {
  // The limit counts UTF-16 units, so an accented letter costs one even though it takes two bytes
  // in UTF-8. No limit means the text goes through whole.
  if (!limit) return text;
  const std::u16string wide = platform::toUtf16(text);
  if (wide.size() <= *limit) return text;
  return detail::trimmedEnd(platform::toUtf8(wide.substr(0, platform::clampOffset(wide, *limit)))) + "\u2026";
}

// Builds the whole brief from the collected pieces without reading anything, so projectBrief can
// call it again with a tighter limit. The limit applies to each note text, description and
// synopsis separately; titles, names and ids stay whole.
std::string writeBrief(const std::vector<BriefNote>& notes, const std::vector<BriefEntry>& entries,
                       const std::vector<BriefNode>& nodes, std::optional<std::size_t> limit) {
  std::string brief;
  for (const BriefNote& note : notes) brief += "## Plan note: " + note.title + "\n" + cut(note.text, limit) + "\n\n";
  // Fixes both the order of the sections and which kinds appear: an entry of another kind is not
  // printed.
  static const std::pair<const char*, const char*> kKinds[] = {
      {"character", "Characters"}, {"place", "Places"}, {"object", "Items"}, {"thread", "Story threads"}};
  for (const auto& [kind, heading] : kKinds) {
    std::string section;
    for (const BriefEntry& entry : entries) {
      if (entry.kind != kind) continue;
      section += "### " + entry.nameLine + "\n" +
                 (entry.description.empty() ? std::string("(no description yet)") : cut(entry.description, limit)) +
                 "\n\n";
    }
    // The heading is written only when the section has entries, so the brief carries no empty
    // sections.
    if (!section.empty()) brief += std::string("## ") + heading + "\n" + section;
  }
  if (!nodes.empty()) {
    brief += "## The book: chapters and scenes, with their synopses\n";
    for (const BriefNode& node : nodes) {
      brief += std::string(node.depth * 2, ' ') + "- " + node.label +
               (node.synopsis.empty() ? std::string(" (no synopsis)") : ": " + cut(node.synopsis, limit)) + "\n";
    }
  }
  return trimmed(brief);
}

}  // namespace

// Without an open project there is no structure to look a document up in, so the scope is the book
// whatever was asked for.
Scope AiService::scopeFor(ScopeKind kind, const std::optional<std::string>& docId, bool includePlan) const {
  if (!session_.current()) return Scope{ScopeKind::book, includePlan};
  return resolveScope(session_.current()->structure, kind, docId, includePlan);
}

// Collects notes and codex entries if the scope includes the plan, adds the outline of the draft,
// and shortens the result in steps when it is too long. No open project or an empty brief gives
// nullopt.
Task<std::optional<std::string>> AiService::projectBrief(Scope scope) {
  if (!session_.current()) co_return std::nullopt;
  const std::shared_ptr<format::ProjectFolder> held = session_.heldFolder();
  format::ProjectFolder& folder = *held;
  std::vector<BriefNote> notes;
  std::vector<BriefEntry> entries;
  if (scope.includePlan) {
    Task<std::vector<format::PlanNoteRef>> styleRead = styleNotes(folder);
    std::set<std::string> styleIds;
    for (const format::PlanNoteRef& note : co_await styleRead) styleIds.insert(note.id);
    Task<std::vector<format::PlanNoteRef>> indexRead = folder.readNotesIndex();
    const std::vector<format::PlanNoteRef> index = co_await indexRead;
    for (const format::PlanNoteRef& note : index) {
      // Style notes stay out of the brief; styleText supplies them on their own.
      if (styleIds.contains(note.id)) continue;
      Task<format::DocumentText> textRead = folder.readText(note.file);
      std::string text = trimmed(detail::plainText(co_await textRead));
      if (!text.empty()) notes.push_back({note.title, std::move(text)});
    }
    Task<std::vector<format::CodexEntry>> codexRead = folder.readCodex();
    const std::vector<format::CodexEntry> codex = co_await codexRead;
    for (const format::CodexEntry& entry : codex) {
      if (entry.keepOutOfAi) continue;
      std::string nameLine = entry.name;
      // The line reads, for example, "Mara (also Captain) [c1]". The id lets a reply point at the
      // exact entry even when names are alike.
      if (!entry.aliases.empty()) nameLine += " (also " + detail::joined(entry.aliases, ", ") + ")";
      nameLine += " [" + entry.id + "]";
      entries.push_back({entry.kind, std::move(nameLine), trimmed(detail::plainText(entry.body))});
    }
  }
  // The reads above suspend, and the project may have been closed meanwhile. The walk below
  // dereferences the current project, so it has to be checked again.
  if (!session_.current()) throw data::NoProjectOpen();
  std::vector<BriefNode> nodes;
  // The lambda receives itself as an argument in order to recurse. Returning at a kept-out node
  // drops everything beneath it as well, which matches what keptOutOfAi says of its descendants.
  const auto walk = [&](const auto& self, const format::BinderNode& node, std::size_t depth) -> void {
    if (node.keepOutOfAi) return;
    nodes.push_back({depth, node.title + " [" + node.id + "]", trimmed(node.synopsis)});
    for (const format::BinderNode& child : node.children) self(self, child, depth + 1);
  };
  for (const format::BinderNode& child : session_.current()->structure.draft().children) walk(walk, child, 0);

  std::string brief = writeBrief(notes, entries, nodes, std::nullopt);
  // Each pass starts again from the full texts, so cuts do not pile up. A brief of 500,000 units
  // is rewritten with 1200 per text, and with 600 and then 300 only while it is still over the
  // limit. There is no step after 300, so a book with very many nodes can still give a longer
  // brief.
  for (std::size_t limit : {1200u, 600u, 300u}) {
    if (platform::toUtf16(brief).size() <= kBriefLimit) break;
    brief = writeBrief(notes, entries, nodes, limit);
  }
  if (brief.empty()) co_return std::nullopt;
  co_return brief;
}

// The messages built here hold only the system prompt and the instruction, so the size of the
// brief comes in as briefTokens and is added to their estimate.
CostEstimate AiService::estimateProject(const std::string& instruction, Scope scope, std::int64_t briefTokens) const {
  const ModelInfo current = model();
  const bool hasFuzzer = fuzzer().has_value();
  const std::string system = ToolLoop::systemPrompt(current.family(), hasFuzzer, rulesIfHumanising(), mode(), scope);
  const std::vector<ChatMessage> messages = {ChatMessage::of(ChatRole::system, system),
                                             ChatMessage::of(ChatRole::user, instruction)};
  const std::int64_t promptTokens = estimateMessagesTokens(messages, toolsFor(mode(), hasFuzzer, scope.includePlan));
  // The reply is priced at the configured length but at no more than 16000 tokens: a setting of
  // 32000 counts as 16000, one of 8000 as 8000.
  return withinCap(
      estimateCost(briefTokens + promptTokens, std::min<std::int64_t>(replyTokens(), 16000), current, 400, scope.kind));
}

Task<ProjectOutcome> AiService::runProjectRequest(std::string instruction, Scope scope, CancelToken cancel,
                                                  std::function<void(const LoopProgress&)> onProgress) {
  (void)instruction;
  const AiModePolicy policy = mode();
  auto guard = std::make_shared<CostGuard>(newGuard());
  const std::optional<Fuzzer> fuzz = fuzzer();
  Task<std::optional<std::string>> styleRead = styleText(session_.heldFolder());
  co_await styleRead;
  Task<std::optional<std::string>> briefRead = projectBrief(scope);
  co_await briefRead;
  // The loop refuses before anything is sent; its failure reaches the caller.
  Task<LoopResult> running = ToolLoop::run(cancel, client_, fuzz, guard, policy, std::move(onProgress));
  ProjectOutcome outcome;
  outcome.result = co_await running;
  co_return outcome;
}

// The answer depends on the client that serves the current model, so it can change when another
// model is chosen.
bool AiService::supportsProjectRequests() const { return client_->clientFor(model().id)->supportsTools(); }

// A returned text is the reason to show the user; nullopt means the requests are available.
std::optional<std::string> AiService::projectRequestsUnavailable() const {
  if (supportsProjectRequests()) return std::nullopt;
  return "Project-wide requests need an update to Tavro\u2019s AI service, which hasn\u2019t shipped yet. Requests "
         "about "
         "one paragraph work now.";
}

// Makes one call without tools and reads the description and a sample line from its JSON. A reply
// that holds no JSON object is used whole as the description, with the line left empty.
Task<VoiceDescription> AiService::voiceForCharacter(std::string name, std::string description,
                                                    std::optional<CancelToken> cancel) {
  // Comes first so that nothing is built or sent while AI is off.
  if (mode() == AiModePolicy::off) throw LlmException("AI is off.");
  const ModelInfo current = model();
  ChatRequest request;
  request.model = current.id;
  request.maxTokens = 400;
  request.messages = {
      ChatMessage::of(ChatRole::system, trimmed(aiCommand("voiceDescription").text()) +
                                            "\n\nReply with JSON only: {\"description\": \"...\", \"line\": \"...\"}."),
      ChatMessage::of(ChatRole::user, "Character: " + name + "\n\n" +
                                          (isBlank(description) ? "(no description yet)" : trimmed(description)))};
  const ChatRequest fitted = fitToCap(request);
  Task<ChatResponse> sending = client_->send(fitted, cancel);
  const ChatResponse response = co_await sending;
  // The cost comes from the usage the reply reports, not from an estimate, and is worked out
  // before the text is parsed.
  CostGuard guard = newGuard();
  guard.record(response.usage, current);
  VoiceDescription voice;
  voice.credits = credits(guard.spentUsd());
  // Models often wrap JSON in a sentence or a code fence, so only the part from the first opening
  // brace to the last closing one is parsed. If that part is missing or invalid, parsed stays null
  // and the fallback below applies.
  const std::size_t open = response.content.find('{');
  const std::size_t close = response.content.rfind('}');
  nlohmann::json parsed;
  if (open != std::string::npos && close != std::string::npos && close > open) {
    auto read = platform::tryReadJson(std::string_view(response.content).substr(open, close - open + 1));
    if (read) parsed = std::move(*read);
  }
  // A missing or null key gives an empty string. A value that is not a string is kept as its JSON
  // text, so the number 5 becomes "5".
  const auto textOfValue = [](const nlohmann::json& object, const char* key) -> std::string {
    if (!object.contains(key) || object[key].is_null()) return "";
    return plainReplyText(object[key].is_string() ? object[key].get<std::string>() : object[key].dump());
  };
  if (parsed.is_object()) {
    voice.description = textOfValue(parsed, "description");
    voice.line = trimmed(textOfValue(parsed, "line"));
  } else {
    voice.description = response.content;
  }
  voice.description = trimmed(voice.description);
  // Also reached when the JSON is valid but has no description, since a line alone is not enough.
  if (voice.description.empty()) throw LlmException("The AI sent back no voice description. Try again?");
  co_return voice;
}

}  // namespace tavro::ai
