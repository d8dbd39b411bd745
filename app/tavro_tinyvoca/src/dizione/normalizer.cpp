/*
 * Turns written text into speakable words by running a fixed sequence of pattern passes over it.
 * Rules is built from the text tables, which also supply the unit names for three patterns of its
 * own; rewrite then hands one string from pass to pass, so each sees what the earlier ones left.
 * Order matters: accents writes pronunciations in braces, which inlineItem later swaps for
 * placeholder characters while keeping the phones in inlined_. A guarded pass that throws is
 * skipped, but a missing or malformed table stops construction. Normalizer owns a Rules and
 * forwards to it.
 */
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"
#include "tavro_tinyvoca/dizione/tables.hpp"

#include <algorithm>
#include <array>

namespace tavro::tinyvoca {
namespace detail {
namespace {

const Text& table(const TableTexts& tables, const std::string& name) {
  const auto it = tables.find(name);
  if (it == tables.end()) throw FormatException("the table " + name + " is missing", u"");
  return it->second;
}

[[noreturn]] void rowError(const std::string& name, const TableRow& row, const std::string& what) {
  throw FormatException(name + " line " + std::to_string(row.line) + ": " + what, u"");
}

// Code points first, a prefix before the longer text.
bool pyLess(View a, View b) { return codePoints(a) < codePoints(b); }

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 8> kAccented = {{
    {u"résumé", u"R EH1 Z AH0 M EY2"},
    {u"resumé", u"R EH1 Z AH0 M EY2"},
    {u"exposé", u"EH2 K S P OW0 Z EY1"},
    {u"rosé", u"R OW0 Z EY1"},
    {u"pâté", u"P AA0 T EY1"},
    {u"maté", u"M AA1 T EY2"},
    {u"saké", u"S AA1 K EY2"},
    {u"lamé", u"L AA0 M EY1"},
}};

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 16> kQuotes = {{
    {u"\u2018", u"'"},
    {u"\u2019", u"'"},
    {u"\u201a", u"'"},
    {u"\u201b", u"'"},
    {u"`", u"'"},
    {u"\u00b4", u"'"},
    {u"\u201c", u"\""},
    {u"\u201d", u"\""},
    {u"\u201e", u"\""},
    {u"\u201f", u"\""},
    {u"\u00ab", u"\""},
    {u"\u00bb", u"\""},
    {u"\u2013", u"\u2014"},
    {u"\u2015", u"\u2014"},
    {u"[", u"("},
    {u"]", u")"},
}};

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 7> kWeekdays = {{
    {u"mon", u"Monday"},
    {u"tue", u"Tuesday"},
    {u"wed", u"Wednesday"},
    {u"thu", u"Thursday"},
    {u"fri", u"Friday"},
    {u"sat", u"Saturday"},
    {u"sun", u"Sunday"},
}};

}  // namespace

Rules::Rules(WordTest isWord, const TableTexts& tables) : isWord_(std::move(isWord)) {
  endings_ = mapping(table(tables, "endings.txt"));
  for (const auto& row : rows(table(tables, "abbreviations.txt"))) {
    if (row.columns.size() < 3)
      rowError("abbreviations.txt", row, "expected an abbreviation, its kind and its expansion");
    abbreviations_[row.columns[0]] = {row.columns[1], row.columns[2]};
  }
  for (const auto& row : rows(table(tables, "units.txt"))) {
    if (row.columns.size() < 3) rowError("units.txt", row, "expected a unit, its singular and its plural");
    const UnitWords words{row.columns[1], row.columns[2]};
    // "exact" in the fourth column keeps the unit's case significant. Other units are stored
    // lower-cased, and unitFor lowers its argument to match.
    if (row.columns.size() > 3 && row.columns[3] == u"exact") {
      exactUnits_[row.columns[0]] = words;
    } else {
      unitWords_[pyLower(row.columns[0])] = words;
    }
  }
  for (const auto& row : rows(table(tables, "chat.txt"))) {
    if (row.columns.size() > 2 && (row.columns.size() != 3 || row.columns[2] != u"alone")) {
      rowError("chat.txt", row, "after the words to say there can only be \"alone\"");
    }
    chat_[row.columns[0]] = row.columns.size() > 1 ? row.columns[1] : u"-";
    if (row.columns.size() == 3) alone_.insert(row.columns[0]);
  }
  std::vector<Text> names;
  for (const auto* units : {&unitWords_, &exactUnits_}) {
    for (const auto& [name, words] : *units) {
      const Text escaped = pyEscape(name);
      if (std::find(names.begin(), names.end(), escaped) == names.end()) names.push_back(escaped);
    }
  }
  // Longest first, because alternation takes the first branch that matches: "m" and "mm" must give
  // "mm|m", as "m|mm" could stop after one letter. Equal lengths fall back to pyLess, so the order
  // does not depend on how the maps iterate.
  std::sort(names.begin(), names.end(), [](const Text& a, const Text& b) {
    const std::size_t la = codePoints(a).size(), lb = codePoints(b).size();
    return la != lb ? la > lb : pyLess(a, b);
  });
  for (const auto& name : names) unitNames_ += (unitNames_.empty() ? u"" : u"|") + name;
  const auto patterns = unitPatterns(unitNames_);
  unit_.emplace(patterns.unit, PyReOptions{false, true});
  dotTimesFollowing_.emplace(patterns.dotTimesFollowing, PyReOptions{false, true});
  unitAhead_.emplace(patterns.unitAhead, PyReOptions{false, true});
}

// A std::exception from a pass leaves the text as it was before that pass, and the passes after it
// still run. One unreadable number therefore costs one rewrite step, not the whole text.
Text Rules::guarded(View text, const std::function<Text(View)>& pass) {
  try {
    return pass(text);
  } catch (const std::exception&) {
    return Text(text);
  }
}

Text Rules::sub(P which, View text, const std::function<Text(const PyMatch&)>& rule) const {
  return detail::rule(which).sub(text, rule);
}

Text Rules::subTemplate(P which, View text, View replacement) const {
  return detail::rule(which).subTemplate(text, replacement);
}

// Gives the unaccented form of a letter, or the character itself when it has none in ASCII. é
// decomposes to e and a combining acute; the mark has a non-zero class and is dropped, so e
// remains. й leaves the Cyrillic и, which fails the ASCII test, so й comes back whole.
Text Rules::plainLetter(char32_t cp) const {
  if (!cpIsAlpha(cp)) return fromCodePoints(std::u32string(1, cp));
  // NFKD does not split these into a base letter and a mark, so they need spellings of their own.
  static const std::pair<char32_t, std::u16string_view> kSpecial[] = {
      {U'ß', u"ss"}, {U'æ', u"ae"}, {U'Æ', u"Ae"}, {U'œ', u"oe"}, {U'Œ', u"Oe"},
      {U'ø', u"o"},  {U'Ø', u"O"},  {U'đ', u"d"},  {U'ł', u"l"},  {U'Ł', u"L"}};
  for (const auto& [letter, plain] : kSpecial) {
    if (letter == cp) return Text(plain);
  }
  std::u32string rest;
  for (char32_t part : codePoints(nfkd(fromCodePoints(std::u32string(1, cp))))) {
    if (combiningClass(part) == 0) rest.push_back(part);
  }
  const bool plain = !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  });
  return fromCodePoints(plain ? rest : std::u32string(1, cp));
}

