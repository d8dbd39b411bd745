/*
 * Turns matched quantities into spoken words, one Rules method per kind of match. square() and
 * measure() hand the written text back when they do not know the unit, so the figures stay in
 * place. number() weighs the most evidence: it tries a digit by digit reading, then model numbers
 * and years, and falls back to the plain number. To tell a year or an identifier from an amount it
 * looks at the words around the match, through the word sets at the top and counted().
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>

// Quantities: areas and volumes, numbers with units, fractions, and last
// of all every number that no other rule read.
namespace tavro::tinyvoca::detail {
namespace {

// Weaker evidence than surelyYears: one of these before the number keeps 2000 to 2099 a year when
// a counted-looking word follows, but is not enough for a number outside the common years.
const WordSet& yearContext() {
  static const WordSet set = words(
      u"in since by from until till before after during around circa of year early late mid summer winter spring fall "
      u"autumn class");
  return set;
}

// The words before a number outside the common years that make it a year,
// and the eras after one.
const WordSet& surelyYears() {
  static const WordSet set = words(u"in since until till circa year anno ad");
  return set;
}

const WordSet& eras() {
  static const WordSet set = words(u"ad bc bce ce");
  return set;
}

// Whether only blanks stand between a word and the number at start.
bool rightBefore(View text, std::size_t start, View word) {
  std::size_t i = start;
  while (i > 0 && cpIsSpace(text[i - 1])) --i;
  return i >= word.size() && text.substr(i - word.size(), word.size()) == word;
}

// Words that could pass the plural test in counted(): "ships" without its s is "ship", yet in
// "order 1234567 ships" nothing is being counted.
const WordSet& notCounted() {
  static const WordSet set = words(
      u"is was has does goes ships arrives departs leaves shows needs blocks remains includes contains says reads "
      u"starts ends closes opens runs takes comes this his its us as yes plus minus less");
  return set;
}

const WordSet& countedNouns() {
  // Taken ahead of the plural test, which "men" or "children" would fail for want of a final s.
  static const WordSet set = words(u"people men women children feet miles");
  return set;
}

bool one(View n) { return n == u"1" || n == u"1.0"; }

// A value of any size against a small bound.
bool below(const BigInt& n, std::int64_t bound) {
  // At most 18 digits reach stoll, so the value fits 64 bits; a longer number counts as not below
  // the bound.
  return n.digits.size() < 19 && static_cast<std::int64_t>(std::stoll(n.digits)) < bound;
}

}  // namespace

bool Rules::counted(View text, std::size_t index) const {
  const auto next = rule(P::wordAhead).match(text, index);
  if (!next) return false;
  const Text word = pyLower(next->text(1));
  if (contains(countedNouns(), word)) return true;
  // The plural is judged by spelling: "tickets" counts if "ticket" is a known word. Words of up to
  // three letters and those in "ss", such as "class", are refused first.
  if (word.size() <= 3 || !word.ends_with(u's') || word.ends_with(u"ss") || contains(notCounted(), word)) return false;
  return isWord_(View(word).substr(0, word.size() - 1));
}

Text Rules::square(const PyMatch& m) const {
  const View unit = m[2];
  const UnitWords inches{u"inch", u"inches"};
  const UnitWords* words = unit == u"in" ? &inches : unitFor(unit);
  if (!words) return Text(m.text());
  const View power = m[3];
  const Text kind = power == u"\u00b2" || power == u"2" ? u"square" : u"cubic";
  const Text n = decimalComma(m[1]);
  return u" " + numberWords(n) + u" " + kind + u" " + (one(n) ? words->singular : words->plural) + u" ";
}

Text Rules::measure(const PyMatch& m) const {
  const UnitWords* words = unitFor(m[3]);
  if (!words) return Text(m.text());
  const View text = m.searched();
  // A one-letter unit with a hyphen, apostrophe or slash right after it is probably part of
  // something longer, like the "m" of "5 m/s", so the match is left as written.
  if (cpLen(m[3]) == 1 && m.end(3) < text.size() && View(u"-'/").find(text[m.end(3)]) != View::npos) {
    return Text(m.text());
  }
  const Text n = decimalComma(m[1]);
  // A second number makes a range, which takes the plural whatever its numbers are.
  if (!m.text(2).empty()) {
    return u" " + numberWords(n) + u" to " + numberWords(decimalComma(m[2])) + u" " + words->plural + u" ";
  }
  const bool singular = one(n) || attributive(text, m.start(), m.end());
  return u" " + numberWords(n) + u" " + (singular ? words->singular : words->plural) + u" ";
}

Text Rules::vulgar(const PyMatch& m) const {
  // NFKC turns "½" into "1⁄2" with U+2044 between the digits, and the split relies on that
  // character. Alone it goes back as the figures "1/2"; after a whole number, as in "3½", it
  // becomes words joined by "and".
  const Text parts = nfkc(m[2]);
  const std::size_t slash = parts.find(u'\u2044');
  const std::int64_t numerator = smallInt(View(parts).substr(0, slash));
  const std::int64_t denominator = smallInt(View(parts).substr(slash + 1));
  if (!m.group(1)) return u" " + asciiNumber(numerator) + u"/" + asciiNumber(denominator) + u" ";
  return u" " + cardinalOf(m[1]) + u" and " + fractionWords(numerator, denominator, true) + u" ";
}

Text Rules::fraction(const PyMatch& m) const {
  // The date reading comes first; an absent or an empty result both mean that this is no date.
  if (auto date = shortDate(m); date && !date->empty()) return *date;
  const BigInt a = pyBigInt(m[1]), b = pyBigInt(m[2]);
  if (a.digits == "24" && b.digits == "7") return u" twenty four seven ";
  if (a.digits == b.digits) return u" " + cardinalBig(a) + u" " + cardinalBig(b) + u" ";
  // Fraction words need a numerator from 1 to 99 and a denominator from 2 to 100. So 3/4 is a
  // fraction, while 0/5 becomes "zero over five" and 3/1 "three over one".
  if (a.digits != "0" && below(a, 100) && !below(b, 2) && below(b, 101)) {
    return u" " + fractionWords(std::stoll(a.digits), std::stoll(b.digits)) + u" ";
  }
  return u" " + cardinalBig(a) + u" over " + cardinalBig(b) + u" ";
}

Text Rules::number(const PyMatch& m) const {
  const View text = m.searched();
  const View written = m.text();
  const Text s = replaceAll(written, u",", u"");
  const std::size_t n = cpLen(s);
  const bool plain = s.find(u'.') == Text::npos && written.find(u',') == View::npos && !s.starts_with(u'0');
  if (plain && n > 2) {
    const auto context = identifier(text, m.start());
    // The fewest digits that are read one by one. With no context it takes seven, and 4000000
    // still stays an amount because of its final 000.
    std::size_t least = 7;
    if (context == u"phone" || context == u"pin") least = 3;
    if (context == u"strong" || context == u"enter") least = 4;
    if (context == u"weak") least = 5;
    const bool enterYear = context == u"enter" && n == 4 && smallInt(s) >= 1900 && smallInt(s) <= 2099;
    const bool sure = context == u"pin" || context == u"strong" || context == u"enter";
    // After "pin", "strong" or "enter" a counted noun behind the number changes nothing; "phone",
    // "weak" and no context give way to it. A year from 1900 to 2099 after "enter" is kept for the
    // year branch below.
    if (n >= least && (context || !s.ends_with(u"000")) && !enterYear && (sure || !counted(text, m.end()))) {
      return u" " + digits(s, context == u"phone" ? u"oh" : u"zero") + u" ";
    }
  }
  if (plain && n == 4) {
    const std::int64_t v = smallInt(s);
    const std::size_t from = m.start() > 24 ? m.start() - 24 : 0;
    const auto runs = rule(P::letters).findall(text.substr(from, m.start() - from));
    bool yearWord = false;
    bool afterYear = false;
    if (!runs.empty()) {
      const Text last = pyLower(runs.back());
      yearWord = contains(yearContext(), last) || (last.size() >= 3 && monthNumber(last) > 0);
      // yearWord accepts punctuation between the word and the number, afterYear only blanks, since
      // it has to carry numbers such as 1066 alone.
      afterYear = contains(surelyYears(), last) && rightBefore(text, m.start(), runs.back());
    }
    const auto after = rule(P::wordAhead).match(text, m.end());
    const bool countedEnding = after && rule(P::countedEnding).search(pyLower(after->text(1)));
    if (after && contains(eras(), pyLower(after->text(1)))) afterYear = true;
    // Five capitals, a blank and the character before them are all the
    // model pattern can look at.
    const std::size_t near = m.start() > 8 ? m.start() - 8 : 0;
    const Text earlier(text.substr(near, m.start() - near));
    const auto model = rule(P::modelBefore).search(earlier);
    // Tested before the years, so that four digits after a model name are said in pairs even where
    // they would pass for a year.
    if (model && !contains(capitalWords(), model->text(1)) && !countedEnding) return u" " + pairs(v) + u" ";
    // "the year 1066", "in 1066", "since 2150", "1066 AD": the word before
    // or after says that a number outside the common years is a year, unless
    // a counted noun follows ("in 1050 cases").
    const bool earlyYear =
        ((v >= 1000 && v <= 1099) || v >= 2100) && afterYear && !countedEnding && !counted(text, m.end());
    if ((v >= 1100 && v <= 1999) || (v >= 2000 && v <= 2099 && (yearWord || !countedEnding)) || earlyYear) {
      return u" " + year(v) + u" ";
    }
  }
  return u" " + numberWords(written) + u" ";
}

}  // namespace tavro::tinyvoca::detail
