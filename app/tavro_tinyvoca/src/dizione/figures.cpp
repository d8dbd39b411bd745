/*
 * Rewrites money, times, dates, codes and measures as words by running one pattern after another
 * over the whole text. figures() holds the chain, and each pass works on what the pass before it
 * left, so moving a pass changes what later ones can find. Some passes only tidy the notation,
 * such as a decimal comma or a dotted time, for a later pass to read. A rule that declines its
 * match returns it unchanged, which leaves the figures to the passes that follow. The helpers at
 * the top hold the word lists and wordings that the rules share.
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>
#include <array>

// The figure chain: each step rewrites every match of one pattern, in an
// order where the surer readings claim their figures first. Money and
// clock times are here; dates, codes and quantities have files of their own.
namespace tavro::tinyvoca::detail {
namespace {

struct Currency {
  // An empty minor marks a currency without a smaller unit; amountWords then reads a fraction as a
  // decimal of the main unit.
  std::u16string_view key, main, mains, minor, minors;
};

// The first entry doubles as the fallback of currency(), so the order matters there.
constexpr std::array<Currency, 14> kCurrencies = {{
    {u"$", u"dollar", u"dollars", u"cent", u"cents"},
    {u"\u00a3", u"pound", u"pounds", u"penny", u"pence"},
    {u"\u20ac", u"euro", u"euros", u"cent", u"cents"},
    {u"\u00a5", u"yen", u"yen", u"", u""},
    {u"\u20b9", u"rupee", u"rupees", u"paisa", u"paise"},
    {u"USD", u"dollar", u"dollars", u"cent", u"cents"},
    {u"EUR", u"euro", u"euros", u"cent", u"cents"},
    {u"GBP", u"pound", u"pounds", u"penny", u"pence"},
    {u"JPY", u"yen", u"yen", u"", u""},
    {u"INR", u"rupee", u"rupees", u"paisa", u"paise"},
    {u"CHF", u"Swiss franc", u"Swiss francs", u"centime", u"centimes"},
    {u"CAD", u"Canadian dollar", u"Canadian dollars", u"cent", u"cents"},
    {u"AUD", u"Australian dollar", u"Australian dollars", u"cent", u"cents"},
    {u"CNY", u"yuan", u"yuan", u"", u""},
}};

const Currency& currency(View key) {
  for (const Currency& c : kCurrencies) {
    if (c.key == key) return c;
  }
  // An unknown or empty symbol is read as dollars.
  return kCurrencies[0];
}

View scaleWord(View scale) {
  const Text lower = pyLower(scale);
  if (lower == u"k") return u"thousand";
  if (lower == u"m") return u"million";
  if (lower == u"b" || lower == u"bn") return u"billion";
  if (lower == u"thousand") return u"thousand";
  if (lower == u"million") return u"million";
  if (lower == u"billion") return u"billion";
  // Whatever is not matched above ends up as "trillion", so a new scale in the money patterns
  // needs its own line here.
  return u"trillion";
}

// One of these among the four words before a pair of dotted numbers makes dotTimes() read them as
// clock times.
const WordSet& clockWords() {
  static const WordSet set = words(
      u"window slot open opens opening hours shift session served service available booked appointment delivery "
      u"arrive arrives arriving");
  return set;
}
// These overrule the clock reading in ratio(), so that "odds 10:30" is a ratio.
const WordSet& ratioWords() {
  static const WordSet set = words(u"ratio ratios scale odds aspect mix split proportion");
  return set;
}
// With one of these nearby, time() takes 45:30 as minutes and seconds.
const WordSet& durationWords() {
  static const WordSet set = words(u"lasted took duration runtime recording video clip track lap pace length long");
  return set;
}

bool anyIn(const std::vector<Text>& found, const WordSet& set) {
  for (const auto& w : found) {
    if (contains(set, w)) return true;
  }
  return false;
}

Text wordAfter(View text, std::size_t index) {
  const auto next = rule(P::wordAhead).match(text, index);
  // With no word ahead the result is empty, which matches none of the word sets.
  return next ? pyLower(next->text(1)) : Text();
}

Text continentalFix(const PyMatch& m) {
  // With "1.234.567" in the first group and "89" in the second the result is "1,234,567.89", the
  // notation the later passes expect.
  const std::vector<Text> pieces = splitOn(m[1], u'.');
  bool address = pieces.size() == 4;
  for (const auto& piece : pieces) address = address && smallInt(piece) < 256;
  // Four pieces, each below 256, look like a network address and keep their dots.
  if (address) return Text(m.text());
  Text out;
  for (const auto& piece : pieces) out += (out.empty() ? u"" : u",") + piece;
  return out + u"." + Text(m[2]);
}

// "0900 hours", "0900 hrs", "1400 h": two digits of the hour and two of the
// minute, said as a 24-hour clock is said ("oh nine hundred hours",
// "fourteen thirty hours").
Text hoursWords(const PyMatch& m) {
  const std::int64_t h = smallInt(m[1]), minutes = smallInt(m[2]);
  // Midnight's hour is "zero", without the "oh" of the other single digits: "0030" gives "zero
  // thirty hours" and "0905" gives "oh nine oh five hours".
  Text said = h == 0 ? Text(u"zero") : (h < 10 ? u"oh " : u"") + cardinal(h);
  said += minutes == 0 ? Text(u" hundred") : (minutes < 10 ? u" oh " : u" ") + cardinal(minutes);
  return u" " + said + u" hours";
}

// "6'2\"", "6′2″": feet and inches, said "six foot two".
Text feetAndInches(const PyMatch& m) { return u" " + cardinalOf(m[1]) + u" foot " + cardinalOf(m[2]) + u" "; }

// A measure and its unit, the unit singular for one or between "a" and a
// noun ("a six foot fence"), else plural.
Text measured(const PyMatch& m, View singular, View plural) {
  // The comparison is with the written "1", so "1.0" keeps the plural here.
  const bool one = m[1] == u"1";
  return u" " + numberWords(m[1]) + u" " +
         Text(one || attributive(m.searched(), m.start(), m.end()) ? singular : plural) + u" ";
}

// "6′", "10″", "a 6' fence", "a 12\" ruler", "3 in.": feet or inches alone.
// A straight double quote after a number closes a quotation when an odd
// number of them stands before it ("he said \"5\" twice").
Text feetOrInches(const PyMatch& m) {
  if (m[2] == u"\"") {
    const View before = m.searched().substr(0, m.start());
    if (std::count(before.begin(), before.end(), u'"') % 2 == 1) return Text(m.text());
  }
  return m[2] == u"′" || m[2] == u"'" ? measured(m, u"foot", u"feet") : measured(m, u"inch", u"inches");
}

// Expands one entry of the chat table. A lone "-" leaves just a blank, so the form goes unspoken,
// and a word that starts with an asterisk is spelled out without it.
Text chatText(View entry) {
  if (entry == u"-") return u" ";
  Text out;
  for (const auto& word : pySplit(entry)) {
    if (!out.empty()) out += u' ';
    out += word.starts_with(u'*') ? spelled(View(word).substr(1)) : word;
  }
  return u" " + out + u" ";
}

}  // namespace

// Words for an amount without its sign. With a scale the decimals stay with the number and the
// unit is plural: "$2.5m" gives "two point five million dollars". Without one, a fraction of up to
// two digits becomes the smaller unit.
Text Rules::amountWords(View symbol, View whole, View fraction, View scale) const {
  const Currency& c = currency(symbol);
  if (!scale.empty()) {
    const Text amount = Text(whole) + (fraction.empty() ? u"" : u"." + Text(fraction));
    return numberWords(amount) + u" " + Text(scaleWord(scale)) + u" " + Text(c.mains);
  }
  // Three or more decimals cannot be said as cents, and a currency without a smaller unit has no
  // word for them.
  if (!fraction.empty() && (cpLen(fraction) > 2 || c.minor.empty())) {
    return numberWords(Text(whole) + u"." + Text(fraction)) + u" " + Text(c.mains);
  }
  const BigInt main = pyBigInt(whole);
  // A missing digit is padded on the right, so "$1.5" is one dollar and fifty cents, not five; no
  // fraction at all becomes "00".
  Text cents(fraction);
  while (cpLen(cents) < 2) cents += u'0';
  const std::int64_t minor = smallInt(cents);
  Text out;
  // A zero main part is left out when there are cents, so "$0.05" is "five cents", but "$0.00"
  // still says "zero dollars".
  if (main.digits != "0" || minor == 0) out = cardinalBig(main) + u" " + Text(main.digits == "1" ? c.main : c.mains);
  if (minor != 0) {
    if (!out.empty()) out += u" and ";
    out += cardinal(minor) + u" " + Text(minor == 1 ? c.minor : c.minors);
  }
  return out;
}

// Serves the patterns with the sign before and after the number alike, because it reads named
// groups and takes an absent one as empty. Commas and blanks that group thousands are dropped
// first, as amountWords needs bare digits.
Text Rules::moneyWords(const PyMatch& m) const {
  Text whole;
  for (char16_t unit : m.named(u"whole").value_or(u"")) {
    if (unit != u',' && unit != u' ') whole += unit;
  }
  const Text amount = amountWords(m.named(u"symbol").value_or(u""), whole, m.named(u"fraction").value_or(u""),
                                  m.named(u"scale").value_or(u""));
  // The minus may stand in either of two places in the match; both give one "minus" at the front.
  const bool minus = !m.named(u"minus").value_or(u"").empty() || !m.named(u"inner").value_or(u"").empty();
  return (minus ? u" minus " : u" ") + amount + u" ";
}

// Builds the AM or PM between the spelling marks, or nothing when neither letter was found. The
// last dot of "p.m." may also end the sentence; since the match has swallowed it, it is then put
// back as " .".
Text Rules::halfDayWords(const PyMatch& m, View dotted, View plain) const {
  const View letter = !dotted.empty() ? dotted : plain;
  if (letter.empty()) return u"";
  const bool end = !dotted.empty() && m.text().ends_with(u'.') && sentenceEndsAt(m.searched(), m.end());
  return kSpellOpen + pyUpper(letter) + u"M" + kSpellClose + (end ? u" ." : u"") + u" ";
}

// Writes the two times with colons, "9.30-17.00" as "9:30-17:00", and leaves the wording to the
// clock passes after it. Without a clock word before them, or with an hour above 23, they stay as
// written, since they may be decimals.
Text Rules::dotTimes(const PyMatch& m) const {
  const bool hours = smallInt(m[1]) <= 23 && smallInt(m[4]) <= 23;
  if (hours && anyIn(before(m.searched(), m.start(), 4), clockWords()) &&
      !dotTimesFollowing_->match(m.searched(), m.end())) {
    return Text(m[1]) + u":" + Text(m[2]) + Text(m[3]) + Text(m[4]) + u":" + Text(m[5]);
  }
  return Text(m.text());
}

Text Rules::ratio(const PyMatch& m) const {
  const View first = m[1], second = m[2];
  // Up to two digits, then two digits beginning with 0 to 5, could be a clock time. So "4:30" is
  // left for the time pass unless a ratio word is near, while "16:9" is a ratio at once.
  if (cpLen(first) <= 2 && cpLen(second) == 2 && second[0] >= u'0' && second[0] <= u'5') {
    const bool near = anyIn(before(m.searched(), m.start(), 3), ratioWords()) ||
                      contains(ratioWords(), wordAfter(m.searched(), m.end()));
    if (!near) return Text(m.text());
  }
  return u" " + numberWords(first) + u" to " + numberWords(second) + u" ";
}

Text Rules::time(const PyMatch& m) const {
  const std::int64_t h = smallInt(m[1]), minutes = smallInt(m[2]);
  const auto seconds = m.group(3);
  const bool letter = !m.text(4).empty() || !m.text(5).empty();
  const auto earlier = before(m.searched(), m.start(), 3);
  const bool at = !earlier.empty() && earlier.back() == u"at";
  // Three numbers with no half-day letter and no "at" before them are a length of time, handled at
  // the end; the rest is read as a clock.
  if (!seconds || letter || at) {
    // No clock has an hour of 25 or more. "lasted 45:30" becomes 45 minutes and 30 seconds, and
    // without a duration word the numbers are just said in turn, "forty five thirty".
    if (h >= 25 && !seconds && !letter) {
      const bool lasting =
          anyIn(earlier, durationWords()) || contains(durationWords(), wordAfter(m.searched(), m.end()));
      if (lasting) return u" " + duration(0, h, minutes) + u" ";
      return u" " + cardinal(h) + u" " + (minutes < 10 ? u"oh " : u"") + cardinal(minutes) + u" ";
    }
    // An impossible hour that comes with seconds or a half-day letter is left as written.
    if (h >= 25) return Text(m.text());
    Text said = cardinal(h);
    if (minutes != 0) {
      said += (minutes >= 10 ? u" " : u" oh ") + cardinal(minutes);
    } else if (!letter) {
      // On the full hour 0 is "midnight", 1 to 12 take "o'clock" and later hours "hundred", as in
      // "thirteen hundred". With AM or PM the bare hour is enough.
      said = h == 0 ? Text(u"midnight") : h <= 12 ? cardinal(h) + u" o'clock" : cardinal(h) + u" hundred";
    }
    if (seconds) {
      const std::int64_t s = smallInt(*seconds);
      said += u" and " + cardinal(s) + (s == 1 ? u" second" : u" seconds");
    }
    return u" " + said + u" " + halfDayWords(m, m.text(4), m.text(5));
  }
  return u" " + duration(h, minutes, smallInt(*seconds)) + u" ";
}

Text Rules::chatForm(const PyMatch& m) const {
  // The lookup is in lower case, so a key in chat_ with a capital would not be found.
  const auto it = chat_.find(pyLower(m.text()));
  return it == chat_.end() ? Text(m.text()) : chatText(it->second);
}

Text Rules::figures(View input) {
  Text text(input);
  auto pass = [&](P which, std::function<Text(const PyMatch&)> rule) {
    // Every pass reads and replaces the same text variable, through guarded(), so the calls below
    // have to run in the order they stand.
    text = guarded(text, [&](View t) { return sub(which, t, rule); });
  };
  auto templated = [&](P which, View replacement) {
    text = guarded(text, [&](View t) { return subTemplate(which, t, replacement); });
  };
  auto constant = [](View words) { return [words](const PyMatch&) { return Text(words); }; };
  auto with = [this](Text (Rules::*rule)(const PyMatch&) const) {
    return [this, rule](const PyMatch& m) { return (this->*rule)(m); };
  };

  pass(P::formulaEnd, [](const PyMatch& m) { return Text(m.text().substr(0, m.text().size() - 1)) + kFormulaEnd; });
  // Number notation is settled before money, so that moneyWords finds a decimal point and not a
  // comma.
  pass(P::continental, continentalFix);
  templated(P::commaAfterSign, u"\\1.\\2");
  templated(P::commaBeforeSign, u"\\1.\\2");
  pass(P::money, with(&Rules::moneyWords));
  // Has to come before moneyAfter, which turns the sign that this pattern looks for into words.
  templated(P::rangeBeforeSign, u"\\1 to ");
  pass(P::moneyAfter, with(&Rules::moneyWords));
  pass(P::cents, [](const PyMatch& m) { return u" " + numberWords(m[1]) + (m[1] == u"1" ? u" cent " : u" cents "); });
  pass(P::zone, [](const PyMatch& m) { return Text(m[1]) + u" " + spelled(m[2]); });
  // Dotted times get their colon here and in the next pass, before the ratio and time passes,
  // which read colons.
  templated(P::dotHalfDay, u"\\1:\\2");
  pass(P::dotTimesRe, with(&Rules::dotTimes));
  templated(P::clockRange, u"\\1 to ");
  // Comes before the times: ratio() takes what it is sure of and hands possible clock times on
  // unchanged.
  pass(P::ratioRe, with(&Rules::ratio));
  pass(P::timeRe, with(&Rules::time));
  pass(P::hourRe, [this](const PyMatch& m) {
    return u" " + cardinal(smallInt(m[1])) + u" " + halfDayWords(m, m.text(2), m.text(3));
  });
  pass(P::hoursRe, hoursWords);
  // Changes no text. analyseDates has to see the dates while they are still figures, so it runs
  // after the times and before the first date pass.
  text = guarded(text, [&](View t) {
    analyseDates(t);
    return Text(t);
  });
  auto isoDate = [this](const PyMatch& m) {
    // The groups come as year, month, day, while date() takes month, day, year. When it gives no
    // reading, the match stays as it was.
    return date(static_cast<int>(smallInt(m[2])), static_cast<int>(smallInt(m[3])), m[1]).value_or(Text(m.text()));
  };
  pass(P::isoDate, isoDate);
  pass(P::isoSlashDate, isoDate);
  pass(P::dotDateRe, with(&Rules::dotDate));
  pass(P::slashDateRe, with(&Rules::slashDate));
  // Several days sharing one month are read before the single days, which would otherwise take one
  // of them with the month and strand the rest.
  pass(P::monthDays, with(&Rules::daysOfMonth));
  pass(P::daysMonth, with(&Rules::daysOfMonth));
  pass(P::monthDay, [this](const PyMatch& m) {
    return date(monthNumber(m[1]), static_cast<int>(smallInt(m[2])), m.text(3)).value_or(Text(m.text()));
  });
  pass(P::dayMonthRe, with(&Rules::dayMonth));
  pass(P::phoneRe, with(&Rules::phone));
  pass(P::shortPhone, with(&Rules::phone));
  pass(P::versionRe, [](const PyMatch& m) {
    Text said;
    // The separator is skipped while said is still empty, so " point " stands only between the
    // parts.
    for (const auto& part : splitOn(m[2], u'.')) said += (said.empty() ? u"" : u" point ") + versionPart(part);
    const Text letter = m.group(1) ? spelled(m[1]) + u" " : u"";
    const Text build = m.text(3).empty() ? u"" : u" dash " + numberWords(m[3]);
    return u" " + letter + said + build + u" ";
  });
  pass(P::vVersion, [](const PyMatch& m) {
    return u" " + spelled(m[1]) + u" " + cardinalOf(m[2]) + u" point " + minor(m[3]) + u" ";
  });
  pass(P::namedVersion, [](const PyMatch& m) {
    Text said = Text(m[1]) + Text(m[2]) + cardinalOf(m[3]) + u" point " + minor(m[4]);
    // A second version after the first, such as the end of a range, is optional and keeps the text
    // that joins the two.
    if (m.group(5)) said += Text(m[5]) + cardinalOf(m[6]) + u" point " + minor(m[7]);
    return said + u" ";
  });
  pass(P::codeRe, with(&Rules::code));
  pass(P::slashed, [](const PyMatch& m) { return u" " + digitGroups(splitOn(m[1], u'/')) + u" "; });
  pass(P::groupedRe, with(&Rules::grouped));
  pass(P::minusRe, constant(u" minus "));
  pass(P::byRe, constant(u" by "));
  pass(P::timesRe, constant(u" times "));
  pass(P::chatFormRe, with(&Rules::chatForm));
  pass(P::decades, [](const PyMatch& m) {
    const std::int64_t value = smallInt(m[1]);
    // "1990s" is the plural of a year and "90s" the plural of a plain number, "nineties".
    return u" " + pluralOf(cpLen(m[1]) == 4 ? year(value) : cardinal(value)) + u" ";
  });
  pass(P::ordinalRe, [](const PyMatch& m) { return u" " + ordinalOf(m[1]) + u" "; });
  pass(P::resolution, [](const PyMatch& m) { return u" " + pairs(smallInt(m[1])) + u" " + spelled(m[2]) + u" "; });
  pass(P::percent, [](const PyMatch& m) { return u" " + numberWords(m[1]) + u" percent "; });
  // Feet with inches come before either alone; the next pass would read the feet of 6'2" by
  // themselves.
  pass(P::feetInches, feetAndInches);
  pass(P::feetOrInches, feetOrInches);
  // Areas and volumes go before the plain units, so that a unit is not read without its power.
  pass(P::areaPlain, with(&Rules::square));
  // The unit pattern is a member of its own, not an entry of P, so it cannot go through pass().
  text = guarded(text, [&](View t) { return unit_->sub(t, [this](const PyMatch& m) { return measure(m); }); });
  pass(P::degreesRe, [](const PyMatch& m) { return measured(m, u"degree", u"degrees"); });
  // Before the plain fractions, which would take the 1/2 out of "1 1/2" and leave the 1 behind.
  pass(P::mixedFractionRe, mixedFraction);
  pass(P::fractionRe, with(&Rules::fraction));
  // Two years are tried before the general range, which would say them as plain numbers.
  pass(P::yearRange,
       [](const PyMatch& m) { return u" " + year(smallInt(m[1])) + u" to " + year(smallInt(m[2])) + u" "; });
  pass(P::range, [](const PyMatch& m) { return u" " + numberWords(m[1]) + u" to " + numberWords(m[2]) + u" "; });
  pass(P::timesSuffix, [](const PyMatch& m) { return u" " + numberWords(m[1]) + u" times "; });
  pass(P::power, constant(u" to the power of "));
  return text;
}

}  // namespace tavro::tinyvoca::detail
