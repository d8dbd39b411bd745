/*
 * Reads numeric dates aloud and decides whether day or month comes first. analyseDates has to see
 * the text before shortDate and slashDate run, because it sets dayFirst_ and sawFullDate_, which
 * they use to settle ambiguous figures. Most readers end in date, which checks the ranges and
 * returns nothing for an impossible pair, so that the caller can keep the text as written.
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <array>

// Dates written with numbers, and whether a text's slashed dates put the
// day or the month first.
namespace tavro::tinyvoca::detail {
namespace {

const WordSet& dateBefore() {
  static const WordSet set = words(
      u"on dated due until till by since from before after for shipped delivered arriving arrives arrive arrived "
      u"expires expired ends ending starts starting begins beginning monday tuesday wednesday thursday friday "
      u"saturday sunday mon tue tues wed thu thur thurs fri sat sun");
  return set;
}

// "3/4" passes as a fraction, while "4/3" and "3/7" do not: the first number must be smaller and
// the second a listed denominator.
bool fractionLike(std::int64_t d, std::int64_t e) {
  static constexpr std::array<std::int64_t, 11> kDenominators = {2, 3, 4, 5, 6, 8, 10, 16, 32, 64, 100};
  return d < e && std::find(kDenominators.begin(), kDenominators.end(), e) != kDenominators.end();
}

// The test for a number above 0 comes first, so monthName is never asked about a month that was
// not recognised.
bool fullMonthName(View written) { return monthNumber(written) > 0 && monthName(monthNumber(written)) == written; }

int dayOf(View text) { return static_cast<int>(smallInt(text)); }

}  // namespace

void Rules::analyseDates(View text) {
  bool dayThenMonth = false, monthThenDay = false;
  for (const PyMatch& m : rule(P::seenDates).finditer(text)) {
    const std::int64_t first = smallInt(m[1]), second = smallInt(m[2]);
    // "24/7" is the usual phrase rather than 24 July, so it must not count as evidence for day
    // first.
    if (first == 24 && second == 7) continue;
    dayThenMonth = dayThenMonth || (first >= 13 && second <= 12);
    monthThenDay = monthThenDay || (second >= 13 && first <= 12);
  }
  // Day first needs evidence for it and none against: a text with both "25/3" and "3/25" falls
  // back to month first.
  dayFirst_ = dayThenMonth && !monthThenDay;
  sawFullDate_ = rule(P::fullSlashDate).hasMatch(text);
}

std::optional<Text> Rules::date(int month, int day, View yearText, bool longForm) const {
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const Text name(monthName(month));
  Text said = longForm ? u"the " + ordinal(day) + u" of " + name : name + u" " + ordinal(day);
  if (!yearText.empty()) {
    const std::int64_t value = smallInt(yearText);
    // A four-digit year goes through year; a shorter one is read as a number, with "05" becoming
    // "oh five".
    said += u" " + (cpLen(yearText) == 4 ? year(value) : (value < 10 ? u"oh " : u"") + cardinal(value));
  }
  return u" " + said + u" ";
}

std::optional<Text> Rules::shortDate(const PyMatch& m) const {
  const View first = m[1], second = m[2];
  if (cpLen(first) > 2 || cpLen(second) > 2) return std::nullopt;
  const std::int64_t d = pyInt(first), e = pyInt(second);
  const auto earlier = before(m.searched(), m.start(), 4);
  const Text last = earlier.empty() ? Text() : earlier.back();
  // With "card" among the four words before, "05/27" is an expiry date, May and year(2027). This
  // must come before the date tests, which would take 27 as a day.
  if (d >= 1 && d <= 12 && e >= 20 && e <= 49 && std::find(earlier.begin(), earlier.end(), u"card") != earlier.end()) {
    return u" " + Text(monthName(static_cast<int>(d))) + u" " + year(2000 + e) + u" ";
  }
  const bool zeroFirst = (cpLen(first) == 2 && first[0] == u'0') || (cpLen(second) == 2 && second[0] == u'0');
  const bool dayThenMonth = d >= 13 && d <= 31 && e <= 12 && !(d == 24 && e == 7);
  // "on 3/4" is always a date, but after the other listed words a likely fraction stays one, so
  // "by 3/4" needs another sign.
  const bool dateWord = last == u"on" || (contains(dateBefore(), last) && !fractionLike(d, e));
  const bool amongDates = sawFullDate_ && !fractionLike(d, e) && d != e;
  if (!zeroFirst && !dayThenMonth && !dateWord && !amongDates) return std::nullopt;
  // "3/4" is 4 March by default and 3 April when dayFirst_ is set. "3/25" is 25 March either way,
  // since 25 cannot be a month.
  if (d <= 12 && (!dayFirst_ || e > 12)) return date(static_cast<int>(d), static_cast<int>(e), u"");
  return date(static_cast<int>(e), static_cast<int>(d), u"");
}

Text Rules::dotDate(const PyMatch& m) const {
  int a = dayOf(m[1]), b = dayOf(m[2]);
  // Dotted dates are taken as day first whatever dayFirst_ says; only a second number above 12
  // swaps them, so "03.25.2024" gives month 3, day 25.
  if (b > 12 && a <= 12) std::swap(a, b);
  return date(b, a, m[3]).value_or(Text(m.text()));
}

Text Rules::slashDate(const PyMatch& m) const {
  const int a = dayOf(m[1]), b = dayOf(m[2]);
  // dayFirst_ is ignored when the second number cannot be a month, which keeps "3/25/2024"
  // readable in a day-first text.
  const bool dayThenMonth = (a >= 13 && b <= 12) || (dayFirst_ && b <= 12);
  return (dayThenMonth ? date(b, a, m[3]) : date(a, b, m[3])).value_or(Text(m.text()));
}

Text Rules::daysOfMonth(const PyMatch& m) const {
  // A letter at the start of group 1 tells the two layouts apart: "May 3-5" gives "May third to
  // fifth", "3-5 May" gives "the third to the fifth of May". The days are checked here because
  // this path does not go through date.
  const bool monthFirst = cpIsAlpha(m[1][0]);
  const View monthWritten = monthFirst ? m[1] : m[3];
  const int firstDay = dayOf(monthFirst ? m[2] : m[1]);
  const int lastDay = dayOf(monthFirst ? m[3] : m[2]);
  if (firstDay < 1 || firstDay > 31 || lastDay < 1 || lastDay > 31) return Text(m.text());
  const Text name(monthName(monthNumber(monthWritten)));
  Text said = monthFirst ? name + u" " + ordinal(firstDay) + u" to " + ordinal(lastDay)
                         : u"the " + ordinal(firstDay) + u" to the " + ordinal(lastDay) + u" of " + name;
  if (!m.text(4).empty()) said += u" " + year(smallInt(m[4]));
  return u" " + said + u" ";
}

Text Rules::dayMonth(const PyMatch& m) const {
  const auto said = date(monthNumber(m[2]), dayOf(m[1]), m.text(4), true);
  if (!said) return Text(m.text());
  // A full stop after a month written out ends the sentence; after a
  // shortened month it was the abbreviation's.
  return *said + (!m.text(3).empty() && fullMonthName(m[2]) ? u". " : u"");
}

}  // namespace tavro::tinyvoca::detail
