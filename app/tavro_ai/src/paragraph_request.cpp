/*
 * Builds the chat request for one paragraph or one scene and turns the model's reply back into
 * usable text. On the way out, context blocks are divided between a system message (instructions,
 * rules, style) and a user message (story material, then the request). On the way back, parseReply
 * cleans the text, checks it against the editing mode and lints it. For scenes, splitSceneNotes
 * separates the prose from the JSON notes that the system message asked for.
 */
#include "tavro_ai/paragraph_request.hpp"

#include "blanks.hpp"
#include "llm/json_read.hpp"
#include "regex_cache.hpp"
#include "tavro_ai/llm/llm_exception.hpp"
#include "tavro_ai/prompts.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::ai {
namespace {

// The trimmed, non-empty texts of the blocks of one kind, joined by blank lines.
std::optional<std::string> section(const std::vector<ContextBlock>& blocks, ContextKind kind) {
  std::string joined;
  bool any = false;
  for (const auto& block : blocks) {
    if (block.kind != kind) continue;
    const std::string text = trimBlanks(block.text);
    if (text.empty()) continue;
    if (any) joined += "\n\n";
    joined += text;
    any = true;
  }
  if (!any) return std::nullopt;
  return joined;
}

// Joins the instructions in a fixed order: task, scene notes, editing limits, placeholders,
// humanising rules, style. Parts that do not apply are left out, and the headings and blank lines
// are added here.
std::string systemText(const std::vector<ContextBlock>& blocks, ModelFamily family, const Humaniser* humaniser,
                       AiModePolicy mode, bool writeScene) {
  std::string text;
  const auto line = [&](const std::string& content) { text += content + "\n"; };
  line(trimBlanks(writeScene ? Prompts::sceneWriter().text() : Prompts::paragraph().text()));
  if (writeScene) line(kSceneNotesInstruction);
  if (mode == AiModePolicy::editing) line(trimBlanks(Prompts::paragraphEditing().text()));
  line(trimBlanks(Prompts::placeholders().text()));
  std::optional<std::string> rules = section(blocks, ContextKind::humanising);
  // Humanising blocks in the context win; the humaniser's own block for the model family is used
  // only when there are none. With neither, the prompt carries no such rules.
  if (!rules && humaniser) rules = humaniser->systemBlock(family);
  if (rules) text += "\n" + *rules + "\n";
  if (auto style = section(blocks, ContextKind::styleReference)) text += "\nStyle (follow it):\n" + *style + "\n";
  return trimBlanksEnd(text);
}

std::string userText(const std::vector<ContextBlock>& blocks, const std::string& request, bool writeScene) {
  std::string text;
  const auto part = [&](const std::string& heading, const std::string& content) {
    text += heading + ":\n" + content + "\n\n";
  };
  // Gives each block its own heading from its title, unlike section, which merges all blocks of a
  // kind under one. A block with blank text still gets its heading here.
  const auto titled = [&](ContextKind kind, const std::string& prefix) {
    for (const auto& block : blocks) {
      if (block.kind == kind) part(prefix + block.title, trimBlanks(block.text));
    }
  };
  if (auto premise = section(blocks, ContextKind::premise)) part("Premise", *premise);
  if (auto synopses = section(blocks, ContextKind::synopses)) part("Synopses", *synopses);
  titled(ContextKind::planNotes, "Plan note: ");
  if (auto mindMap = section(blocks, ContextKind::mindMap)) part("Mind map", *mindMap);
  if (auto outline = section(blocks, ContextKind::outline))
    part("Outline of the book (\u2192 marks this scene)", *outline);
  titled(ContextKind::codex, "Character or place: ");
  const auto recent = section(blocks, ContextKind::recentParagraphs);
  const auto target = section(blocks, ContextKind::target);
  // A scene is continued from its end, so the recent paragraphs and the target are run together as
  // one text. For a single paragraph they stay apart, since only the target is to be replaced.
  if (writeScene) {
    std::string soFar;
    if (recent) soFar = *recent;
    if (target) soFar += (soFar.empty() ? "" : "\n\n") + *target;
    part("The scene so far", soFar.empty() ? "(empty)" : soFar);
  } else {
    if (recent) part("Recent paragraphs", *recent);
    part("Target paragraph", target.value_or(""));
  }
  text += "Request: " + trimBlanks(request);
  return text;
}

// The body of a reply wrapped whole in a code fence, trimmed.
std::optional<std::u16string> fencedBody(const std::u16string& text) {
  static const platform::Regex& fence = detail::fixedRegex(detail::patterns::kFencedReply);
  auto match = fence.firstMatch(text);
  if (!match || !match->groups[0]) return std::nullopt;
  // The span counts UTF-16 units, so the body is cut from the UTF-16 text. The trip through UTF-8
  // is only for trimBlanks.
  const platform::TextSpan body = *match->groups[0];
  return platform::toUtf16(trimBlanks(platform::toUtf8(text.substr(body.start, body.length()))));
}

std::u16string trimmed16(const std::u16string& text) { return platform::toUtf16(trimBlanks(platform::toUtf8(text))); }

bool hasEnds(const std::u16string& text, char16_t open, char16_t close) {
  return text.size() >= 2 && text.front() == open && text.back() == close;
}

// Removes one pair of quotes that the model put around its whole reply. At most one pair is taken
// off, and the text inside is trimmed.
std::u16string withoutOuterQuotes(const std::u16string& text, const std::u16string& target) {
  static constexpr std::pair<char16_t, char16_t> kPairs[] = {
      {u'"', u'"'}, {u'\u201c', u'\u201d'}, {u'\'', u'\''}, {u'\u2018', u'\u2019'}};
  for (auto [open, close] : kPairs) {
    if (!hasEnds(text, open, close)) continue;
    // If the target paragraph is itself enclosed in this pair, the quotes belong to the prose and
    // stay.
    if (hasEnds(target, open, close)) continue;  // the paragraph's own quotes
    const std::u16string inner = text.substr(1, text.size() - 2);
    // A further quote inside means that the outer two need not be partners: “Go,” she said. “Now.”
    // starts and ends with quotes, but stripping them would break both speeches.
    if (inner.find(open) != std::u16string::npos || inner.find(close) != std::u16string::npos) return text;
    return trimmed16(inner);
  }
  return text;
}

}  // namespace

