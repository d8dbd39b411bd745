#include "regex_cache.hpp"
#include "tavro_ai/ai_mode.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::ai {
namespace {

constexpr platform::RegexOptions kIgnoringCase{.caseInsensitive = true};

const platform::Regex& notesRequest() {
  return detail::fixedRegex(
      u"\\b(?:write|draft)\\s+(?:a\\s+|the\\s+)?(?:synops[ie]s|summar\\w+|notes?|keywords?)\\b", kIgnoringCase);
}

const platform::Regex& generativeRequest() {
  return detail::fixedRegex(
      u"\\b(flesh(?:es|ed|ing)?\\s+(?:\\w+\\s+)?out|re-?writ\\w*|re-?phras\\w*|rework\\w*|expand\\w*|elaborat\\w*|"
      u"extend\\w*|continu(?:e|ing)|carry\\s+on|draft\\s+(?:a|an|the|some|me|more)|revis(?:e|ing)|punch\\s+up|"
      u"make\\s+(?:it|this|that|the\\s+\\w+)\\s+(?:more|less|better|sound|read)|"
      u"add\\s+(?:a|an|some|more)\\s+(?:\\w+\\s+)?(?:scene|paragraph|dialogue|description|line|lines|beat|sentence|"
      u"detail|details)|(?:write|compose|generate)\\s+(?:a|an|the|some|more|another|me)?\\s*(?:new\\s+)?(?:\\w+\\s+)?"
      u"(?:scene|chapter|paragraph|dialogue|ending|opening|story|prose|passage|description|line|lines|sentence|poem|"
      u"draft|version))\\b",
      kIgnoringCase);
}

const platform::Regex& fuzzRequest() { return detail::fixedRegex(u"\\bfuzz(?:ing|ed|es)?\\b", kIgnoringCase); }

const platform::Regex& projectWideRequest() {
  return detail::fixedRegex(
      u"\\b(split|merge|move|reorder|re-?order|mark\\s+(?:chapters?|scenes?|all|every|them|these|those)|label|status|"
      u"keywords?|tag\\s+(?:each|every|all)|(?:find|list|show)\\s+(?:every|all|each|the\\s+scenes?|scenes?|chapters?|"
      u"where)|search|consisten\\w*|check\\s+that|every\\s+(?:chapter|scene|document)|each\\s+(?:chapter|scene|"
      u"document)|all\\s+(?:the\\s+)?(?:chapters|scenes|documents)|chapters?\\s+\\d+\\s+(?:to|-|through)\\s+\\d+|"
      u"throughout|whole\\s+book|the\\s+book|across|mind[- ]?map|codex|re-?gender\\w*|(?:change|rename)\\s+(?:the\\s+)?"
      u"\\w+\\s+(?:character\\s+)?to\\b|character\\s+to\\b|synops[ie]s\\s+for|(?:create|add|insert|make|start|set\\s+up|"
      u"outline|plan)\\s+(?:\\w+\\s+){0,3}?(?:new\\s+)?(?:chapters?|scenes?|parts?|acts?|sections?|folders?)|"
      u"(?:delete|remove)\\s+(?:the\\s+|this\\s+|that\\s+)?(?:\\w+\\s+)?(?:chapters?|scenes?)|restructur\\w*|"
      u"re-?organi[sz]\\w*|outline)\\b",
      kIgnoringCase);
}

}  // namespace

bool isGenerativeRequest(std::string_view request) {
  const std::u16string rest = notesRequest().replaceAll(platform::toUtf16(request), u"");
  return generativeRequest().hasMatch(rest);
}

bool isFuzzRequest(std::string_view request) { return detail::matchesUtf8(fuzzRequest(), request); }

RequestKind classifyRequest(std::string_view request, AiModePolicy mode) {
  static const platform::Regex& leadingEdit = detail::fixedRegex(u"^edit\\s+", kIgnoringCase);
  static const platform::Regex& blanksAround = detail::fixedRegex(u"^\\s+|\\s+$");
  const std::u16string trimmed = blanksAround.replaceAll(platform::toUtf16(request), u"");
  std::u16string rest = trimmed;
  if (auto edit = leadingEdit.firstMatch(trimmed)) rest = trimmed.substr(edit->span.end);
  const std::string restUtf8 = platform::toUtf8(rest);
  if (mode == AiModePolicy::editing && (isGenerativeRequest(restUtf8) || isFuzzRequest(restUtf8))) {
    return RequestKind::needsFullAi;
  }
  if (projectWideRequest().hasMatch(rest)) return RequestKind::projectWide;
  return RequestKind::paragraph;
}

}  // namespace tavro::ai
