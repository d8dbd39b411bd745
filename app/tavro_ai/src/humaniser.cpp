#include "tavro_ai/humaniser.hpp"

#include "llm/json_read.hpp"
#include "regex_cache.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_platform/text/whole_words.hpp"

#include <algorithm>
#include <cmath>

namespace tavro::ai {
namespace {

namespace patterns = detail::patterns;

const platform::Regex& dashRegex() { return detail::fixedRegex(patterns::kDash); }

const platform::Regex& letterOrDigit() { return detail::fixedRegex(patterns::kStartsWithLetterOrDigit); }

const std::vector<const platform::Regex*>& notXButYRegexes() {
  static const std::vector<const platform::Regex*> regexes = {&detail::fixedRegex(patterns::kWasNotXWasY),
                                                              &detail::fixedRegex(patterns::kNotJustXButY)};
  return regexes;
}

std::vector<std::string> stringsOf(const Json& value) {
  std::vector<std::string> strings;
  if (!value.is_array()) return strings;
  for (const Json& element : value) {
    if (element.is_string()) strings.push_back(element.get<std::string>());
  }
  return strings;
}

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A span of numbers written with a bare en dash, as in 1914\u20131918.
bool isRange(std::u16string_view text, const platform::TextSpan& span) {
  return span.length() == 1 && text[span.start] == u'\u2013' && span.start > 0 && span.end < text.size() &&
         isAsciiDigit(text[span.start - 1]) && isAsciiDigit(text[span.end]);
}

bool closes(std::u16string_view text, std::size_t quote) {
  return quote + 1 >= text.size() || !letterOrDigit().hasMatch(text.substr(quote + 1));
}

}  // namespace

struct Humaniser::CompiledBanned {
  std::vector<platform::WholeWordsFinder> phrases;
};

Humaniser Humaniser::fromJson(const std::string& text) {
  auto parsed = detail::parseJson(text);
  if (!parsed) throw FormatError("The writing rules are not valid JSON.");
  const Json& json = *parsed;
  if (!json.is_object()) throw TypeError("The writing rules must be a JSON object.");
  Humaniser rules;
  const Json& version = detail::member(json, "version");
  if (!version.is_null()) {
    if (!version.is_number()) throw TypeError("The writing rules' version must be a number.");
    rules.version = detail::integerOf(version).value_or(1);
  }
  rules.common = stringsOf(detail::member(json, "common"));
  rules.banned = stringsOf(detail::member(json, "banned"));
  const Json& families = detail::member(json, "families");
  if (!families.is_null()) {
    if (!families.is_object()) throw TypeError("The writing rules' families must be a JSON object.");
    for (auto it = families.begin(); it != families.end(); ++it)
      rules.families.emplace_back(it.key(), stringsOf(it.value()));
  }
  const Json& fuzzing = detail::member(json, "fuzzing");
  if (fuzzing.is_string()) rules.fuzzing = fuzzing.get<std::string>();
  return rules;
}

std::string Humaniser::toJson() const {
  Json json = Json::object();
  json["version"] = version;
  json["common"] = common;
  json["banned"] = banned;
  Json familyRules = Json::object();
  for (const auto& [name, rules] : families) familyRules[name] = rules;
  json["families"] = std::move(familyRules);
  json["fuzzing"] = fuzzing;
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string Humaniser::systemBlock(ModelFamily family) const {
  std::string block = "Writing rules:\n";
  for (const auto& rule : common) block += "- " + rule + "\n";
  for (const auto& [name, rules] : families) {
    if (name != modelFamilyName(family)) continue;
    for (const auto& rule : rules) block += "- " + rule + "\n";
  }
  if (!banned.empty()) {
    block += "- Never use these phrases (or close variants): ";
    for (std::size_t i = 0; i < banned.size(); ++i) block += (i > 0 ? ", \"" : "\"") + banned[i] + "\"";
    block += ".\n";
  }
  while (!block.empty() && std::isspace(static_cast<unsigned char>(block.back()))) block.pop_back();
  return block;
}

std::vector<LintIssue> Humaniser::lint(std::u16string_view text) const {
  std::vector<LintIssue> issues;
  for (const auto& match : dashRegex().allMatches(text)) {
    if (isRange(text, match.span)) continue;
    const std::u16string_view matched = text.substr(match.span.start, match.span.length());
    const std::size_t start = match.span.start + matched.find_first_of(u"\u2014\u2013-");
    const std::size_t end = start + (matched.find(u"--") != std::u16string_view::npos ? 2 : 1);
    issues.push_back({LintKind::emDash, start, end, std::u16string(text.substr(start, end - start))});
  }
  if (!compiledBanned_) {
    // A straight apostrophe in a phrase also matches a curly one.
    const platform::WholeWordOptions phraseOptions{.caseInsensitive = true, .anyApostrophe = true};
    auto compiled = std::make_shared<CompiledBanned>();
    for (const auto& phrase : banned) compiled->phrases.emplace_back(platform::toUtf16(phrase), phraseOptions);
    compiledBanned_ = std::move(compiled);
  }
  const auto add = [&](LintKind kind, std::size_t start, std::size_t end) {
    issues.push_back({kind, start, end, std::u16string(text.substr(start, end - start))});
  };
  for (const platform::WholeWordsFinder& phrase : compiledBanned_->phrases) {
    for (std::optional<platform::TextSpan> found = phrase.find(text); found; found = phrase.find(text, found->end)) {
      add(LintKind::bannedPhrase, found->start, found->end);
    }
  }
  for (const platform::Regex* regex : notXButYRegexes()) {
    for (const auto& match : regex->allMatches(text)) add(LintKind::notXButY, match.span.start, match.span.end);
  }
  std::stable_sort(issues.begin(), issues.end(),
                   [](const LintIssue& a, const LintIssue& b) { return a.start < b.start; });
  return issues;
}

std::u16string Humaniser::fixDashes(std::u16string_view text) {
  return dashRegex().replaceAll(text, [text](const platform::RegexMatch& match) -> std::u16string {
    const platform::TextSpan& span = match.span;
    if (isRange(text, span)) return std::u16string(text.substr(span.start, span.length()));
    const bool hasAfter = span.end < text.size();
    const char16_t after = hasAfter ? text[span.end] : 0;
    const bool hasBefore = span.start > 0;
    const char16_t before = hasBefore ? text[span.start - 1] : 0;
    if (!hasAfter || after == u'\n') return u"\u2026";
    if (std::u16string_view(u"\"\u201d\u2019'").find(after) != std::u16string_view::npos && closes(text, span.end)) {
      return u"\u2026";
    }
    if (!hasBefore || before == u'\n') return u"";
    if (std::u16string_view(u",;:.!?\u2026(").find(before) != std::u16string_view::npos) return u" ";
    if (std::u16string_view(u",;:.!?\u2026)").find(after) == std::u16string_view::npos) return u", ";
    return u"";
  });
}

}  // namespace tavro::ai
