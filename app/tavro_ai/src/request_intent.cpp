/*
 * Sorts a user's request by matching it against fixed patterns: whether it asks for new prose, for
 * fuzzing or for work across the project. classifyRequest combines these tests with the AI mode to
 * choose how the request is handled.
 */
#include "regex_cache.hpp"
#include "tavro_ai/ai_mode.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::ai {
namespace {

namespace patterns = detail::patterns;

const platform::Regex& notesRequest() { return detail::fixedRegex(patterns::kNotesRequest); }
const platform::Regex& generativeRequest() { return detail::fixedRegex(patterns::kGenerativeRequest); }
const platform::Regex& fuzzRequest() { return detail::fixedRegex(patterns::kFuzzRequest); }
const platform::Regex& projectWideRequest() { return detail::fixedRegex(patterns::kProjectWideRequest); }

}  // namespace

bool isGenerativeRequest(std::string_view request) {
  // Phrases that match the notes pattern are removed first, so words inside them cannot make the
  // request count as generative.
  const std::u16string rest = notesRequest().replaceAll(platform::toUtf16(request), u"");
  return generativeRequest().hasMatch(rest);
}

bool isFuzzRequest(std::string_view request) { return detail::matchesUtf8(fuzzRequest(), request); }

RequestKind classifyRequest(std::string_view request, AiModePolicy mode) {
  static const platform::Regex& leadingEdit = detail::fixedRegex(patterns::kLeadingEdit);
  static const platform::Regex& blanksAround = detail::fixedRegex(patterns::kBlanksAround);
  const std::u16string trimmed = blanksAround.replaceAll(platform::toUtf16(request), u"");
  std::u16string rest = trimmed;
  // Everything after a leading edit phrase is what gets judged; without one, the whole trimmed
  // request is.
  if (auto edit = leadingEdit.firstMatch(trimmed)) rest = trimmed.substr(edit->span.end);
  const std::string restUtf8 = platform::toUtf8(rest);
  // Comes before the project-wide test, so in editing mode a generative request across the project
  // gives needsFullAi. Other modes never return that kind.
  if (mode == AiModePolicy::editing && (isGenerativeRequest(restUtf8) || isFuzzRequest(restUtf8))) {
    return RequestKind::needsFullAi;
  }
  if (projectWideRequest().hasMatch(rest)) return RequestKind::projectWide;
  return RequestKind::paragraph;
}

}  // namespace tavro::ai
