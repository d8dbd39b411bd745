// The rewritten text cut into words and punctuation: the token loop, then
// the hisses and the chat replies, which need the tokens on both sides.
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>
#include <array>

namespace tavro::tinyvoca::detail {
namespace {

// Compared in lower case. Other words lose their leading apostrophe, which becomes a mark of its
// own.
constexpr std::array<View, 8> kKeptApostrophe = {u"'em",    u"'tis",  u"'twas",  u"'til",
                                                 u"'cause", u"'bout", u"'round", u"'n"};

const WordSet& sounds() {
  static const WordSet set = words(u"sh shh ss zz hm hmm mm tsk psst pfft hmph psh pssh");
  return set;
}

bool isPunctuationMark(View c) {
  const auto marks = punctuationMarks();
  return std::find(marks.begin(), marks.end(), c) != marks.end();
}

// The semicolon counts too, so the word after it is treated as a sentence start; comma and colon
// don't.
bool endsSentence(View c) { return c == u"." || c == u"!" || c == u"?" || c == u";" || c == u"\u2026"; }

// Marks that readHisses steps over when it looks for the ends of a clause.
bool quoteLike(const Token& token) {
  const auto* mark = std::get_if<Punct>(&token);
  return mark != nullptr && (mark->mark == u"\"" || mark->mark == u"'" || mark->mark == u"(" || mark->mark == u")");
}

// An empty text yields a space, so the edge of the text looks like a word boundary to the callers.
char32_t firstPoint(View text) {
  const std::u32string points = codePoints(charAt(text, 0));
  return points.empty() ? U' ' : points.front();
}

char32_t pointBefore(View text, std::size_t at) {
  const std::u32string points = codePoints(charBefore(text, at));
  return points.empty() ? U' ' : points.front();
}

bool shoutingText(View text) {
  const std::vector<Text> runs = rule(P::runs).findall(text);
  const auto upper = std::count_if(runs.begin(), runs.end(), [](const Text& run) { return isUpper(run); });
  // Needs at least three runs, 60 percent of them upper case: 2 of 3 pass (2 against 1.8), 2 of 4
  // don't (2 against 2.4).
  return runs.size() >= 3 && static_cast<double>(upper) >= 0.6 * static_cast<double>(runs.size());
}

}  // namespace

std::vector<Token> Rules::tokens(View input) {
  const Text text = rewrite(input);
  const bool shouting = shoutingText(text);
  std::vector<Token> result;
  std::vector<std::size_t> hisses, replies;
  bool join = false, sentenceStart = true;
  Text previous;
  for (const PyMatch& m : rule(P::tokenRe).finditer(text)) {
    const char32_t before = m.start() == 0 ? U' ' : pointBefore(text, m.start());
    std::vector<Word> made;
    // A joiner makes no token. It only sets a flag for the next match, and only when it touches a
    // word on its left and a letter or digit on its right.
    if (m.group(5)) {
      const bool afterWord = !result.empty() && std::holds_alternative<Word>(result.back());
      join =
          afterWord && !cpIsSpace(before) && m.end() < text.size() && cpIsAlnum(firstPoint(View(text).substr(m.end())));
      continue;
    }
    if (const auto run = m.group(1)) {
      Text letters;
      for (char16_t c : *run) {
        // The spaces go from the text but stay in the written form: "U S" gives text "us" and
        // written "U S".
        if (c != u' ') letters.push_back(c);
      }
      made.push_back(Word{pyLower(letters), false, Text(*run), true, std::nullopt});
    } else if (const auto item = m.group(2)) {
      // The character itself is the index into inlined_, counted from kInlineBase; the word made
      // from it already carries its phones.
      const std::size_t k = static_cast<std::size_t>((*item)[0] - kInlineBase);
      // A mark that no pass of this text set stands for nothing.
      if ((*item)[0] >= kInlineBase && k < inlined_.size()) {
        const auto& [written, phones] = inlined_[k];
        made.push_back(Word{pyLower(written), false, written, false, phones});
      }
    } else if (const auto found = m.group(3)) {
      Text w(*found);
      if (w.starts_with(u'\'')) {
        const Text lower = pyLower(w);
        // An apostrophe outside the list is an opening quote and becomes a token before the word.
        // One on the list is part of the word, but is dropped without a token when isWord_ doesn't
        // know the form.
        if (std::find(kKeptApostrophe.begin(), kKeptApostrophe.end(), lower) == kKeptApostrophe.end()) {
          result.push_back(Punct{u"'"});
          w.erase(0, 1);
        } else if (!isWord_(lower)) {
          w.erase(0, 1);
        }
      }
      const bool letterAhead = rule(P::letterAhead).match(text, m.end()).has_value();
      made = wordTokens(w, shouting, previous, letterAhead, sentenceStart);
      const bool opens = cpIsSpace(before) || before == U'"' || before == U'\'';
      if ((w == u"Ss" || w == u"ss" || w == u"Zz" || w == u"zz") && made.size() == 1 && (opens || before == U'(') &&
          rule(P::hissAfter).match(text, m.end())) {
        // The word isn't in result yet; this is the index it will get at the end of this round,
        // which holds because it is a single token and nothing is added before it.
        hisses.push_back(result.size());
      }
      // A single letter counts as a reply only in lower case.
      if (alone_.contains(pyLower(w)) && (cpLen(w) > 1 || isLower(w)) && made.size() == 1 && opens &&
          rule(P::replyAfter).match(text, m.end())) {
        replies.push_back(result.size());
      }
      previous = w;
    } else if (const auto figure = m.group(4)) {
      // One figure may give several words, and each keeps the whole figure as its written form.
      for (Text& word : pySplit(numberWords(*figure)))
        made.push_back(Word{std::move(word), false, Text(*figure), false, std::nullopt});
    } else {
      const View c = m.text(6);
      if (isPunctuationMark(c)) {
        // An apostrophe between two letters or digits is not punctuation and gives no token.
        const bool inner = c == u"'" && cpIsAlnum(before) && m.end() < text.size() &&
                           cpIsAlnum(firstPoint(View(text).substr(m.end())));
        if (!inner) result.push_back(Punct{Text(c)});
        if (endsSentence(c)) sentenceStart = true;
        join = false;
        continue;
      }
    }
    if (!made.empty() && join) made.front().joined = true;
    // A match that made no words leaves the sentence start open for the next one.
    sentenceStart = sentenceStart && made.empty();
    join = false;
    for (Word& word : made) result.emplace_back(std::move(word));
  }
  // Has to run before the replies are expanded, since that shifts the positions stored here.
  readHisses(result, hisses);
  // Goes from last to first because an expansion changes the length: with replies at 2 and 5,
  // replacing 5 by three words leaves 2 valid.
  for (auto at = replies.rbegin(); at != replies.rend(); ++at) {
    if (!reply(result, *at)) continue;
    // A copy, since the token that holds the string is erased before the words are inserted.
    const Text written = std::get<Word>(result[*at]).written;
    const std::vector<Word> spoken = chatWords(chat_.at(pyLower(written)), written);
    result.erase(result.begin() + static_cast<std::ptrdiff_t>(*at));
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(*at), spoken.begin(), spoken.end());
  }
  return result;
}

