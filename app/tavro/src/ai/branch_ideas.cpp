/*
 * Asks the model for new ideas under one mind map branch and turns the reply into a changeset for
 * review; nothing is written to the map here. runBranchIdeas reads the branch, builds the context
 * from premise and outline, sends a single request and records its cost. branchIdeasOf then cleans
 * the reply line by line, dropping blanks and repeats. Problems found before the request are
 * thrown, while a reply without usable ideas comes back as an outcome with an error, so that its
 * credits are still counted.
 */
#include "ai_text.hpp"
#include "tavro/ai/ai_service.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/mind_map.hpp>

#include <set>

// New ideas under a branch of the mind map, asked for in one request whose
// reply is a list of lines: each line becomes a proposed idea.
namespace tavro::ai {

using detail::isBlank;
using detail::trimmed;
using platform::Task;

namespace {

constexpr std::size_t kMostIdeas = 8;

constexpr const char* kBranchIdeasPrompt =
    "You help an author plan their book on a mind map. Reply with three to six new ideas to go under the branch "
    "the author names: each a short phrase on a line of its own, with no numbering, no bullets and nothing else. "
    "Do not repeat an idea that is already on the map.";

// "1. ", "2) ", "- ", "* " or "• " before an idea.
std::string withoutMarker(std::string line) {
  // Digits count as a marker only with "." or ")" right after them: "2) Storm" gives "Storm", but
  // "1984 riots" stays whole. One marker is removed at most.
  std::size_t at = 0;
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
  if (at > 0 && at < line.size() && (line[at] == '.' || line[at] == ')')) return trimmed(line.substr(at + 1));
  for (const std::string marker : {"- ", "* ", "\u2022 "}) {
    if (line.starts_with(marker)) return trimmed(line.substr(marker.size()));
  }
  return line;
}

// Used only to make keys for comparing; the ideas themselves keep their case. It works byte by
// byte, so in the C locale only the letters A to Z are folded.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Returns at most eight ideas in reply order. With "Harbour" existing, the lines "1. Storm", "-
// storm", an empty one, "Harbour" and "\"The feud\"" give "Storm" and "The feud": the second is a
// repeat whatever its case, and the fourth is already there.
std::vector<std::string> branchIdeasOf(const std::string& reply, const std::vector<std::string>& existing) {
  std::set<std::string> seen;
  for (const std::string& text : existing) seen.insert(lowered(trimmed(text)));
  std::vector<std::string> ideas;
  std::size_t start = 0;
  while (start <= reply.size() && ideas.size() < kMostIdeas) {
    // On the last line find returns npos, which min turns into the reply's size; start then moves
    // one past it and ends the loop.
    const std::size_t end = std::min(reply.find('\n', start), reply.size());
    std::string idea = withoutMarker(trimmed(reply.substr(start, end - start)));
    // The size check leaves a lone quote mark alone, which would otherwise count as both the
    // opening and the closing one.
    if (idea.size() >= 2 && idea.front() == '"' && idea.back() == '"') idea = trimmed(idea.substr(1, idea.size() - 2));
    // insert reports whether the key was new, so this one call both tests for a repeat and
    // remembers the idea for later lines.
    if (!isBlank(idea) && seen.insert(lowered(idea)).second) ideas.push_back(std::move(idea));
    start = end + 1;
  }
  return ideas;
}

Task<ProjectOutcome> AiService::runBranchIdeas(std::string instruction, std::string ideaId,
                                               std::optional<CancelToken> cancel,
                                               std::optional<long long> creditsEstimated) {
  if (mode() == AiModePolicy::off) throw LlmException("AI is off.");
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::optional<format::MindMapNode>> mapRead = folder->readMindMap();
  const std::optional<format::MindMapNode> map = co_await mapRead;
  // Points into the local map, which must therefore outlive each use of branch below.
  const format::MindMapNode* branch = map ? map->find(ideaId) : nullptr;
  if (!branch) throw LlmException("That idea is no longer on the mind map.");
  // Only the branch and its direct children are compared in code. Repeats of ideas elsewhere on
  // the map are left to the prompt, which shows the model the outline.
  std::vector<std::string> existing{branch->text};
  for (const format::MindMapNode& child : branch->children) existing.push_back(child.text);

  AppContextSource source(
      session_, [this](std::string id) { return textOf(std::move(id)); }, rules_, settings_().aiHumanising);
  Task<std::optional<std::string>> premiseRead = source.premise();
  const std::optional<std::string> premise = co_await premiseRead;
  Task<std::optional<std::string>> outlineRead = source.mindMap();
  const std::optional<std::string> outline = co_await outlineRead;
  std::string context;
  if (premise) context += "The book: " + *premise + "\n\n";
  if (outline) context += "The mind map:\n" + *outline + "\n\n";

  // Taken once, so the request and its price refer to the same model even if the author picks
  // another while the reply is on its way.
  const ModelInfo current = model();
  ChatRequest request;
  request.model = current.id;
  // A short list needs little room: a setting of 8000 is lowered to 2000, while 1500 stays.
  request.maxTokens = std::min<std::int64_t>(replyTokens(), 2000);
  request.messages = {ChatMessage::of(ChatRole::system, kBranchIdeasPrompt),
                      ChatMessage::of(ChatRole::user, context + trimmed(instruction))};
  const ChatRequest fitted = fitToCap(request);
  Task<ChatResponse> sending = client_->send(fitted, cancel);
  const ChatResponse response = co_await sending;
  // The cost is recorded before the reply is examined, so the outcome carries it in the failing
  // case as well.
  CostGuard guard = newGuard();
  guard.record(response.usage, current);

  ProjectOutcome outcome;
  outcome.credits = credits(guard.spentUsd());
  LoopResult& result = outcome.result;
  result.spent = guard.spentUsd();
  result.turns = 1;
  result.trace = fitted.messages;
  result.trace.push_back(response.asMessage());
  std::vector<std::string> ideas = branchIdeasOf(response.content, existing);
  // A reply cut at its limit may end inside its last idea.
  if (response.stopReason == StopReason::maxTokens && ideas.size() > 1) ideas.pop_back();
  if (ideas.empty()) {
    result.stop = LoopStop::error;
    result.error = LlmException(response.stopReason == StopReason::maxTokens
                                    ? "The model used its whole reply budget (" + std::to_string(fitted.maxTokens) +
                                          " tokens) before writing anything. Raise Longest reply in Settings \u25b8 "
                                          "AI, or lower Thinking."
                                    : "The AI sent back no new ideas for \u201c" + trimmed(branch->text) + "\u201d.");
    co_return outcome;
  }
  result.stop = LoopStop::finished;
  result.summary = "Proposed " + std::to_string(ideas.size()) + " ideas.";
  std::vector<editor::ChangesetItem> items;
  for (std::size_t i = 0; i < ideas.size(); ++i) {
    // Each idea is its own item, so they can be judged separately. The item ids "idea1", "idea2"
    // and so on count within this changeset, while the new map node gets a generated id, and
    // parentId ties it to the branch.
    items.push_back(editor::ChangesetItem{
        .id = "idea" + std::to_string(i + 1),
        .location = editor::ChangeLocation::mindMap,
        .title = trimmed(branch->text),
        .reason = "An idea for \u201c" + trimmed(branch->text) + "\u201d.",
        .ai = true,
        .detail = editor::MindMapEditItem{
            .op = editor::MindMapOp::add, .parentId = ideaId, .ideaId = format::newId(8), .text = ideas[i]}});
  }
  outcome.changeset = editor::Changeset{.id = newChangesetId(),
                                        .source = editor::ChangesetSource::ai,
                                        .request = instruction,
                                        .scope = "the mind map",
                                        .items = std::move(items),
                                        .incomplete = false,
                                        .cutOff = response.stopReason == StopReason::maxTokens,
                                        .creditsEstimated = recordedCredits(creditsEstimated),
                                        .creditsUsed = recordedCredits(outcome.credits)};
  co_return outcome;
}

}  // namespace tavro::ai
