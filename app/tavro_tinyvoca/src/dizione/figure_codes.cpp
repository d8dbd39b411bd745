/*
 * Turns matched phone numbers, hyphenated codes and spaced groups into words, or gives back the
 * matched text when it looks like an ordinary number, range or word. code splits its match on
 * hyphens and leaves the decision to codeWords, whose empty result means "leave as written";
 * grouped decides for itself. Both consult identifier about the searched text where the shape
 * alone does not settle the matter. Spoken results are padded with blanks so that they cannot run
 * into the neighbouring words.
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>

// Figures that are identifiers: telephone numbers, hyphenated codes and
// blank-separated groups of digits and capitals.
namespace tavro::tinyvoca::detail {
namespace {

bool isYear(View part) {
  if (cpLen(part) != 4) return false;
  const std::int64_t value = smallInt(part);
  return value >= 1000 && value <= 2100;
}

bool leadingZero(View part) { return cpLen(part) >= 2 && part[0] == u'0'; }

}  // namespace

Text Rules::phone(const PyMatch& m) const {
  Text out;
  // Group 0 is the whole match, so the parts start at 1, and groups that took no part are skipped
  // without leaving a stray comma.
  for (std::size_t g = 1; g <= m.groupCount(); ++g) {
    const View part = m.text(g);
    if (part.empty()) continue;
    if (!out.empty()) out += u", ";
    out += part == u"800" ? Text(u"eight hundred") : digits(part, u"oh");
  }
  return u" " + out + u" ";
}

std::optional<Text> Rules::codeWords(const std::vector<Text>& parts, const PyMatch& m) const {
  const View code = m[2];
  if (std::none_of(code.begin(), code.end(), [](char16_t c) { return cpIsDecimal(c); })) return std::nullopt;
  std::vector<char> kinds;
  for (const auto& part : parts) {
    const auto cps = codePoints(part);
    const std::size_t numbers = static_cast<std::size_t>(std::count_if(cps.begin(), cps.end(), cpIsDecimal));
    // 'd' is all digits, 'm' digits mixed with anything else, 'u' capitals and 'l' the rest, so
    // "Ab" counts as 'l'.
    kinds.push_back(numbers == cps.size() ? 'd' : numbers > 0 ? 'm' : isUpper(part) ? 'u' : 'l');
  }
  const bool hash = m.group(1).has_value();
  if (std::all_of(kinds.begin(), kinds.end(), [](char k) { return k == 'd'; })) {
    if (parts.size() == 2 && !hash && !leadingZero(parts[0]) && !leadingZero(parts[1])) {
      const std::size_t shorter = std::min(cpLen(parts[0]), cpLen(parts[1]));
      // "1234-5678" is read as digits at once, but "1990-1995" could be a span of years and
      // "555-1234" has a short side, so those two need identifier to answer strong or pin.
      if (shorter > 3 && !(isYear(parts[0]) && isYear(parts[1]))) return digitGroups(parts);
      const auto kind = identifier(m.searched(), m.start());
      if (kind == u"strong" || kind == u"pin") return digitGroups(parts);
      return std::nullopt;
    }
    return digitGroups(parts);
  }
  if (parts.size() == 2 && kinds[1] == 'd' && (kinds[0] == 'u' || kinds[0] == 'l')) {
    // "covid-19" stops here and keeps its spelling, while a single small letter, as in "x-100",
    // goes on to be spelled.
    if ((kinds[0] == 'l' && cpLen(parts[0]) > 1) || readsAsWord(parts[0])) return std::nullopt;
    // A short number of any length ("1" followed by many zeros) reads whole.
    if (shortNumber(parts[1])) return spelled(parts[0]) + u" " + cardinalOf(parts[1]);
    return spelled(parts[0]) + u" , " + digits(parts[1]);
  }
  if (parts.size() == 2 && kinds[0] == 'd') {
    // Leaves forms such as "10-year" and "3-D" as written.
    if (kinds[1] == 'l' || cpLen(parts[1]) == 1 || rule(P::digitsLetters).fullmatch(parts[1])) return std::nullopt;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (kinds[i] == 'l' && cpLen(parts[i]) > 2) return std::nullopt;
    if (kinds[i] == 'm' && rule(P::ordinalGroup).fullmatch(parts[i])) return std::nullopt;
  }
  const bool anyCapital = std::any_of(code.begin(), code.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
  const bool anyLowerOrMixed = std::any_of(kinds.begin(), kinds.end(), [](char k) { return k == 'l' || k == 'm'; });
  // Without an ASCII capital, letters among the parts are no sign of a code, so "12a-34b" stays as
  // it is.
  if (!anyCapital && anyLowerOrMixed) return std::nullopt;
  Text out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!out.empty()) out += u" , ";
    const Text& part = parts[i];
    // Letter parts under four characters are spelled out, those of four or five only when isWord_
    // does not know them in lower case, and longer ones are kept whole to be read as words.
    const std::size_t n = cpLen(part);
    if (kinds[i] == 'd') {
      out += digits(part);
    } else if (kinds[i] == 'm') {
      out += alnum(part);
    } else if (n < 4 || (n <= 5 && !isWord_(pyLower(part)))) {
      out += spelled(part);
    } else {
      out += part;
    }
  }
  return out;
}

Text Rules::code(const PyMatch& m) const {
  const auto said = codeWords(splitOn(m[2], u'-'), m);
  if (!said) return Text(m.text());
  return (m.group(1) ? u" number " : u" ") + *said + u" ";
}

Text Rules::grouped(const PyMatch& m) const {
  const View core = m.named(u"core") ? *m.named(u"core") : m.named(u"core2").value_or(u"");
  const std::vector<Text> groups = splitOn(core, u' ');
  const auto lead = m.named(u"lead");
  const auto trail = m.named(u"trail");
  // A lead found in capitalWords is an ordinary word that happens to be in capitals: it and the
  // trail are put back unchanged. Any other lead or trail belongs to the identifier and is spelled
  // out.
  const bool plainLead = lead && contains(capitalWords(), *lead);
  const Text front = plainLead ? Text(*lead) + u" " : u"";
  const Text end = plainLead && trail && !trail->empty() ? u" " + Text(*trail) : u"";
  const bool spellLead = lead && !plainLead;
  const bool spellTrail = trail && !plainLead;
  const bool plus = m.named(u"plus").has_value();
  const auto context = identifier(m.searched(), m.start());
  const bool allDigits = std::all_of(groups.begin(), groups.end(), [](const Text& g) { return isAsciiDigits(g); });

  if (allDigits && !plus && !spellLead && !context) {
    const bool unitAfter = counted(m.searched(), m.end()) || unitAhead_->match(m.searched(), m.end());
    const bool thousands = groups[0][0] != u'0' && groups[0].size() <= 3 &&
                           std::all_of(groups.begin() + 1, groups.end(), [](const Text& g) { return g.size() == 3; });
    // "12 000" becomes "12,000" on the strength of its last group. "1 234 567" is joined only when
    // a unit or counted thing follows, since it could as well be an identifier.
    if (thousands && (groups.back() == u"000" || (unitAfter && groups.size() > 2))) {
      Text joined;
      for (const auto& g : groups) joined += (joined.empty() ? u"" : u",") + g;
      return front + joined + end;
    }
    const bool longGroup = std::any_of(groups.begin(), groups.end(), [](const Text& g) { return g.size() > 2; });
    // Plain neighbouring numbers such as "12 34" or "5 10 15" are left alone. "555 123 4567" goes
    // on because it has three groups and a long one, and "020 7946" because of its leading zero.
    if ((groups[0].size() == 1 || groups[0][0] != u'0') && (groups.size() < 3 || !longGroup)) return Text(m.text());
  }
  if (!allDigits && !plus && !spellLead && !context) return Text(m.text());
  std::size_t totalDigits = 0;
  for (const auto& g : groups) totalDigits += g.size();
  // "020 7946 0958" starts with a zero and has 11 digits, so its zeros are said "oh" even when
  // nothing around it suggests a phone.
  const bool oh = plus || context == u"phone" || (allDigits && groups[0][0] == u'0' && totalDigits > 9);
  const View zero = oh ? u"oh" : u"zero";
  Text said;
  if (allDigits) {
    said = digitGroups(groups, zero);
  } else {
    for (const auto& g : groups)
      said += (said.empty() ? u"" : u" , ") + (isAsciiDigits(g) ? digits(g, zero) : alnum(g, zero));
  }
  if (spellLead) said = spelled(*lead) + u" , " + said;
  if (spellTrail) said += u" , " + spelled(*trail);
  return front + (plus ? u" plus " : u" ") + said + u" " + end;
}

}  // namespace tavro::tinyvoca::detail
