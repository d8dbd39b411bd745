/*
 * Turns signs into spoken words by a fixed chain of passes, each handing its rewritten text to the
 * next. Comparisons take two stages: markComparisons puts kComparedMark before a sign that has a
 * value on both sides, and comparedWords later turns that mark into "is". So markComparisons has
 * to run before signs, which deletes the marks as its last step. The checks for tags look signs up
 * in a same-length copy from withoutAngles, so an index found in one text is used in the other.
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <array>
#include <set>

// Letters used as variables, comparison signs, "#", "~" and the symbols
// that no other rule read.
namespace tavro::tinyvoca::detail {
namespace {

constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 18> kSymbolWords = {{
    {u"&", u"and"},
    {u"@", u"at"},
    {u"+", u"plus"},
    {u"=", u"equals"},
    {u"%", u"percent"},
    {u"\u00d7", u"times"},
    {u"\u00f7", u"divided by"},
    {u"\u00b1", u"plus or minus"},
    {u"\u00a9", u"copyright"},
    {u"\u00a7", u"section"},
    {u"\u00b0", u"degrees"},
    {u"\u2265", u"greater than or equal to"},
    {u"\u2264", u"less than or equal to"},
    {u"\u2260", u"not equal to"},
    {u"\u2248", u"approximately"},
    {u"\u221e", u"infinity"},
    {u"\u221a", u"square root of"},
    {u"\u03c0", u"pi"},
}};

// Any sign but the first two reads as "not equal to", so the pattern that calls this must match
// comparison signs only.
View comparisonWords(View sign) {
  if (sign == u">=") return u"greater than or equal to";
  if (sign == u"<=") return u"less than or equal to";
  return u"not equal to";
}

// The words, in lower case, after which a comparison is a clause of its own and takes "is";
// callers must lower the word before looking it up.
const WordSet& clauseOpeners() {
  static const WordSet set = words(
      u"if elif while when whenever where whether that because since as and or but so then think thinks thought know "
      u"knows say says said suppose assume means implies hence thus therefore although though unless until once else "
      u"also clearly obviously indeed here now again first next finally similarly otherwise however moreover");
  return set;
}

// A copy of the text in which the angle brackets of tags and placeholders
// are guards, at the same positions, so that no sign there is compared.
Text withoutAngles(View text) {
  Text guard(text);
  // Replacing an inner pair can expose an outer one, so the pattern runs again until nothing
  // changes. The break is needed because a "<" and a ">" may both remain without forming a match.
  while (guard.find(u'<') != Text::npos && guard.find(u'>') != Text::npos) {
    Text next = rule(P::angles).sub(guard, [](const PyMatch& m) {
      const View inner = m.text().substr(1, m.text().size() - 2);
      return kAngleGuard + Text(inner) + kAngleGuard;
    });
    if (next == guard) break;
    guard = std::move(next);
  }
  return guard;
}

bool isOperandCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.';
}

}  // namespace

Text Rules::comparedWords(const PyMatch& m, View words) const {
  const View text = m.searched();
  const View before = text.substr(0, m.start());
  // Spaces between the mark and the sign are skipped, and the mark may also lie inside the match
  // itself. With "less than" a marked sign gives " is less than ", an unmarked one " less than ".
  const std::size_t kept = before.find_last_not_of(u' ');
  const bool marked = m.text().starts_with(kComparedMark) || (kept != View::npos && before[kept] == kComparedMark);
  return u" " + Text(marked ? u"is " : u"") + Text(words) + u" ";
}

Text Rules::namedLetters(View text) const {
  if (text.find_first_of(u"=<>+*/^()\u2264\u2265\u2260\u2248\u00d7\u00f7\u00b1") == View::npos) return Text(text);
  const Text guard = withoutAngles(text);
  // The patterns all run on the same unchanged copy and only collect positions, so one hit can't
  // disturb the context of another. The letter is the last character of its match, and the set
  // merges letters found by several patterns.
  std::set<std::size_t> positions;
  for (P place : {P::letterPlace1, P::letterPlace2, P::letterPlace3, P::letterPlace4, P::letterPlace5, P::letterPlace6,
                  P::letterPlace7, P::letterPlace8, P::letterPlace9}) {
    for (const PyMatch& m : rule(place).finditer(guard)) positions.insert(m.end() - 1);
  }
  if (positions.empty()) return Text(text);
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (positions.contains(i)) {
      // The capital between the two spelling marks takes the place of the letter; the rest of the
      // text is copied unchanged.
      out += kSpellOpen + pyUpper(text.substr(i, 1)) + kSpellClose;
    } else {
      out += text[i];
    }
  }
  return out;
}

Text Rules::joinedComparisons(View text) const {
  const Text guard = withoutAngles(text);
  return rule(P::joinedComparison).sub(text, [&](const PyMatch& m) {
    // Marks left by markComparisons stand between the sign and its left operand and would hide the
    // operand from the patterns below, so they are taken off this copy.
    Text before(text.substr(0, m.start()));
    while (!before.empty() && before.back() == kComparedMark) before.pop_back();
    const Text after(text.substr(m.end()));
    // A difference at this position means the sign is an angle bracket of a tag or placeholder,
    // which stays as written.
    if (guard[m.start()] != text[m.start()]) return Text(m.text());
    // A figure on one side is enough, but letters must stand on both sides; otherwise the sign is
    // left for later passes.
    const bool figure = rule(P::figureBefore).search(before) || rule(P::figureAfter).match(after);
    const bool letters = rule(P::letterBefore).search(before) && rule(P::letterAfter).match(after);
    if (!figure && !letters) return Text(m.text());
    return comparedWords(m, m.text() == u"<" ? u"less than" : u"greater than");
  });
}

