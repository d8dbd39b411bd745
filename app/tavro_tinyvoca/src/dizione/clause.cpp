/*
 * Fits the words of a clause together after their phones are known. stressClause gives or takes
 * stress by each unit's kind, joinClause changes word ends that meet a vowel, and groups merges
 * units marked as joined. The first two rewrite the phones inside the units. Stress has to come
 * first, because a final form replaces the phones whole and would wipe out a join made earlier.
 */
#include "tavro_tinyvoca/dizione/clause.hpp"

#include "phone_rules.hpp"

#include <algorithm>
#include <array>

namespace tavro::tinyvoca {
namespace {

using View = std::u16string_view;

bool hasStress(const Phones& phones, int stress) {
  return std::any_of(phones.begin(), phones.end(), [&](const Ph& ph) { return ph.stress == stress; });
}

bool hasVowel(const Phones& phones) {
  return std::any_of(phones.begin(), phones.end(), [](const Ph& ph) { return isVowelPhone(ph.phone); });
}

Phones unstressed(Phones phones) {
  for (Ph& ph : phones) ph.stress = 0;
  return phones;
}

// A unit's ready-made final form wins, since its vowel may differ from the weak form; otherwise
// the stress alone is raised.
Phones promoted(const Unit& unit) { return unit.finalForm ? *unit.finalForm : promote(unit.phones); }

// The unit's phones once its class has met the rest of the clause.
Phones settled(const Unit& unit, bool primaryFollows, bool first, bool last) {
  // Weak kinds give up their stress while something stronger follows. A "ur" unit before a primary
  // is unstressed, but as the last unit it is promoted; "uf" looks at its place instead, and "si"
  // keeps its own stress before a primary only as first unit. Kinds not tested here keep their
  // phones.
  const View kind = unit.kind;
  if (kind == u"u") return unstressed(unit.phones);
  if (kind == u"uf") return last ? promoted(unit) : unstressed(unit.phones);
  if (kind == u"ur") return primaryFollows ? unstressed(unit.phones) : promoted(unit);
  if (kind == u"s") return primaryFollows ? unit.phones : promoted(unit);
  if (kind == u"si") {
    if (!primaryFollows) return promoted(unit);
    return first ? unit.phones : unstressed(unit.phones);
  }
  if (kind == u"pf") return last ? promoted(unit) : unit.phones;
  return unit.phones;
}

// r-coloured vowels that lose their r to the seam and say it before the
// next word's vowel.
constexpr std::array<std::pair<View, View>, 6> kSeams = {{
    {u"\u0251\u02d0\u0279", u"\u0251\u02d0"},
    {u"\u0254\u02d0\u0279", u"\u0254\u02d0"},
    {u"o\u02d0\u0279", u"o\u02d0"},
    {u"\u026a\u0279", u"\u026a"},
    {u"\u025b\u0279", u"\u025b"},
    {u"\u028a\u0279", u"\u028a"},
}};
// These vowels stay whole and gain a kR, whereas those in kSeams first give up the r they contain.
constexpr std::array<View, 3> kLinking = {u"\u025a", u"\u025c\u02d0", u"a\u026a\u025a"};

View lastWord(View text) {
  const std::size_t space = text.rfind(u' ');
  return space == View::npos ? text : text.substr(space + 1);
}

// With no space find returns npos, and substr then takes the whole text.
View firstWord(View text) { return text.substr(0, text.find(u' ')); }

// Both units need phones and b must begin with a vowel, which joinClause checks. The changes go
// into a copy, so an early return leaves a as it was.
void joinPair(Unit& a, const Unit& b) {
  Phones phones = a.phones;
  Ph& last = phones.back();
  const View ending = lastWord(a.text), next = firstWord(b.text);
  // "the" and "to" are tested ahead of and, or and if, so their vowel changes before those words
  // too.
  if (ending == u"the" && last.phone == kSchwa) {
    last.phone = u"\u026a";
  } else if (ending == u"to" && last.phone == kSchwa) {
    last.phone = u"\u028a";
  } else if (next == u"and" || next == u"or" || next == u"if") {
    // No linking r or flap is made before these three words.
    return;
  } else if (const auto seam =
                 std::find_if(kSeams.begin(), kSeams.end(), [&](const auto& s) { return s.first == last.phone; });
             seam != kSeams.end()) {
    // The vowel is replaced before push_back, which may move the storage and leave last dangling.
    last.phone = seam->second;
    phones.push_back(Ph{std::u16string(kR), 0});
  } else if (std::find(kLinking.begin(), kLinking.end(), last.phone) != kLinking.end()) {
    phones.push_back(Ph{std::u16string(kR), 0});
  } else if (last.phone == u"t" && (a.text == u"it" || a.text == u"at") && phones.size() >= 2 &&
             isVowelPhone(phones[phones.size() - 2].phone)) {
    last = Ph{u"\u027e", 0};
  } else {
    return;
  }
  a.phones = std::move(phones);
}

}  // namespace

// An existing primary is left alone. Otherwise the last secondary is raised, and with none the
// first vowel; phones without a vowel come back unchanged.
Phones promote(const Phones& phones) {
  Phones out = phones;
  if (hasStress(out, 1)) return out;
  const auto secondary = std::find_if(out.rbegin(), out.rend(), [](const Ph& ph) { return ph.stress == 2; });
  if (secondary != out.rend()) {
    secondary->stress = 1;
    return out;
  }
  const auto vowel = std::find_if(out.begin(), out.end(), [](const Ph& ph) { return isVowelPhone(ph.phone); });
  if (vowel != out.end()) vowel->stress = 1;
  return out;
}

void stressClause(std::vector<Unit>& units) {
  bool primaryFollows = false;
  // Going from the end lets primaryFollows reflect stresses already settled, so a following word
  // that lost its primary no longer counts.
  for (std::size_t k = units.size(); k-- > 0;) {
    units[k].phones = settled(units[k], primaryFollows, k == 0, k + 1 == units.size());
    primaryFollows = primaryFollows || hasStress(units[k].phones, 1);
  }
  const bool stressed = std::any_of(units.begin(), units.end(), [](const Unit& unit) {
    return hasStress(unit.phones, 1) || hasStress(unit.phones, 2);
  });
  if (stressed) return;
  // A clause made of weak words alone would have no stress left, so the last unit with a vowel
  // takes one.
  const auto voiced =
      std::find_if(units.rbegin(), units.rend(), [](const Unit& unit) { return hasVowel(unit.phones); });
  if (voiced != units.rend()) voiced->phones = promote(voiced->phones);
}

// Each pair changes its left unit and reads its right one, so going left to right the next word's
// first phone is still untouched.
void joinClause(std::vector<Unit>& units) {
  for (std::size_t i = 0; i + 1 < units.size(); ++i) {
    const Unit& b = units[i + 1];
    if (units[i].phones.empty() || b.phones.empty() || !isVowelPhone(b.phones.front().phone)) continue;
    joinPair(units[i], b);
  }
}

std::vector<Phones> groups(const std::vector<Unit>& units) {
  std::vector<Phones> out;
  for (const Unit& unit : units) {
    if (unit.joined && !out.empty()) {
      out.back().insert(out.back().end(), unit.phones.begin(), unit.phones.end());
    } else {
      out.push_back(unit.phones);
    }
  }
  // Empty groups go only at the end. Dropped earlier, an empty unit would let a joined one behind
  // it attach to the group before.
  std::erase_if(out, [](const Phones& group) { return group.empty(); });
  return out;
}

}  // namespace tavro::tinyvoca
