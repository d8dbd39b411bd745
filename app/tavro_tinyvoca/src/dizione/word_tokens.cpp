// How one written word token becomes the words the voice says: chat
// shorthand, Roman numerals after a name, single letters, hisses, capitals
// read as letters, camel case and run-together words, stretched words.
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>
#include <array>

namespace tavro::tinyvoca::detail {
namespace {

// Compared with the token exactly, so lowercase forms never match. I, V and X are not listed and
// are treated as single letters.
constexpr std::array<std::pair<View, int>, 15> kNumerals = {{
    {u"II", 2},
    {u"III", 3},
    {u"IV", 4},
    {u"VI", 6},
    {u"VII", 7},
    {u"VIII", 8},
    {u"IX", 9},
    {u"XI", 11},
    {u"XII", 12},
    {u"XIII", 13},
    {u"XIV", 14},
    {u"XV", 15},
    {u"XVI", 16},
    {u"XVIII", 18},
    {u"XX", 20},
}};

// Capitals that are spelled out even when their lowercase form is a known word, as "US" is beside
// "us".
const WordSet& initialisms() {
  static const WordSet set = words(u"US IT AI ID UN EU UK LA AD BC AM PM OS PE PA MA LED SAT RIP ER");
  return set;
}

// After these words a capital A is a label and not the article, even with more text following:
// "vitamin A helps".
const WordSet& labelledAfter() {
  static const WordSet set = words(
      u"plan vitamin grade type option class section part team group exhibit appendix point model series hepatitis "
      u"level");
  return set;
}

// After these words a numeral is read as a plain number: "Chapter IV" gives "four", whereas "Henry
// IV" gives "the fourth".
const WordSet& cardinalAfter() {
  static const WordSet set = words(
      u"war chapter part book volume act scene section phase type class level stage title article appendix world");
  return set;
}

bool oneRepeated(View text) {
  const std::u32string points = codePoints(text);
  return !points.empty() && std::all_of(points.begin(), points.end(), [&](char32_t c) { return c == points.front(); });
}

Word plainWord(Text text, View written, bool spelled = false) {
  return Word{std::move(text), false, Text(written), spelled, std::nullopt};
}

Text repeated(char16_t c, std::size_t count) { return Text(count, c); }

}  // namespace

// Tries the rules in order and returns at the first that fits, so special readings must stay ahead
// of the plain word at the end. An empty result means the token is not spoken.
std::vector<Word> Rules::wordTokens(View token, bool shouting, View previous, bool letterAhead,
                                    bool sentenceStart) const {
  Text lower = pyLower(token);
  // A single character counts as shorthand only in lowercase, and words in alone_ are left for
  // other handling.
  if (const auto chat = chat_.find(lower);
      chat != chat_.end() && (cpLen(token) > 1 || isLower(token)) && !alone_.contains(lower)) {
    return chatWords(chat->second, token);
  }
  for (const auto& [numeral, value] : kNumerals) {
    // The word before must start with a capital, as a name or heading does; otherwise the token
    // falls through to the rules for capitals.
    if (numeral != token || previous.empty() || !startsUpper(previous)) continue;
    const Text spoken = contains(cardinalAfter(), pyLower(previous)) ? cardinal(value) : u"the " + ordinal(value);
    std::vector<Word> out;
    for (Text& word : pySplit(spoken)) out.push_back(plainWord(std::move(word), token));
    return out;
  }
  const bool possessive = lower.ends_with(u"'s");
  const View stem = possessive ? token.substr(0, token.size() - 2) : token;
  const std::size_t n = cpLen(stem);
  if (n == 1 && isAlpha(stem)) {
    // "A" is a label when no letter follows, as in "Plan A.", or when a labelling word precedes it
    // away from the start of a sentence. Without a previous word it stays the article.
    const bool labelled = stem == u"A" && !previous.empty() &&
                          (!letterAhead || (!sentenceStart && contains(labelledAfter(), pyLower(previous))));
    const bool article = stem == u"a" || stem == u"A" || stem == u"I" || stem == u"i";
    if (!article || possessive || labelled) return {plainWord(lower, token, true)};
    lower = pyLower(stem);
  } else {
    const bool hissing = stem.size() > 0 && (stem[0] == u'S' || stem[0] == u's' || stem[0] == u'Z' || stem[0] == u'z');
    // The repetition test covers the whole token, so a possessive never counts as a hiss. "zzz"
    // becomes a single z phone without stress. Capitals count only in shouted text, since
    // elsewhere "SSS" may be an abbreviation.
    if (n > 2 && hissing && oneRepeated(lower) && (shouting || !isUpper(stem))) {
      Word hiss = plainWord(lower, token);
      hiss.phones = Phones{Ph{lower.substr(0, 1), 0}};
      return {hiss};
    }
    const Text lowerStem = pyLower(stem);
    // In shouted text capitals say nothing about a word, so a known word is read normally and only
    // an unknown one is spelled.
    if (isUpper(stem) && isAlpha(stem) && n >= 2 && n <= 5 && (!shouting || !isWord_(lowerStem))) {
      if (contains(initialisms(), stem) || !isWord_(lowerStem)) return {plainWord(lower, token, true)};
    }
    Text bare;
    for (char16_t c : token) {
      if (c != u'\'') bare.push_back(c);
    }
    // Apostrophes are ignored for this test; any other character that is not a letter leaves the
    // token without words.
    if (!isAlpha(bare)) return {};
    const bool camel = rule(P::capitalsRe).fullmatch(token).has_value();
    if (camel || !isWord_(lower)) {
      if (!camel) {
        // Candidates come in order of preference, so the first known word wins.
        for (Text& candidate : unstretched(lower)) {
          if (isWord_(candidate)) return {plainWord(std::move(candidate), token)};
        }
      }
      const std::vector<Text> parts = rule(P::wordParts).findall(token);
      Text whole;
      for (const Text& part : parts) whole += part;
      // The split is used only if the pieces join back into the exact token; otherwise characters
      // the pattern skipped would be lost.
      if (parts.size() >= 2 && whole == token) return partWords(parts, camel);
    }
  }
  return {plainWord(lower, token)};
}

std::vector<Word> Rules::partWords(const std::vector<Text>& parts, bool camel) const {
  std::vector<Word> out;
  for (const Text& x : parts) {
    const bool upper = isUpper(x);
    const bool spell =
        cpLen(x) == 1 || (camel && upper && contains(initialisms(), x)) || (upper && !isWord_(pyLower(x)));
    // Neighbouring spelled pieces of a camel-case token merge into one word: "T" and "V" become
    // "tv", and a following "'s" makes it "tv's". Other pieces after the first are flagged as
    // joined.
    if (camel && !out.empty() && out.back().spelled && (spell || x == u"'s")) {
      out.back().text += pyLower(x);
      out.back().written += x;
    } else {
      Word word = plainWord(pyLower(x), x, spell);
      word.joined = !out.empty();
      out.push_back(std::move(word));
    }
  }
  return out;
}

std::vector<Word> Rules::chatWords(View spoken, View written) {
  std::vector<Word> out;
  // A lone "-" stands for shorthand that is not spoken. An item starting with "*" is spelled
  // letter by letter and keeps the token as written, while the others carry their own text.
  if (spoken == u"-") return out;
  for (const Text& item : pySplit(spoken)) {
    if (item.starts_with(u'*')) {
      out.push_back(plainWord(pyLower(View(item).substr(1)), written, true));
    } else {
      out.push_back(plainWord(pyLower(item), item));
    }
  }
  return out;
}

// Tells whether the token stands alone between punctuation or the ends of the text. Quotes and
// brackets are stepped over, and a word on either side gives false.
bool Rules::reply(const std::vector<Token>& tokens, std::size_t at) {
  auto quoteLike = [&](std::ptrdiff_t k) {
    const auto* mark = std::get_if<Punct>(&tokens[static_cast<std::size_t>(k)]);
    return mark != nullptr && (mark->mark == u"\"" || mark->mark == u"'" || mark->mark == u"(" || mark->mark == u")");
  };
  const auto count = static_cast<std::ptrdiff_t>(tokens.size());
  Text marks[2];
  for (int side = 0; side < 2; ++side) {
    const std::ptrdiff_t step = side == 0 ? -1 : 1;
    // The index is signed so that walking left can end at -1.
    std::ptrdiff_t k = static_cast<std::ptrdiff_t>(at) + step;
    while (k >= 0 && k < count && quoteLike(k)) k += step;
    if (k < 0 || k >= count) continue;
    const auto* mark = std::get_if<Punct>(&tokens[static_cast<std::size_t>(k)]);
    if (mark == nullptr) return false;
    marks[side] = mark->mark;
    const std::ptrdiff_t beyond = k + step;
    // A comma followed by another single letter suggests a list of letters, so the token is
    // refused; "i" is exempt because it is also a word.
    if (mark->mark == u"," && beyond >= 0 && beyond < count) {
      const auto* word = std::get_if<Word>(&tokens[static_cast<std::size_t>(beyond)]);
      if (word != nullptr && cpLen(word->text) == 1 && word->text != u"i") return false;
    }
  }
  // Commas on both sides also read as a list.
  return !(marks[0] == u"," && marks[1] == u",");
}

// Gives shorter spellings of a word with drawn-out letters, best first and without duplicates. In
// "cooool", with the o's as its one stretch, the four variants are cool, cool, col, col, leaving
// "cool" and "col".
std::vector<Text> Rules::unstretched(View w) {
  if (!rule(P::tripled).hasMatch(w)) return {};
  bool doubleEnd = rule(P::likedRe).hasMatch(w) ||
                   (!w.empty() && std::all_of(w.begin(), w.end(), [](char16_t c) { return c == u'm'; }));
  // "too" must be tried before "to", or a stretched "tooo" would settle for the shorter word.
  if (!doubleEnd) doubleEnd = rule(P::stretchEnd).subTemplate(w, u"\\1") == u"to";
  const std::vector<PyMatch> stretches = rule(P::stretch).finditer(w);
  auto variant = [&](std::size_t inner, std::size_t last) {
    Text out;
    std::size_t at = 0;
    for (const PyMatch& m : stretches) {
      out += w.substr(at, m.start() - at);
      // A stretch that reaches the end of the word has its own length, since a final letter is
      // doubled under different rules from an inner one.
      out += repeated(w[m.start()], m.end() == w.size() ? last : inner);
      at = m.end();
    }
    return out + Text(w.substr(at));
  };
  const std::size_t first = doubleEnd ? 2 : 1, second = doubleEnd ? 1 : 2;
  std::vector<Text> out;
  for (const Text& candidate : {variant(2, first), variant(2, second), variant(1, first), variant(1, second)}) {
    if (std::find(out.begin(), out.end(), candidate) == out.end()) out.push_back(candidate);
  }
  return out;
}

}  // namespace tavro::tinyvoca::detail
