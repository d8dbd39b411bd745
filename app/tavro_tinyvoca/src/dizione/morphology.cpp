/*
 * Works out phones for a word the dictionary lacks by reducing it to stems it can find. derive
 * hands the word to a Deriver, whose run tries inflections, then other endings, prefixes, spelling
 * variants and finally compounds. A stem that isn't known is derived in turn, down to a fixed
 * depth. The pieces are put together by join, which adjusts the sounds where they meet; an empty
 * list means that no rule fitted.
 */
#include "tavro_tinyvoca/dizione/morphology.hpp"

#include "phone_rules.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavro::tinyvoca {
namespace {

using Text = std::u16string;
using View = std::u16string_view;

bool isConsonantLetter(char16_t c) { return View(u"bcdfghjklmnpqrstvwxz").find(c) != View::npos; }
bool isPlainVowelLetter(char16_t c) { return View(u"aeiou").find(c) != View::npos; }

// Unstressed phones from phone text without marks.
Phones unstressed(std::initializer_list<View> phones) {
  Phones out;
  for (View phone : phones) out.push_back(Ph{Text(phone), 0});
  return out;
}

// A written ending and the phones it adds. The first phone decides which stem spellings run tries.
struct Ending {
  View written;
  Phones phones;
};

// Scanned in order until an entry finds a stem, so "fully" and "lessly" have to stand before the
// bare "y" they also end in.
const std::vector<Ending>& endings() {
  static const std::vector<Ending> table = {
      {u"fully", unstressed({u"f", u"\u0259l", u"i"})},
      {u"lessly", unstressed({u"l", u"\u0259", u"s", u"l", u"i"})},
      {u"ness", unstressed({u"n", u"\u0259", u"s"})},
      {u"less", unstressed({u"l", u"\u0259", u"s"})},
      {u"ments", unstressed({u"m", u"\u0259", u"n", u"t", u"s"})},
      {u"ment", unstressed({u"m", u"\u0259", u"n", u"t"})},
      {u"ful", unstressed({u"f", u"\u0259l"})},
      {u"ship", {{u"\u0283", 0}, {u"\u026a", 2}, {u"p", 0}}},
      {u"hood", {{u"h", 0}, {u"\u028a", 2}, {u"d", 0}}},
      {u"like", {{u"l", 0}, {u"a\u026a", 2}, {u"k", 0}}},
      {u"dom", unstressed({u"d", u"\u0259", u"m"})},
      {u"ish", unstressed({u"\u026a", u"\u0283"})},
      {u"able", unstressed({u"\u0259", u"b", u"\u0259l"})},
      {u"ism", unstressed({u"\u026a", u"z", u"\u0259", u"m"})},
      {u"ist", unstressed({u"\u026a", u"s", u"t"})},
      {u"wards", unstressed({u"w", u"\u025a", u"d", u"z"})},
      {u"ward", unstressed({u"w", u"\u025a", u"d"})},
      {u"age", unstressed({u"\u026a", u"d\u0292"})},
      {u"ers", unstressed({u"\u025a", u"z"})},
      {u"er", unstressed({u"\u025a"})},
      {u"est", unstressed({u"\u026a", u"s", u"t"})},
      {u"y", unstressed({u"i"})},
  };
  return table;
}

// A prefix with two pronunciations. "un", "in", "re", "dis" and "mis" lose their stress directly
// before a primary stress and carry a secondary one elsewhere.
struct Prefix {
  View written;
  Phones beforePrimary;  // when the stem's first vowel carries the primary stress
  Phones otherwise;
};

// "under" must stay ahead of "un", which would otherwise match its first two letters.
const std::vector<Prefix>& prefixes() {
  static const std::vector<Prefix> table = [] {
    const Phones under = {{u"\u028c", 2}, {u"n", 0}, {u"d", 0}, {u"\u025a", 0}};
    const Phones over = {{u"o\u028a", 2}, {u"v", 0}, {u"\u025a", 0}};
    const Phones anti = {{u"\u00e6", 2}, {u"n", 0}, {u"t", 0}, {u"i", 0}};
    const Phones semi = {{u"s", 0}, {u"\u025b", 2}, {u"m", 0}, {u"i", 0}};
    const Phones non = {{u"n", 0}, {u"\u0251\u02d0", 2}, {u"n", 0}};
    const Phones out = {{u"a\u028a", 2}, {u"t", 0}};
    const Phones pre = {{u"p", 0}, {u"\u0279", 0}, {u"i\u02d0", 2}};
    return std::vector<Prefix>{
        {u"under", under, under},
        {u"over", over, over},
        {u"anti", anti, anti},
        {u"semi", semi, semi},
        {u"non", non, non},
        {u"out", out, out},
        {u"dis", unstressed({u"d", u"\u026a", u"s"}), {{u"d", 0}, {u"\u026a", 2}, {u"s", 0}}},
        {u"mis", unstressed({u"m", u"\u026a", u"s"}), {{u"m", 0}, {u"\u026a", 2}, {u"s", 0}}},
        {u"un", unstressed({u"\u028c", u"n"}), {{u"\u028c", 2}, {u"n", 0}}},
        {u"in", unstressed({u"\u026a", u"n"}), {{u"\u026a", 2}, {u"n", 0}}},
        {u"re", unstressed({u"\u0279", u"\u1d7b"}), {{u"\u0279", 0}, {u"i\u02d0", 2}}},
        {u"pre", pre, pre},
    };
  }();
  return table;
}

// A spelling and what replaces it. It is matched anywhere in the word, not only at the end.
struct Variant {
  View written;
  View replacement;
};

// British spellings and their American forms, which the dictionary holds.
constexpr std::array<Variant, 23> kVariants = {{
    {u"isation", u"ization"}, {u"ising", u"izing"}, {u"ised", u"ized"},      {u"ises", u"izes"},  {u"ise", u"ize"},
    {u"yse", u"yze"},         {u"our", u"or"},      {u"ourable", u"orable"}, {u"ours", u"ors"},   {u"oured", u"ored"},
    {u"ouring", u"oring"},    {u"tre", u"ter"},     {u"tres", u"ters"},      {u"bre", u"ber"},    {u"ence", u"ense"},
    {u"ogue", u"og"},         {u"mme", u"m"},       {u"lled", u"led"},       {u"lling", u"ling"}, {u"ller", u"ler"},
    {u"oul", u"ol"},          {u"ae", u"e"},        {u"enqui", u"inqui"},
}};

// One vowel and one final consonant (or "th"), as in "hop".
bool isShortStem(View s) {
  // Tests for a single vowel letter just before the last tail letters. In "hop" the "o" follows
  // "h" and passes; in "rain" the "i" follows another vowel and fails.
  auto vowelBefore = [&](std::size_t tail) {
    if (s.size() < tail + 1) return false;
    const std::size_t vowel = s.size() - tail - 1;
    return isPlainVowelLetter(s[vowel]) && (vowel == 0 || !isPlainVowelLetter(s[vowel - 1]));
  };
  if (s.ends_with(u"th") && vowelBefore(2)) return true;
  return !s.empty() && View(u"bcdfgklmnprstvz").find(s.back()) != View::npos && vowelBefore(1);
}

// The written forms a stem may have had before an ending was added.
std::vector<Text> stems(View s) {
  // The order is the order of preference, since firstStem stops at the first hit. "hopp" gives
  // "hopp", "hop", "hoppe", and "happi" gives "happi", "happy".
  std::vector<Text> out{Text(s)};
  const std::size_t n = s.size();
  if (n > 2 && s[n - 1] == s[n - 2] && isConsonantLetter(s[n - 1])) out.emplace_back(s.substr(0, n - 1));
  if (n > 0 && (isConsonantLetter(s[n - 1]) || s[n - 1] == u'u')) {
    const Text withE = Text(s) + u"e";
    if (isShortStem(s)) {
      // A short stem would have doubled its consonant, so the form with "e" goes first: "hoping"
      // leaves "hop" and tries "hope" before "hop".
      out.insert(out.begin(), withE);
    } else {
      out.push_back(withE);
    }
  }
  if (n > 2 && s.ends_with(u"i")) out.push_back(Text(s.substr(0, n - 1)) + u"y");
  return out;
}

// Drops letters from the end and adds others: "happily" with 3 dropped and "y" added is "happy".
// The drop must not exceed the word's length.
Text replaceEnd(View word, std::size_t drop, View with) {
  return Text(word.substr(0, word.size() - drop)) + Text(with);
}

// The pointer is into the list passed in, so that list must stay alive; null when there is no
// vowel.
const Ph* firstVowel(const Phones& phones) {
  auto found = std::find_if(phones.begin(), phones.end(), [](const Ph& ph) { return isVowelPhone(ph.phone); });
  return found == phones.end() ? nullptr : &*found;
}

// One step of derivation at a given depth. stemOf makes a deeper one while the depth is below 2,
// so a word started at 0 has at most three levels, which also bounds the recursion.
class Deriver {
 public:
  Deriver(const PhoneLookup& known, const PhoneLookup& ordinary, int depth)
      : known_(known), ordinary_(ordinary), depth_(depth) {}