// Both mode checks come before any prompt is put together. Off refuses everything; editing refuses
// requests that ask for new prose, with an exception of its own type so that callers can tell the
// two apart.
ChatRequest ParagraphRequest::build(const std::vector<ContextBlock>& blocks, ModelFamily family,
                                    const Humaniser* humaniser, const std::string& request, std::int64_t maxTokens,
                                    AiModePolicy mode, const std::string& model, bool writeScene) {
  if (mode == AiModePolicy::off) throw LlmException("AI is off.");
  if (mode == AiModePolicy::editing && isGenerativeRequest(request)) throw NeedsFullAiException();
  ChatRequest chat;
  chat.model = model;
  chat.maxTokens = maxTokens;
  chat.messages = {ChatMessage::of(ChatRole::system, systemText(blocks, family, humaniser, mode, writeScene)),
                   ChatMessage::of(ChatRole::user, userText(blocks, request, writeScene))};
  return chat;
}

ParagraphReply ParagraphRequest::parseReply(const std::string& reply, const Humaniser* humaniser, AiModePolicy mode,
                                            const std::optional<std::string>& target) {
  ParagraphReply result;
  result.text = cleanReply(reply, target);
  // Without a target there is nothing to compare, so the editing check is skipped. A refused reply
  // keeps its text in the result beside the refusal, so callers must look at refusal before using
  // text.
  if (mode == AiModePolicy::editing && target &&
      !isMechanicalEdit(platform::toUtf16(*target), platform::toUtf16(result.text))) {
    result.refusal = kEditingRefusal;
  }
  if (humaniser) result.issues = humaniser->lint(platform::toUtf16(result.text));
  return result;
}