Text Rules::markComparisons(View text) {
  const Text guard = withoutAngles(text);
  return rule(P::compared).sub(text, [&](const PyMatch& m) {
    const Text before = guard.substr(0, m.start());
    const Text after = guard.substr(m.end());
    // Group 1 is whatever comes before the sign in the match, so the sign sits right after it: a
    // match at 3 with one character in group 1 puts the sign at 4.
    const std::size_t signAt = m.start(1) + m.text(1).size();
    if (guard[signAt] != m.text(2)[0]) return Text(m.text());
    const auto value = rule(P::valueBefore).search(before);
    if (!value || !rule(P::valueAfter).match(after)) return Text(m.text());
    std::size_t operand = value->start();
    // A closing bracket is only the end of the operand, so its start is sought backwards. In "if
    // f(a(b))" the scan starts at 9, depth goes 1, 2, 1, 0 and stops at the "(" at 4; the loop
    // after it then takes in the name, giving 3.
    if (value->text() == u")" || value->text() == u"]") {
      const char16_t close = value->text()[0], open = close == u')' ? u'(' : u'[';
      int depth = 0;
      for (std::size_t i = operand + 1; i-- > 0;) {
        if (before[i] == close) ++depth;
        if (before[i] == open && --depth == 0) {
          operand = i;
          break;
        }
      }
      while (operand > 0 && isOperandCharacter(before[operand - 1])) --operand;
    }
    // What remains before the operand decides the mark. After "if" the sign is marked and read
    // with "is"; after a word outside clauseOpeners, such as "have", it stays unmarked and is read
    // without it.
    const Text prefix(pyRstrip(View(guard).substr(0, operand)));
    if (const auto word = rule(P::comparedWord).search(prefix);
        word && !contains(clauseOpeners(), pyLower(word->text()))) {
      return Text(m.text());
    }
    return kComparedMark + Text(m.text());
  });
}

Text Rules::signs(View input) {
  Text text(input);
  auto pass = [&](auto step) { text = guarded(text, step); };
  auto constant = [](View words) { return [words](const PyMatch&) { return Text(words); }; };

  // Must come first: namedLetters recognises variables by the signs around them, and the later
  // passes replace those signs with words.
  pass([&](View t) { return namedLetters(t); });
  if (text.find_first_of(u"<>") != Text::npos) pass([&](View t) { return joinedComparisons(t); });
  pass([&](View t) {
    return sub(P::sizeRange, t, [](const PyMatch& m) { return u" " + spelled(m[1]) + u" to " + spelled(m[2]) + u" "; });
  });
  pass([&](View t) { return sub(P::hashNumber, t, constant(u" number ")); });
  pass([&](View t) { return sub(P::hashCode, t, constant(u" number ")); });
  pass([&](View t) { return sub(P::hashtag, t, constant(u" hashtag ")); });
  pass([&](View t) { return sub(P::about, t, constant(u" about ")); });
  // Runs while the marks are still in the text, since comparedWords looks for them beside each
  // match.
  pass([&](View t) {
    return sub(P::comparisonWords, t, [&](const PyMatch& m) { return comparedWords(m, comparisonWords(m[1])); });
  });
  pass([&](View t) { return sub(P::ti, t, [](const PyMatch&) { return u" " + spelled(u"TI"); }); });
  // Group 1 supplies the first letter, so its case is kept: "R" gives "Reference number".
  pass([&](View t) { return sub(P::refNo, t, [](const PyMatch& m) { return Text(m[1]) + u"eference number"; }); });
  if (text.find(u'.') != Text::npos)
    pass([&](View t) { return sub(P::dottedRe, t, [&](const PyMatch& m) { return dotted(m); }); });
  pass([&](View t) { return sub(P::abbreviationRe, t, [&](const PyMatch& m) { return abbreviation(m); }); });
  // Both passes are skipped for text without digits. Glued forms are read before plain numbers,
  // which would otherwise take their digits first.
  if (rule(P::digit).hasMatch(text)) {
    pass([&](View t) { return sub(P::gluedRe, t, [&](const PyMatch& m) { return glued(m); }); });
    pass([&](View t) { return sub(P::numberRe, t, [&](const PyMatch& m) { return number(m); }); });
  }
  pass([&](View t) { return sub(P::slashWords, t, constant(u" ")); });
  pass([&](View t) {
    return sub(P::spacedComparison, t, [&](const PyMatch& m) {
      return comparedWords(m, m.text().find(u'<') != View::npos ? u"less than" : u"greater than");
    });
  });
  pass([&](View t) {
    return sub(P::symbolRe, t, [&](const PyMatch& m) {
      for (const auto& [symbol, words] : kSymbolWords) {
        if (symbol != m.text()) continue;
        // These three can follow a mark and so may gain "is"; the other symbols only get their
        // words with a space on each side, so "a&b" becomes "a and b".
        const bool comparison = symbol == u"\u2265" || symbol == u"\u2264" || symbol == u"\u2260";
        return comparison ? comparedWords(m, words) : u" " + Text(words) + u" ";
      }
      return Text(m.text());
    });
  });
  // Marks whose sign was never turned into words would otherwise stay in the result.
  return replaceAll(text, View(&kComparedMark, 1), u"");
}

}  // namespace tavro::tinyvoca::detail