  // Rules are tried from top to bottom, and one that finds no stem lets the word fall through to
  // the next. Only the two possessive forms return whatever they find.
  Phones run(View w) const {
    const std::size_t n = w.size();
    if (w.ends_with(u"'s")) {
      Phones stem = stemOf(w.substr(0, n - 2));
      return stem.empty() ? stem : plural(stem);
    }
    // A plural possessive sounds like the plural, so "dogs'" is read as "dogs" with nothing added.
    if (w.ends_with(u"s'")) return stemOf(w.substr(0, n - 1));

    if (w.ends_with(u"ies") && n >= 5) {
      if (Phones p = firstStem({replaceEnd(w, 3, u"y")}); !p.empty()) return plural(p);
    }
    // "wolves" tries "wolf" and "wolfe"; the final f becomes v and takes z. If the stem doesn't
    // end in f, the word goes on to the plain "s" rule.
    if (w.ends_with(u"ves") && n >= 5) {
      Phones p = firstStem({replaceEnd(w, 3, u"f"), replaceEnd(w, 3, u"fe")});
      if (!p.empty() && p.back().phone == u"f") {
        p.back().phone = u"v";
        return join(p, unstressed({u"z"}));
      }
    }
    // Covers plurals that add a whole "es", like "boxes". For "houses" this tries "hous", and if
    // that fails the next rule tries "house".
    if (w.ends_with(u"es") && n >= 4 && oneOf(w.substr(n - 3, 1), {u"s", u"x", u"z", u"h"})) {
      if (Phones p = firstStem({Text(w.substr(0, n - 2))}); !p.empty()) return plural(p);
    }
    // "ss", "us" and "is" are left alone, because in words like "glass", "bus" and "basis" the "s"
    // belongs to the stem.
    if (w.ends_with(u"s") && !w.ends_with(u"ss") && !w.ends_with(u"us") && !w.ends_with(u"is") && n >= 4) {
      if (Phones p = firstStem({Text(w.substr(0, n - 1))}); !p.empty()) return plural(p);
    }
    if (w.ends_with(u"ied") && n >= 5) {
      if (Phones p = firstStem({replaceEnd(w, 3, u"y")}); !p.empty()) return past(p);
    }
    if (w.ends_with(u"ed") && n >= 4) {
      if (Phones p = firstStem(stems(w.substr(0, n - 2))); !p.empty()) return past(p);
    }
    if (w.ends_with(u"ing") && n >= 5) {
      if (Phones p = firstStem(stems(w.substr(0, n - 3))); !p.empty())
        return join(p, unstressed({u"\u026a", u"\u014b"}));
    }
    if (w.ends_with(u"ily") && n >= 5) {
      if (Phones p = firstStem({replaceEnd(w, 3, u"y")}); !p.empty()) return adverb(p);
    }
    if (w.ends_with(u"ly") && n >= 4) {
      std::vector<Text> candidates{Text(w.substr(0, n - 2))};
      // After "b" or "p" the "ly" may hide a lost "le": "simply" tries "simp" and then "simple".
      if (w.ends_with(u"bly") || w.ends_with(u"ply")) candidates.push_back(replaceEnd(w, 2, u"le"));
      if (Phones p = firstStem(candidates); !p.empty()) return adverb(p);
    }
    for (const Ending& ending : endings()) {
      // The stem must keep at least three letters. ends_with is tested first, so the subtraction
      // can't wrap below zero.
      if (!w.ends_with(ending.written) || n - ending.written.size() <= 2) continue;
      const View stem = w.substr(0, n - ending.written.size());
      if (ending.written == u"y" && !isConsonantLetter(stem.back())) continue;
      std::vector<Text> candidates;
      // An ending that starts with a vowel sound may have doubled a consonant or swallowed an "e",
      // so all stem forms are tried. Before a consonant only "y" turned to "i" is undone:
      // "happiness" tries "happy", then "happi".
      if (isVowelPhone(ending.phones.front().phone)) {
        candidates = stems(stem);
      } else {
        if (stem.ends_with(u"i")) candidates.push_back(replaceEnd(stem, 1, u"y"));
        candidates.emplace_back(stem);
      }
      if (Phones p = firstStem(candidates); !p.empty()) return join(p, ending.phones);
    }
    for (const Prefix& prefix : prefixes()) {
      if (!w.starts_with(prefix.written) || n - prefix.written.size() <= 2) continue;
      const Phones p = stemOf(w.substr(prefix.written.size()));
      if (p.empty()) continue;
      const Ph* vowel = firstVowel(p);
      // The choice rests on the stem's first vowel: primary stress there takes the lighter prefix,
      // while any other stress, or no vowel at all, takes the other form.
      return join(vowel && vowel->stress == 1 ? prefix.beforePrimary : prefix.otherwise, p);
    }
    // Each variant starts again from the original word and changes only its first match, so
    // "colour" becomes "color". A second change in the same word has to come from the deeper
    // derivation in stemOf.
    for (const Variant& variant : kVariants) {
      const std::size_t at = w.find(variant.written);
      if (at == View::npos) continue;
      Text respelled(w);
      respelled.replace(at, variant.written.size(), variant.replacement);
      if (Phones p = stemOf(respelled); !p.empty()) return p;
    }
    // Only the word first asked for may be split. Allowing it for stems would let fragments left
    // by the other rules pass as compounds.
    return depth_ == 0 ? splitCompound(w) : Phones{};
  }

