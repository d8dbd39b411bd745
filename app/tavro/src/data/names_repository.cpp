#include "tavro/data/names_repository.hpp"

#include "white_space.hpp"

#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

namespace {

constexpr const char* manualSource = "manual";

// Word characters are letters, marks and digits of every script and "_";
// a capital starts the word where none stands before it, and the word ends
// where a word character meets a non-word one, as \b would say if it knew
// Unicode. The marks let a name typed with combining accents stay whole.
const platform::Regex& titleWordPattern() {
  static const platform::Regex pattern(
      u"(?<![\\p{L}\\p{M}\\p{N}_])\\p{Lu}[\\p{L}\\p{M}\u2019'\\-]+"
      u"(?:(?<=[\\p{L}\\p{M}\\p{N}_])(?![\\p{L}\\p{M}\\p{N}_])|(?<![\\p{L}\\p{M}\\p{N}_])(?=[\\p{L}\\p{M}\\p{N}_]))");
  return pattern;
}

constexpr std::array<std::u16string_view, 10> binderWords{u"Chapter",  u"Scene", u"Part", u"Act", u"Section",
                                                          u"Sequence", u"Draft", u"The",  u"A",   u"An"};

bool isBlank(const std::string& text) { return trimWhiteSpace(platform::toUtf16(text)).empty(); }

}  // namespace

std::vector<std::string> NamesRepository::titleWords(std::string_view title) {
  const std::u16string text = platform::toUtf16(title);
  std::vector<std::string> words;
  for (const platform::RegexMatch& match : titleWordPattern().allMatches(text)) {
    const std::u16string_view word = std::u16string_view(text).substr(match.span.start, match.span.length());
    if (std::find(binderWords.begin(), binderWords.end(), word) == binderWords.end()) {
      words.push_back(platform::toUtf8(word));
    }
  }
  return words;
}

Task<std::vector<std::string>> NamesRepository::all() {
  if (!session_.current()) co_return std::vector<std::string>{};
  std::set<std::string> names;
  Task<std::vector<format::CodexEntry>> reading = plans_.codex();
  for (const format::CodexEntry& entry : co_await reading) {
    names.insert(entry.name);
    names.insert(entry.aliases.begin(), entry.aliases.end());
  }
  // The project may have closed while the codex was read.
  if (!session_.current()) co_return std::vector<std::string>{};
  const format::Structure structure = session_.current()->structure;
  for (const format::FlatNode& entry : structure.flatten(&structure.draft())) {
    for (std::string& word : titleWords(entry.node->title)) names.insert(std::move(word));
  }
  Task<std::vector<std::string>> manualReading = manual();
  for (std::string& term : co_await manualReading) names.insert(std::move(term));
  std::vector<std::string> sorted;
  std::copy_if(names.begin(), names.end(), std::back_inserter(sorted),
               [](const std::string& name) { return !isBlank(name); });
  std::sort(sorted.begin(), sorted.end(), platform::Utf16Less{});
  co_return sorted;
}

Task<std::vector<std::string>> NamesRepository::manual() {
  std::vector<std::string> terms;
  if (!session_.current()) co_return terms;
  Query query{{equals("project_id", session_.current()->id()), equals("source", manualSource), equals("enabled", true)},
              std::nullopt,
              std::nullopt};
  Task<std::vector<NameTerm>> selecting = database_.nameTerms().select(query);
  for (const NameTerm& row : co_await selecting) terms.push_back(row.term);
  std::sort(terms.begin(), terms.end(), platform::Utf16Less{});
  co_return terms;
}

Task<void> NamesRepository::addManual(std::string term) {
  const std::string trimmed = platform::toUtf8(trimWhiteSpace(platform::toUtf16(term)));
  if (!session_.current() || trimmed.empty()) co_return;
  NameTermsCompanion row = NameTermsCompanion::insert(session_.current()->id(), trimmed, manualSource);
  row.enabled = true;
  Task<void> storing = database_.nameTerms().insertOrUpdate(std::move(row));
  co_await storing;
}

Task<void> NamesRepository::removeManual(std::string term) {
  if (!session_.current()) co_return;
  Task<std::int64_t> removing =
      database_.nameTerms().remove({equals("project_id", session_.current()->id()), equals("term", term)});
  co_await removing;
}

}  // namespace tavro::data