// Whole words are replaced before single letters, since the letter step removes the accents they
// are recognised by. "rosé" becomes "{R OW0 Z EY1}", and a non-empty second group adds " Z" inside
// the braces. A matched word that is not in kAccented goes on to the letter step.
Text Rules::accents(View text) {
  const Text phonetic = sub(P::accented, text, [](const PyMatch& m) {
    const Text word = pyLower(m[1]);
    for (const auto& [written, arpabet] : kAccented) {
      if (written == word) return u"{" + Text(arpabet) + (m.text(2).empty() ? u"" : u" Z") + u"}";
    }
    return Text(m.text());
  });
  Text out;
  for (char32_t cp : codePoints(phonetic)) {
    if (cp < 0x80) {
      out.push_back(static_cast<char16_t>(cp));
      continue;
    }
    auto it = plainCache_.find(cp);
    if (it == plainCache_.end()) it = plainCache_.emplace(cp, plainLetter(cp)).first;
    out += it->second;
  }
  return out;
}

// The abbreviation table wins over kWeekdays, and a word in neither stays as written. Without
// table entries for them, "Mon" and "Fri" in groups 1 and 3 give "Monday to Friday".
Text Rules::dayRangeWords(const PyMatch& m) const {
  auto expanded = [&](View written) {
    const Text lower = pyLower(written);
    if (const auto it = abbreviations_.find(lower); it != abbreviations_.end()) return it->second.expansion;
    for (const auto& [brief, name] : kWeekdays) {
      if (brief == lower) return Text(name);
    }
    return Text(written);
  };
  const bool end = !m.text(4).empty() && sentenceEndsAt(m.searched(), m.end());
  return expanded(m[1]) + u" to " + expanded(m[3]) + (end ? u" ." : u"");
}