 private:
  // The dictionary goes first, then derivation one level deeper. Single letters are refused, so
  // stripping can't end in a letter name.
  Phones stemOf(View s) const {
    if (s.size() < 2) return {};
    if (Phones p = known_(s); !p.empty()) return p;
    return depth_ < 2 ? derive(s, known_, ordinary_, depth_ + 1) : Phones{};
  }

  // Each candidate is looked up and derived in full before the next, so an early one that can be
  // derived beats a later one that is listed.
  Phones firstStem(const std::vector<Text>& candidates) const {
    for (const Text& candidate : candidates) {
      if (Phones p = stemOf(candidate); !p.empty()) return p;
    }
    return {};
  }

  // Two everyday words of four letters or more; the most even split wins.
  Phones splitCompound(View w) const {
    const std::size_t n = w.size();
    Phones best;
    std::size_t bestShorter = 0;
    // Both halves keep at least four letters, so "football" has one possible split, at 4.
    for (std::size_t j = 4; j + 4 <= n; ++j) {
      const std::size_t shorter = std::min(j, n - j);
      // Skips splits that can't improve before any lookup. Nine letters split 4+5 or 5+4; the
      // second is tried only if the first failed.
      if (shorter <= bestShorter) continue;
      Phones first = ordinary_(w.substr(0, j));
      if (first.empty()) continue;
      Phones rest = ordinary_(w.substr(j));
      if (rest.empty()) continue;
      best = compound(first, rest);
      bestShorter = shorter;
    }
    return best;
  }