// A lone "ss" or "zz" among sounds only (within its clause) is a hiss.
void Rules::readHisses(std::vector<Token>& tokens, const std::vector<std::size_t>& positions) const {
  auto inClause = [&](std::size_t k) { return std::holds_alternative<Word>(tokens[k]) || quoteLike(tokens[k]); };
  for (const std::size_t b : positions) {
    std::size_t start = b, end = b + 1;
    while (start > 0 && inClause(start - 1)) --start;
    while (end < tokens.size() && inClause(end)) ++end;
    bool all = true;
    for (std::size_t k = start; k < end && all; ++k) {
      const auto* word = std::get_if<Word>(&tokens[k]);
      if (word == nullptr || sounds().contains(word->text)) continue;
      // A word outside the list still passes if it has phones and is one letter repeated, such as
      // "zzz". Quotes and brackets are ignored, and any other word leaves the candidate as it was.
      all = word->phones.has_value() && !word->text.empty() &&
            std::all_of(word->text.begin(), word->text.end(), [&](char16_t c) { return c == word->text.front(); });
    }
    if (!all) continue;
    Word& hiss = std::get<Word>(tokens[b]);
    // One unstressed phone, the first letter of the text: "ss" becomes s.
    hiss.phones = Phones{Ph{hiss.text.substr(0, 1), 0}};
  }
}

}  // namespace tavro::tinyvoca::detail