Text Rules::rewrite(View input) {
  dayFirst_ = false;
  sawFullDate_ = false;
  Text text(input);
  auto pass = [&](auto step) { text = guarded(text, step); };
  auto replace = [&](View from, View to) { text = replaceAll(text, from, to); };
  auto constant = [](View words) { return [words](const PyMatch&) { return Text(words); }; };

  // Fractions, areas and superscripts have to come before nfkc, which would turn "5²" into "52"
  // and run the whole number of "2½" into its numerator.
  pass([&](View t) { return sub(P::vulgarRe, t, [&](const PyMatch& m) { return vulgar(m); }); });
  pass([&](View t) { return sub(P::area, t, [&](const PyMatch& m) { return square(m); }); });
  replace(u"\u00b2", u" squared ");
  replace(u"\u00b3", u" cubed ");
  text = nfkc(text);
  // NFKC writes U+2044 between the figures when it expands a fraction character, so this mapping
  // has to follow it.
  replace(u"\u2044", u"/");
  replace(u"\u2212", u" minus ");
  if (std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit > 127; })) {
    pass([&](View t) { return accents(t); });
  }
  pass([&](View t) { return sub(P::enDash, t, constant(u"-")); });
  pass([&](View t) { return sub(P::dayRange, t, [&](const PyMatch& m) { return dayRangeWords(m); }); });
  // An en dash that the two passes above did not use up becomes an em dash here, so these
  // replacements cannot move ahead of them.
  for (const auto& [from, to] : kQuotes) replace(from, to);
  // Placeholders are offsets into inlined_, so the list starts empty for each text. The pass below
  // must follow accents, whose pronunciations arrive in the same braces.
  inlined_.clear();
  pass([&](View t) { return sub(P::inlineRe, t, [&](const PyMatch& m) { return inlineItem(m); }); });
  // Braces that inlineItem left alone are treated as parentheses from here on, so this must stay
  // behind that pass.
  replace(u"{", u"(");
  replace(u"}", u")");
  pass([&](View t) { return sub(P::address, t, [&](const PyMatch& m) { return addressWords(m); }); });
  replace(u"\u2192", u" to ");
  pass([&](View t) { return sub(P::emoji, t, constant(u" ")); });
  pass([&](View t) { return sub(P::emoticon, t, constant(u" ")); });
  pass([&](View t) { return sub(P::ellipsis, t, constant(u"\u2026")); });
  pass([&](View t) { return sub(P::spacedMinus, t, constant(u" minus ")); });
  pass([&](View t) { return subTemplate(P::joinedMinus, t, u"\\1 minus "); });
  pass([&](View t) { return sub(P::dash, t, constant(u"\u2014")); });
  pass([&](View t) { return sub(P::without, t, constant(u" without ")); });
  pass([&](View t) { return sub(P::with, t, constant(u" with ")); });
  pass([&](View t) { return sub(P::notApplicable, t, constant(u" not applicable ")); });
  replace(u"'n'", u" 'n ");
  if (rule(P::comparisonSigns).hasMatch(text)) pass([&](View t) { return markComparisons(t); });
  if (rule(P::digit).hasMatch(text)) pass([&](View t) { return figures(t); });
  pass([&](View t) { return signs(t); });
  return text;
}

// A pronunciation in braces becomes one placeholder character that the
// tokenizer turns into a word with these phones; braces that hold no
// pronunciation stay as they are.
Text Rules::inlineItem(const PyMatch& m) {
  const std::vector<Text> pieces = pySplit(m.text(2));
  const bool letters =
      std::all_of(pieces.begin(), pieces.end(), [](const Text& piece) { return piece.size() == 1 && piece[0] < 0x80; });
  // Past the private-use area the placeholder would be an ordinary letter.
  if (pieces.empty() || letters || inlined_.size() > static_cast<std::size_t>(kInlineLast - kInlineBase)) {
    return Text(m.text());
  }
  Phones phones;
  try {
    if (isArpabet(pieces)) {
      phones = convert(u"", pieces);
    } else {
      // Pieces that are not ARPAbet are joined by single blanks and parsed as phone text. A
      // PhonemizeError from either route leaves the braces as written.
      Text joined;
      for (const Text& piece : pieces) joined += (joined.empty() ? u"" : u" ") + piece;
      phones = fromText(joined);
    }
  } catch (const PhonemizeError&) {
    return Text(m.text());
  }
  inlined_.emplace_back(Text(m.text(1)), std::move(phones));
  // The character's distance from kInlineBase is the index in inlined_, so the first entry gets
  // kInlineBase itself. The blanks around the marks keep the placeholder apart from neighbouring
  // words.
  const char16_t item = static_cast<char16_t>(kInlineBase + inlined_.size() - 1);
  return Text{u' ', kInlineMark, item, kInlineMark, u' '};
}

// A match in exact case takes precedence over the lower-cased one. The pointer refers into the
// maps, and is null for an unknown unit.
const UnitWords* Rules::unitFor(View unit) const {
  if (const auto it = exactUnits_.find(Text(unit)); it != exactUnits_.end()) return &it->second;
  if (const auto it = unitWords_.find(pyLower(unit)); it != unitWords_.end()) return &it->second;
  return nullptr;
}

}  // namespace detail

Normalizer::Normalizer(WordTest isWord, const TableTexts& tables)
    : rules_(std::make_unique<detail::Rules>(std::move(isWord), tables)) {}
Normalizer::~Normalizer() = default;
// A moved-from Normalizer has no rules left: it can be destroyed or assigned to, but not used to
// rewrite.
Normalizer::Normalizer(Normalizer&&) noexcept = default;
Normalizer& Normalizer::operator=(Normalizer&&) noexcept = default;

// A rewrite changes members of the owned Rules, so calls on one object must not overlap.
std::u16string Normalizer::rewrite(std::u16string_view text) { return rules_->rewrite(text); }

std::vector<Token> Normalizer::tokens(std::u16string_view text) { return rules_->tokens(text); }

}  // namespace tavro::tinyvoca
