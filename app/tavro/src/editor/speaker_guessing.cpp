#include "tavro/editor/speaker_guessing.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

namespace tavro::editor {
namespace {

using platform::Regex;

constexpr std::u16string_view kTagVerbs =
    u"(?:said|asked|whispered|shouted|replied|murmured|called|cried|answered|told \\w+)";
constexpr std::u16string_view kUnknownVerbs =
    u"(?:said|asked|whispered|shouted|replied|murmured|called|cried|answered)";
constexpr std::size_t kTagReach = 40;

// Pronouns and words that start a sentence but are no one's name.
constexpr std::array<std::u16string_view, 10> kNotNames{u"He",  u"She", u"They",    u"I",        u"We",
                                                        u"You", u"It",  u"Someone", u"Everyone", u"The"};

}  // namespace

std::vector<SpeakerGuess> guessSpeakers(const std::u16string& text, const std::vector<std::u16string>& names) {
  static const Regex quote(u"[\u201C\"]([^\u201D\"]+)[\u201D\"]");
  // A name longer than the reach cannot stand in a tag beside a quotation,
  // and a pattern made of a long one would not compile: those are left out.
  std::vector<std::u16string> tagged;
  std::copy_if(names.begin(), names.end(), std::back_inserter(tagged),
               [](const std::u16string& name) { return name.size() <= kTagReach; });
  std::vector<std::pair<Regex, Regex>> tags;
  for (const auto& name : tagged) {
    const std::u16string escaped = Regex::escape(name);
    const std::u16string verbs(kTagVerbs);
    const platform::RegexOptions ignoringCase{.caseInsensitive = true};
    tags.emplace_back(
        Regex(u"^\\s*,?\\s*(?:" + escaped + u"\\s+" + verbs + u"|" + verbs + u"\\s+" + escaped + u")\\b", ignoringCase),
        Regex(u"\\b" + escaped + u"\\s+" + verbs + u"\\s*[,:]?\\s*$", ignoringCase));
  }
  std::vector<SpeakerGuess> guesses;
  for (const auto& match : quote.allMatches(text)) {
    const std::u16string after = text.substr(match.span.end, kTagReach);
    const std::size_t beforeStart = match.span.start > kTagReach ? match.span.start - kTagReach : 0;
    const std::u16string before = text.substr(beforeStart, match.span.start - beforeStart);
    for (std::size_t i = 0; i < tagged.size(); ++i) {
      if (tags[i].first.hasMatch(after) || tags[i].second.hasMatch(before)) {
        guesses.push_back({static_cast<int>(match.span.start), static_cast<int>(match.span.end), tagged[i]});
        break;
      }
    }
  }
  return guesses;
}

std::vector<std::u16string> unknownSpeakers(const std::u16string& text, const std::vector<std::u16string>& names) {
  const std::u16string verbs(kUnknownVerbs);
  static const std::array<Regex, 3> patterns{
      Regex(u"[\u201D\"]\\s*,?\\s*([A-Z][a-z]+)\\s+" + verbs + u"\\b"),
      Regex(u"[\u201D\"]\\s*,?\\s*" + verbs + u"\\s+([A-Z][a-z]+)\\b"),
      Regex(u"\\b([A-Z][a-z]+)\\s+" + verbs + u"\\s*[,:]?\\s*[\u201C\"]"),
  };
  std::set<std::u16string> known;
  for (const auto& name : names) known.insert(platform::toLowerCase(name));
  std::vector<std::u16string> unknown;
  for (const auto& pattern : patterns) {
    for (const auto& match : pattern.allMatches(text)) {
      const auto& group = match.groups.at(0);
      if (!group) continue;
      const std::u16string name = text.substr(group->start, group->length());
      if (std::find(kNotNames.begin(), kNotNames.end(), name) != kNotNames.end()) continue;
      if (known.count(platform::toLowerCase(name)) > 0) continue;
      if (std::find(unknown.begin(), unknown.end(), name) == unknown.end()) unknown.push_back(name);
    }
  }
  return unknown;
}

}  // namespace tavro::editor