// The order of steps matters: outer fence, preamble, a fence that followed the preamble, blank
// lines, quotes. For a preamble followed by a fenced body, the first fence test is meant for the
// whole reply, and the second sees the text once the preamble is gone.
std::string ParagraphRequest::cleanReply(const std::string& reply, const std::optional<std::string>& target) {
  static const platform::Regex& preamble = detail::fixedRegex(detail::patterns::kReplyPreamble);
  std::u16string text = platform::toUtf16(trimBlanks(reply));
  auto body = fencedBody(text);
  if (body) text = *body;
  // Only a match at position 0 is cut off; the same words later in the reply are prose.
  if (auto match = preamble.firstMatch(text); match && match->span.start == 0) {
    text = trimmed16(text.substr(match->span.end));
  }
  // Runs only if no fence was removed before, so at most one layer of fencing is taken off.
  if (!body) {
    if (auto later = fencedBody(text)) text = *later;
  }
  text = platform::toUtf16(collapseBlankLines(platform::toUtf8(text)));
  return platform::toUtf8(withoutOuterQuotes(text, platform::toUtf16(trimBlanks(target.value_or("")))));
}

std::string collapseBlankLines(const std::string& text) {
  static const platform::Regex& blankLines = detail::fixedRegex(detail::patterns::kBlankLines);
  return platform::toUtf8(blankLines.replaceAll(platform::toUtf16(text), u"\n"));
}

// Each non-blank line becomes one paragraph, trimmed, in input order: "a\n\n b" gives "a" and "b".
std::vector<std::string> splitParagraphs(const std::vector<std::string>& texts) {
  std::vector<std::string> paragraphs;
  for (const auto& text : texts) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = trimBlanks(std::string_view(text).substr(start, end - start));
      if (!line.empty()) paragraphs.push_back(std::move(line));
      // Moves past the newline. For the last line this goes beyond text.size(), which ends the
      // loop.
      start = end + 1;
    }
  }
  return paragraphs;
}

// The prose is everything before the first marker and is returned untrimmed. If the notes are
// missing or cannot be read as an array, the prose is still returned, with no notes.
std::pair<std::string, std::vector<SceneNote>> ParagraphRequest::splitSceneNotes(const std::string& reply) {
  const std::size_t marker = reply.find(kSceneNotesMarker);
  if (marker == std::string::npos) return {reply, {}};
  std::string prose = reply.substr(0, marker);
  const std::string rest = reply.substr(marker + std::string_view(kSceneNotesMarker).size());
  // Taking the first "[" and the last "]" drops anything the model wrote around the array, such as
  // a code fence.
  const std::size_t open = rest.find('['), close = rest.rfind(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return {prose, {}};
  auto parsed = detail::parseJson(std::string_view(rest).substr(open, close - open + 1));
  if (!parsed || !parsed->is_array()) return {prose, {}};

  // Escapes in the JSON could still carry controls: cleaned as the prose is.
  const auto textOrEmpty = [](const Json& value) {
    return value.is_null() ? std::string() : plainReplyText(detail::textOf(value));
  };
  std::vector<SceneNote> notes;
  for (const Json& element : *parsed) {
    // A bad element is skipped by itself, as is one with a blank name or text, so the other notes
    // survive.
    if (!element.is_object()) continue;
    std::string name = trimBlanks(textOrEmpty(detail::member(element, "name")));
    if (name.empty()) continue;
    // Only the JSON value true marks a new entry; the string "true" does not.
    const bool isNew = detail::member(element, "new") == Json(true);
    // New entries prefer description and known ones prefer details. The two lines that follow fall
    // back to the other key when the preferred one is null, so a note under the wrong key is kept.
    const Json* source = &detail::member(element, isNew ? "description" : "details");
    if (source->is_null()) source = &detail::member(element, "description");
    if (source->is_null()) source = &detail::member(element, "details");
    std::string text = trimBlanks(textOrEmpty(*source));
    if (text.empty()) continue;
    const Json& kindJson = detail::member(element, "kind");
    const std::string kind = kindJson.is_null() ? "character" : trimBlanks(detail::textOf(kindJson));
    // Case is ignored, so "Place" is a place. Every other kind, including none, becomes
    // "character", which limits the stored kind to two values.
    const bool place = platform::toUtf8(platform::toLowerCase(platform::toUtf16(kind))) == "place";
    notes.push_back({std::move(name), place ? "place" : "character", std::move(text)});
  }
  return {prose, notes};
}

}  // namespace tavro::ai
