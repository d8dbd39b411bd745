// Scene writing: one call that writes or continues a scene from its
// synopsis, turned into a change set for the author's review.
#include "ai_text.hpp"
#include "tavro/ai/ai_service.hpp"
#include "tavro/ai/proposal_mapper.hpp"

#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_ai/para_id.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <chrono>
#include <map>
#include <set>

namespace tavro::ai {

using detail::isBlank;
using detail::trimmed;
using platform::Task;

namespace {

// Lower case, white space and . , ; : ! ? as single spaces, trimmed.
std::string normalised(const std::string& text) {
  // Makes two phrasings comparable for fromSceneNotes. A separator only sets a flag, and the space
  // is written when the next ordinary character arrives, so runs collapse and none is left at
  // either end: "Tall,  grey-eyed!" becomes "tall grey-eyed".
  const std::string lower = detail::lowerTrimmed(text);
  std::string out;
  bool gap = false;
  for (char c : lower) {
    const bool separator =
        std::isspace(static_cast<unsigned char>(c)) || std::string_view(".,;:!?").find(c) != std::string_view::npos;
    if (separator) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

// A neighbour's synopsis in the outline: at most 200 characters.
std::string cutSynopsis(const std::string& text) {
  const std::u16string wide = platform::toUtf16(text);
  if (wide.size() <= 200) return text;
  std::size_t cut = 200;
  const std::size_t space = wide.rfind(u' ', 200);
  // Cuts at a word boundary unless that would lose half the text. With the last space at 187 the
  // cut falls there; with the only space at 40 it stays at 200.
  if (space != std::u16string::npos && space > 100) cut = space;
  cut = platform::clampOffset(wide, cut);
  return detail::trimmedEnd(platform::toUtf8(wide.substr(0, cut))) + "\u2026";
}

// Relies on the declaration order of ContextKind, so reordering that enum moves the outline's
// place in the prompt.
bool kindAfterCodex(ContextKind kind) { return kind > ContextKind::codex; }

}  // namespace

// Always gives something printable: the id stands in when no project is open, the node is unknown
// or its title is empty.
std::string AiService::titleOf(const std::string& docId) const {
  if (isNoteUuid(docId)) return "a note";
  if (!session_.current()) return docId;
  const format::BinderNode* node = session_.current()->structure.find(docId);
  return node && !node->title.empty() ? node->title : docId;
}

// Lists the draft as an indented tree in which the scene being written has an arrow and its full
// synopsis, while the others are shortened. This shows the model what comes before and after
// without spending much of the prompt on it.
std::optional<std::string> AiService::sceneOutline(const std::string& docId) const {
  if (!session_.current()) return std::nullopt;
  const format::Structure& structure = session_.current()->structure;
  std::string text;
  const auto walk = [&](const auto& self, const format::BinderNode& node, std::size_t depth) -> void {
    // Leaves out the whole branch below a kept-out node, not just its own line.
    if (node.keepOutOfAi) return;
    const bool self_ = node.id == docId;
    text += std::string(depth * 2, ' ') + (self_ ? "\u2192 " : "- ") + node.title;
    if (!isBlank(node.synopsis)) text += ": " + (self_ ? trimmed(node.synopsis) : cutSynopsis(trimmed(node.synopsis)));
    text += "\n";
    for (const format::BinderNode& child : node.children) self(self, child, depth + 1);
  };
  for (const format::BinderNode& child : structure.draft().children) walk(walk, child, 0);
  text = detail::trimmedEnd(text);
  if (text.empty()) return std::nullopt;
  return text;
}

// Turns the model's notes on characters and places into codex proposals. Names that match no entry
// or alias become new entries; for known ones, only details their description lacks are added. New
// entries come first in the result, then the updates.
Task<std::vector<CodexEntryProposal>> AiService::fromSceneNotes(std::vector<SceneNote> notes, std::string docId) {
  std::vector<CodexEntryProposal> creates;
  std::vector<CodexEntryProposal> updates;
  if (notes.empty()) co_return creates;
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  Task<std::vector<format::CodexEntry>> codexRead = folder->readCodex();
  const std::vector<format::CodexEntry> codex = co_await codexRead;
  const std::string title = titleOf(docId);
  std::set<std::string> newNames;
  std::vector<std::string> detailed;  // entry ids in the order they got details
  std::map<std::string, std::vector<std::string>> details;
  for (const SceneNote& note : notes) {
    const std::string name = detail::lowerTrimmed(note.name);
    const format::CodexEntry* entry = nullptr;
    for (const format::CodexEntry& candidate : codex) {
      bool named = detail::lowerTrimmed(candidate.name) == name;
      for (const std::string& alias : candidate.aliases) named = named || detail::lowerTrimmed(alias) == name;
      if (named) {
        entry = &candidate;
        // The first entry that matches wins, so an alias shared by two entries goes to the earlier
        // one.
        break;
      }
    }
    if (!entry) {
      // Several notes on the same unknown name give one new entry, made from the first of them.
      if (!newNames.insert(name).second) continue;
      CodexEntryProposal create;
      create.reason = "Brought into \u201c" + title + "\u201d by the scene writer.";
      create.kind = note.kind;
      create.name = trimmed(note.name);
      create.text = note.text;
      creates.push_back(std::move(create));
      continue;
    }
    if (entry->keepOutOfAi) continue;
    const std::string wanted = normalised(note.text);
    // Skips a detail the description already states apart from case and punctuation. A note "tall
    // and left-handed" adds nothing to "Mara is tall, and left-handed."
    if (wanted.empty() || normalised(detail::plainText(entry->body)).find(wanted) != std::string::npos) continue;
    // Remembers the order in which entries first got a detail, since the map alone would sort them
    // by id.
    if (!details.contains(entry->id)) detailed.push_back(entry->id);
    details[entry->id].push_back(note.text);
  }
  for (const std::string& id : detailed) {
    // The search cannot fail, because every id in detailed was taken from this same codex.
    const auto entry =
        std::find_if(codex.begin(), codex.end(), [&](const format::CodexEntry& e) { return e.id == id; });
    std::vector<std::string> lines;
    const std::string description = detail::trimmedEnd(detail::plainText(entry->body));
    if (!description.empty()) lines.push_back(description);
    for (const std::string& line : details[id]) lines.push_back(line);
    CodexEntryProposal update;
    update.reason = "What \u201c" + title + "\u201d shows about " + entry->name + ", so later scenes keep to it.";
    update.op = CodexOp::update;
    update.uuid = id;
    // The update carries the whole new description, old text first, as it replaces the body rather
    // than adding to it. Two notes on one entry therefore end up in a single update.
    update.text = detail::joined(lines, "\n");
    updates.push_back(std::move(update));
  }
  creates.insert(creates.end(), updates.begin(), updates.end());
  co_return creates;
}

std::optional<editor::ChangesetItem> AiService::draftedStatus(const std::string& docId,
                                                              const std::vector<editor::ChangesetItem>& items) const {
  if (!session_.current()) return std::nullopt;
  const data::OpenProject& project = *session_.current();
  const format::BinderNode* node = project.structure.find(docId);
  if (!node || node->status != "todo") return std::nullopt;
  const auto hasStatus = [&](const char* id) {
    return std::any_of(project.meta.statuses.begin(), project.meta.statuses.end(),
                       [&](const format::StatusDef& status) { return status.id == id; });
  };
  if (!hasStatus("todo") || !hasStatus("draft")) return std::nullopt;
  const bool writesScene = std::any_of(items.begin(), items.end(), [&](const editor::ChangesetItem& item) {
    if (const auto* insert = item.as<editor::InsertParagraphsItem>()) return insert->docId == docId;
    if (const auto* edit = item.as<editor::TextEditItem>()) return edit->docId == docId;
    return false;
  });
  if (!writesScene) return std::nullopt;
  return editor::ChangesetItem{.id = "drafted",
                               .location = editor::ChangeLocation::manuscript,
                               .title = node->title.empty() ? "This scene" : node->title,
                               .reason = "",
                               .ai = false,
                               .detail = editor::LabelStatusItem{.docIds = {docId}, .status = "draft"}};
}

// The id is the wall clock time in microseconds, so it is unique only as long as two change sets
// are not made in the same microsecond.
std::string AiService::newChangesetId() const {
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(clock_.wallNow().time_since_epoch()).count();
  return "ai-" + std::to_string(micros);
}

// Runs the scene request from start to finish: refuse kept-out documents, gather context, send
// once, split the reply into prose and notes, and map both to a change set. A cost cap or a
// cancellation returns early with an outcome that has no change set filled in; other failures of
// the call reach the caller as exceptions.
Task<ProjectOutcome> AiService::runSceneWrite(std::string instruction, std::string docId,
                                              std::optional<CancelToken> cancel,
                                              std::optional<long long> creditsEstimated, bool includePlan) {
  // Awaited before the scene is read, so a kept-out document is turned away before its text is
  // gathered or sent.
  Task<void> refusal = refuseKeptOut(docId);
  co_await refusal;
  Task<format::DocumentText> reading = textOf(docId);
  const format::DocumentText scene = co_await reading;
  const std::vector<std::string> texts = aiParagraphs(scene);
  std::optional<std::size_t> anchor;
  // Looks for the last paragraph with text, as the new ones go after it and not after trailing
  // blank lines. The test lowers i before the body uses it, so the unsigned counter stops cleanly
  // at zero. In a blank scene the anchor stays empty.
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (!isBlank(texts[i])) {
      anchor = i;
      break;
    }
  }
  Task<std::vector<ContextBlock>> gathering =
      paragraphContext(docId, anchor ? scene.paragraphs()[*anchor].id() : std::string(), 60);
  std::vector<ContextBlock> blocks = co_await gathering;
  if (!includePlan) {
    // When the draft has no synopsis, the premise was taken from the mind map. It is then plan
    // material too and must go with the rest when the plan is excluded.
    const bool premiseFromMap = !session_.current() || isBlank(session_.current()->structure.draft().synopsis);
    std::erase_if(blocks, [&](const ContextBlock& block) {
      return block.kind == ContextKind::planNotes || block.kind == ContextKind::mindMap ||
             block.kind == ContextKind::codex || (premiseFromMap && block.kind == ContextKind::premise);
    });
  }
  if (std::optional<std::string> outline = sceneOutline(docId)) {
    const auto at =
        std::find_if(blocks.begin(), blocks.end(), [](const ContextBlock& b) { return kindAfterCodex(b.kind); });
    // Goes in before the first block ranked after the codex, or at the end if there is none, which
    // assumes the blocks arrive in the order of their kinds.
    blocks.insert(at, ContextBlock{ContextKind::outline, "Outline", *outline});
  }
  const ModelInfo current = model();
  const ChatRequest request = ParagraphRequest::build(blocks, current.family(), rulesIfHumanising(), instruction,
                                                      replyTokens(), mode(), current.id, true);
  ProjectOutcome outcome;
  ChatRequest fitted;
  try {
    fitted = fitToCap(request);
  } catch (const LlmException& error) {
    // Nothing has been sent at this point, so the trace holds the request as it was built and no
    // credits are recorded.
    outcome.result.stop = LoopStop::costCap;
    outcome.result.trace = request.messages;
    outcome.result.error = error;
    co_return outcome;
  }
  std::optional<ChatResponse> response;
  try {
    Task<ChatResponse> sending = client_->send(fitted, cancel);
    response = co_await sending;
  } catch (const LlmCancelledException&) {
    outcome.result.stop = LoopStop::cancelled;
    outcome.result.trace = fitted.messages;
    co_return outcome;
  }
  CostGuard guard = newGuard();
  guard.record(response->usage, current);
  const bool cutOff = response->stopReason == StopReason::maxTokens;

  auto [prose, notes] = ParagraphRequest::splitSceneNotes(response->content);
  const std::vector<std::string> written = splitParagraphs({ParagraphRequest::cleanReply(prose)});
  std::set<std::string> existing;
  // Models tend to repeat the scene before continuing it. Paragraphs equal to one already there
  // are dropped, so accepting the change set does not double them.
  for (const std::string& text : texts) existing.insert(trimmed(text));
  std::vector<std::string> kept;
  for (const std::string& paragraph : written) {
    if (!existing.contains(paragraph)) kept.push_back(paragraph);
  }
  std::vector<Proposal> proposals;
  // Without new prose the notes are dropped as well, because they describe a scene that was not
  // written.
  if (!kept.empty()) {
    proposals.push_back(InsertParagraphsProposal{
        .reason = "A first draft of the scene, from your Plan and what is already written.",
        .uuid = docId,
        .afterParaId = anchor ? std::optional<std::string>(formatParaId(*anchor, texts[*anchor])) : std::nullopt,
        .paragraphs = kept});
    Task<std::vector<CodexEntryProposal>> noting = fromSceneNotes(notes, docId);
    for (CodexEntryProposal& note : co_await noting) proposals.push_back(std::move(note));
  }
  const std::string budget = std::to_string(fitted.maxTokens);
  std::optional<std::string> error;
  // The order of the cases matters. A reply that was cut off but has usable paragraphs keeps them
  // and only warns; one cut off with nothing usable blames the budget; after that, a reply with
  // content can only have repeated the scene, and an empty one is reported as such.
  if (cutOff && !kept.empty()) {
    error =
        "the reply was cut off at its length limit (" + budget + " tokens); raise Longest reply in Settings \u25b8 AI";
  } else if (cutOff) {
    error = "The model used its whole reply budget (" + budget +
            " tokens) before writing anything. Raise Longest reply in Settings \u25b8 AI, or lower Thinking.";
  } else if (kept.empty() && !isBlank(response->content)) {
    error = "The model only repeated what is already in the scene. Try again, or say what should happen.";
  } else if (kept.empty()) {
    error = "The model sent back no text. Try again, or lower Thinking.";
  }

  LoopResult& result = outcome.result;
  // Copied here because the list is moved into the mapper further down.
  result.proposals = proposals;
  result.stop = error ? LoopStop::error : LoopStop::finished;
  result.spent = guard.spentUsd();
  result.trace = fitted.messages;
  result.trace.push_back(response->asMessage());
  result.turns = 1;
  if (!kept.empty()) result.summary = "Wrote " + std::to_string(kept.size()) + " paragraphs.";
  if (error) result.error = LlmException(*error);
  outcome.credits = credits(guard.spentUsd());

  // The mapper must run before draftedStatus, which needs to see which items survived.
  ProposalMapper mapper(session_);
  Task<MappedProposals> mapping = mapper.map(std::move(proposals), mode());
  MappedProposals mapped = co_await mapping;
  if (std::optional<editor::ChangesetItem> drafted = draftedStatus(docId, mapped.items)) {
    mapped.items.push_back(std::move(*drafted));
  }
  // A cut-off reply with kept paragraphs is marked as cut off and not as incomplete, although its
  // stop value is an error. With three paragraphs kept from such a reply, cutOff is true and
  // incomplete is false; with none kept it is the other way round.
  const bool keptCutOff = cutOff && !kept.empty();
  const bool ended = result.stop == LoopStop::finished || result.stop == LoopStop::modelEnded;
  outcome.changeset = editor::Changeset{.id = newChangesetId(),
                                        .source = editor::ChangesetSource::ai,
                                        .request = instruction,
                                        .scope = "this scene",
                                        .items = std::move(mapped.items),
                                        .incomplete = !ended && !keptCutOff,
                                        .cutOff = keptCutOff,
                                        .creditsEstimated = recordedCredits(creditsEstimated),
                                        .creditsUsed = recordedCredits(outcome.credits)};
  outcome.skipped = std::move(mapped.skipped);
  co_return outcome;
}

}  // namespace tavro::ai