  // References, not copies: both lookups must outlive the object, which derive ensures by using it
  // within a single call.
  const PhoneLookup& known_;
  const PhoneLookup& ordinary_;
  int depth_;
};

// r-coloured vowels that split into a plain vowel and a linking r.
struct RSplit {
  View coloured;
  View plain;
};
constexpr std::array<RSplit, 5> kRSplits = {{
    {u"\u0251\u02d0\u0279", u"\u0251\u02d0"},
    {u"\u0254\u02d0\u0279", u"\u0254\u02d0"},
    {u"o\u02d0\u0279", u"o\u02d0"},
    {u"\u026a\u0279", u"\u026a"},
    {u"\u025b\u0279", u"\u025b"},
}};

Phones withEnding(const Phones& phones, std::initializer_list<View> ending) { return join(phones, unstressed(ending)); }

bool isSibilant(View phone) { return oneOf(phone, {u"s", u"z", u"\u0283", u"\u0292", u"t\u0283", u"d\u0292"}); }
// Leaves out the voiceless sibilants: plural deals with sibilants beforehand, and past names the
// ones it needs itself.
bool isVoiceless(View phone) { return oneOf(phone, {u"p", u"t", u"k", u"f", u"\u03b8", u"\u0294"}); }

// The last phone, or "" for an empty list.
View lastPhone(const Phones& phones) { return phones.empty() ? View() : View(phones.back().phone); }

}  // namespace

