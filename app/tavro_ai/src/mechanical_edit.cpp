#include "regex_cache.hpp"
#include "tavro_ai/ai_mode.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_text/offsets.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tavro::ai {
namespace {

using Words = std::vector<std::u16string>;

struct Hunk {
  Words removed;
  Words added;
};

// The words a re-gendering or an agreement fix may always bring in.
const std::set<std::u16string>& agreementWords() {
  static const std::set<std::u16string> words = {
      u"he",        u"she",     u"they",     u"him",       u"her",        u"them",      u"his",         u"hers",
      u"their",     u"theirs",  u"himself",  u"herself",   u"themselves", u"themself",  u"it",          u"its",
      u"itself",    u"xe",      u"xem",      u"xyr",       u"ze",         u"zir",       u"hes",         u"shes",
      u"theyre",    u"hed",     u"shed",     u"theyd",     u"hell",       u"shell",     u"theyll",      u"theyve",
      u"theres",    u"was",     u"were",     u"is",        u"are",        u"has",       u"have",        u"does",
      u"do",        u"goes",    u"go",       u"says",      u"say",        u"isnt",      u"arent",       u"wasnt",
      u"werent",    u"hasnt",   u"havent",   u"doesnt",    u"dont",       u"man",       u"woman",       u"men",
      u"women",     u"boy",     u"girl",     u"boys",      u"girls",      u"mr",        u"mrs",         u"ms",
      u"miss",      u"mx",      u"sir",      u"madam",     u"maam",       u"lord",      u"lady",        u"king",
      u"queen",     u"prince",  u"princess", u"father",    u"mother",     u"son",       u"daughter",    u"brother",
      u"sister",    u"husband", u"wife",     u"uncle",     u"aunt",       u"nephew",    u"niece",       u"gentleman",
      u"gentlemen", u"ladies",  u"sons",     u"daughters", u"brothers",   u"sisters",   u"grandfather", u"grandmother",
      u"dad",       u"mum",     u"mom",      u"papa",      u"mama",       u"boyfriend", u"girlfriend",  u"actor",
      u"actress",   u"waiter",  u"waitress", u"monk",      u"nun",        u"duke",      u"duchess",     u"emperor",
      u"empress",   u"heir",    u"heiress",  u"hero",      u"heroine",    u"widow",     u"widower",     u"fiance",
      u"fiancee",   u"master",  u"mistress", u"person",    u"child",      u"sibling",   u"parent",      u"spouse"};
  return words;
}

Words wordsOf(std::u16string_view text) {
  static const platform::Regex& blanks = detail::fixedRegex(detail::patterns::kBlanks);
  Words words;
  std::size_t start = 0;
  for (const auto& match : blanks.allMatches(text)) {
    if (match.span.start > start) words.emplace_back(text.substr(start, match.span.start - start));
    start = match.span.end;
  }
  if (start < text.size()) words.emplace_back(text.substr(start));
  return words;
}

// Letters and digits only, in lower case.
std::u16string coreOf(const std::u16string& word) {
  static const platform::Regex& other = detail::fixedRegex(detail::patterns::kNotLetterOrDigit);
  return platform::toLowerCase(other.replaceAll(word, u""));
}

// Levenshtein distance, or 3 at once when the lengths differ by more than 2.
std::size_t levenshtein(const std::u16string& a, const std::u16string& b) {
  const std::size_t longer = std::max(a.size(), b.size()), shorter = std::min(a.size(), b.size());
  if (longer - shorter > 2) return 3;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool startsWithCapital(const std::u16string& word) {
  static const platform::Regex& leadingNonLetters = detail::fixedRegex(detail::patterns::kLeadingNonLetters);
  const std::u16string rest = leadingNonLetters.replaceAll(word, u"");
  if (rest.empty()) return false;
  const std::u16string first = rest.substr(0, text::nextCharacter(rest, std::size_t{0}));
  return first != platform::toLowerCase(first);
}

bool acceptable(const std::u16string& word, const Words& removed) {
  const std::u16string core = coreOf(word);
  if (core.empty()) return true;
  for (const auto& old : removed) {
    if (coreOf(old) == core) return true;
  }
  for (const auto& old : removed) {
    const std::u16string oldCore = coreOf(old);
    if (oldCore.empty()) continue;
    if (levenshtein(core, oldCore) <= (oldCore.size() > 4 ? 2u : 1u)) return true;
  }
  if (agreementWords().count(core)) return true;
  return startsWithCapital(word);
}

// Hunks between the words the two lists share, by a longest common subsequence.
std::vector<Hunk> diff(const Words& oldWords, const Words& newWords) {
  const std::size_t n = oldWords.size(), m = newWords.size();
  std::vector<std::vector<std::size_t>> lcs(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      lcs[i][j] = oldWords[i] == newWords[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  std::vector<Hunk> hunks;
  Hunk current;
  const auto close = [&] {
    if (!current.removed.empty() || !current.added.empty()) hunks.push_back(std::move(current));
    current = {};
  };
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && oldWords[i] == newWords[j]) {
      close();
      ++i;
      ++j;
    } else if (j >= m || (i < n && lcs[i][j + 1] < lcs[i + 1][j])) {
      current.removed.push_back(oldWords[i++]);
    } else {
      current.added.push_back(newWords[j++]);
    }
  }
  close();
  return hunks;
}

}  // namespace

bool isMechanicalEdit(std::u16string_view oldText, std::u16string_view newText) {
  const Words oldWords = wordsOf(oldText), newWords = wordsOf(newText);
  if (newWords.size() > oldWords.size()) return false;
  std::size_t changed = 0;
  for (const Hunk& hunk : diff(oldWords, newWords)) {
    if (hunk.removed.empty() || hunk.added.empty() || hunk.added.size() > hunk.removed.size()) return false;
    for (const auto& word : hunk.added) {
      if (!acceptable(word, hunk.removed)) return false;
    }
    changed += hunk.removed.size();
  }
  return changed <= (oldWords.size() + 1) / 2;
}

}  // namespace tavro::ai