// The depth is the level to start from. At 0 all rules are open; from 1 upwards compounds are not
// tried.
Phones derive(std::u16string_view word, const PhoneLookup& known, const PhoneLookup& ordinary, int depth) {
  return Deriver(known, ordinary, depth).run(word);
}

// Joins two phone lists and adapts the last phone of the first to the start of the second; the
// second is copied unchanged. With either list empty there is no seam, so nothing is adapted.
Phones join(const Phones& a, const Phones& b) {
  Phones out = a;
  if (a.empty() || b.empty()) {
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
  // This refers into out, and a push_back may move the elements, so it must not be used after one.
  Ph& last = out.back();
  const Ph& first = b.front();
  if (isVowelPhone(first.phone)) {
    auto split =
        std::find_if(kRSplits.begin(), kRSplits.end(), [&](const RSplit& r) { return r.coloured == last.phone; });
    if (split != kRSplits.end()) {
      last.phone = split->plain;
      out.push_back(Ph{u"\u0279", 0});
    } else if (oneOf(last.phone, {u"\u025a", u"\u025c\u02d0", u"a\u026a\u025a", u"\u028a\u0279"})) {
      out.push_back(Ph{u"\u0279", 0});
    } else if (last.phone == u"t" && a.size() >= 2 &&
               (isVowelPhone(a[a.size() - 2].phone) || a[a.size() - 2].phone == u"\u0279") && first.stress == 0 &&
               !(first.phone == u"\u0259" && b.size() > 1 && b[1].phone == u"n")) {
      // A t after a vowel or r and before an unstressed vowel becomes a flap, as in "waiting".
      // Before schwa plus n it stays a t.
      last = Ph{u"\u027e", 0};
    } else if (last.phone == u"i") {
      last.phone = first.phone == u"\u026a" ? u"i" : u"\u026a";
    }
  } else if (last.phone == u"i" && oneOf(first.phone, {u"n", u"l", u"f", u"m"})) {
    // This gives "happiness" the lax vowel before its n.
    last.phone = u"\u026a";
  } else if (last.phone == u"n" && oneOf(first.phone, {u"k", u"\u0261"})) {
    last = Ph{u"\u014b", 0};
  }
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The first word keeps its stress and the second has primary lowered to secondary, so a compound
// doesn't carry two main stresses.
Phones compound(const Phones& a, const Phones& b) {
  Phones secondary = b;
  for (Ph& ph : secondary) {
    if (ph.stress == 1) ph.stress = 2;
  }
  return join(a, secondary);
}

// Sibilants are tested first, as s after s needs a vowel between: "box" takes two phones, "cat"
// takes s and "dog" takes z.
Phones plural(const Phones& phones) {
  const View last = lastPhone(phones);
  if (isSibilant(last)) return withEnding(phones, {u"\u1d7b", u"z"});
  return withEnding(phones, {isVoiceless(last) ? u"s" : u"z"});
}

Phones past(const Phones& phones) {
  const View last = lastPhone(phones);
  // The flap counts with t and d, because join may already have turned a stem's t into one.
  if (oneOf(last, {u"t", u"d", u"\u027e"})) return withEnding(phones, {u"\u1d7b", u"d"});
  return withEnding(phones, {isVoiceless(last) || oneOf(last, {u"s", u"\u0283", u"t\u0283"}) ? u"t" : u"d"});
}

Phones adverb(const Phones& phones) {
  const View last = lastPhone(phones);
  // A stem that already ends in an l sound takes only the vowel, so "simply" has one l and not
  // two.
  if (last == u"\u0259l" || last == u"l") return withEnding(phones, {u"i"});
  return withEnding(phones, {u"l", u"i"});
}

}  // namespace tavro::tinyvoca
