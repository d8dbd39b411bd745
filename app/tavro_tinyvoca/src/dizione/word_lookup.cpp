// A single word's phones: the exceptions and the lexicon, then endings on
// a known stem, then known parts, then the letter-to-sound network, and
// the letters' names when the network finds no vowel.
#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/dizione.hpp"
#include "tavro_tinyvoca/dizione/morphology.hpp"
#include "tavro_tinyvoca/dizione/pyre.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <algorithm>

namespace tavro::tinyvoca {
namespace {

using Text = std::u16string;
using View = std::u16string_view;

// Both caches are emptied whole once they hold more than their limit. The check comes before the
// insert, so the word cache can reach 50001 entries.
constexpr std::size_t kWordCacheLimit = 50000;
constexpr std::size_t kLexiconCacheLimit = 20000;

bool endsWith(View text, View end) { return text.size() >= end.size() && text.substr(text.size() - end.size()) == end; }

// ARPAbet vowels end in a stress digit, as in AH0, while consonants have none, so the last
// character tells them apart.
bool hasStressDigit(View symbol) { return !symbol.empty() && symbol.back() >= u'0' && symbol.back() <= u'2'; }

// An R that no vowel carries becomes a syllabic ER0 where no vowel follows.
void syllabicR(std::vector<Text>& symbols) {
  // The scan edits in place and sees its own changes: of two lone Rs in a row the first becomes
  // ER0, and the second then follows a vowel and stays R.
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    if (symbols[i] != u"R") continue;
    const bool afterVowel = i > 0 && hasStressDigit(symbols[i - 1]);
    const bool beforeVowel = i + 1 < symbols.size() && hasStressDigit(symbols[i + 1]);
    if (!afterVowel && !beforeVowel) symbols[i] = u"ER0";
  }
}

// Matches a final "leigh", or "leighs", with at least two letters a to z before it: "ashleigh"
// matches, "leigh" alone does not.
const PyRe& leighEnding() {
  static const PyRe pattern(u"(?<=[a-z]{2})leigh(?=s?(?=\\n?$))");
  return pattern;
}

}  // namespace

// An entry in pronunciations_ wins over the lexicon for the same word.
std::optional<Phones> Dizione::known(std::u16string_view word) {
  if (const auto found = pronunciations_.find(Text(word)); found != pronunciations_.end()) {
    return entryPhones(word, found->second);
  }
  return lexiconPhones(word);
}

// An entry without ready phones must have its ARPAbet symbols set, as they are read unchecked.
// When no alignment is found, convert gets an empty span of chunks.
Phones Dizione::entryPhones(std::u16string_view word, const Entry& entry) const {
  if (entry.phones) return *entry.phones;
  const std::vector<Text>& symbols = *entry.arpabetSymbols;
  const auto chunks = aligner_.align(word, symbols);
  return convert(word, symbols, chunks ? std::span<const Text>(*chunks) : std::span<const Text>());
}

// Only hits are cached; a word the lexicon lacks is looked up again each time.
std::optional<Phones> Dizione::lexiconPhones(std::u16string_view word) {
  const Text key(word);
  if (const auto cached = lexiconCache_.find(key); cached != lexiconCache_.end()) return cached->second;
  const auto text = lexicon_.value(word);
  if (!text) return std::nullopt;
  Phones phones = fromText(*text);
  if (lexiconCache_.size() > kLexiconCacheLimit) lexiconCache_.clear();
  lexiconCache_.emplace(key, phones);
  return phones;
}

// Accepts a word of three or more code points only if the lexicon also holds it with one of these
// endings, as "walks" would vouch for "walk". The phones still come from known, which may have
// none.
std::optional<Phones> Dizione::ordinary(std::u16string_view word) {
  if (codePoints(word).size() <= 2) return std::nullopt;
  for (View ending : {u"s", u"es", u"ed", u"ing"}) {
    if (lexicon_.contains(Text(word) + Text(ending))) return known(word);
  }
  return std::nullopt;
}

Dizione::Pronunciation Dizione::word(const std::u16string& w) {
  if (const auto cached = wordCache_.find(w); cached != wordCache_.end()) return cached->second;
  const PhoneLookup knownLookup = [this](View part) { return known(part).value_or(Phones{}); };
  const PhoneLookup ordinaryLookup = [this](View part) { return ordinary(part).value_or(Phones{}); };
  std::optional<Pronunciation> found;
  if (auto phones = known(w)) found = Pronunciation{std::move(*phones), Source::dictionary};
  if (!found) {
    Phones derived = derive(w, knownLookup, ordinaryLookup);
    if (!derived.empty()) found = Pronunciation{settleStress(std::move(derived)), Source::ending};
  }
  if (!found) found = fromParts(w);
  // The stem is guessed without its "'s" and the ending added by rule. With three code points or
  // fewer, as in "b's", the whole text goes to the guess below.
  if (!found && endsWith(w, u"'s") && codePoints(w).size() > 3) {
    found = Pronunciation{plural(guess(View(w).substr(0, w.size() - 2))), Source::model};
  }
  if (!found) found = Pronunciation{guess(w), Source::model};
  if (wordCache_.size() > kWordCacheLimit) wordCache_.clear();
  wordCache_.emplace(w, *found);
  return *found;
}

// Returns nothing when no part rule fits, so that word goes on to the network. A possessive is
// solved through its stem and keeps the stem's source.
std::optional<Dizione::Pronunciation> Dizione::fromParts(const std::u16string& w) {
  if (endsWith(w, u"'s") && codePoints(w).size() > 3) {
    auto stem = fromParts(w.substr(0, w.size() - 2));
    if (!stem) return std::nullopt;
    return Pronunciation{plural(stem->phones), stem->source};
  }
  if (leighEnding().hasMatch(w)) {
    return word(leighEnding().sub(w, [](const PyMatch&) { return Text(u"ley"); }));
  }
  // "coronavirus" is joined from word("corona") and the known "virus". A first part that had to be
  // guessed marks the whole as a guess.
  for (View ending : {u"viruses", u"virus"}) {
    if (!endsWith(w, ending)) continue;
    const Text before = w.substr(0, w.size() - ending.size());
    if (codePoints(before).size() <= 2) continue;
    const auto tail = known(ending);
    if (!tail) continue;
    const Pronunciation first = word(before);
    return Pronunciation{promote(settleStress(compound(first.phones, *tail))),
                         first.source == Source::model ? Source::model : Source::ending};
  }
  return std::nullopt;
}

Phones Dizione::guess(std::u16string_view w) {
  const Text text = g2p_.spellable(w);
  std::vector<Text> symbols = g2p_.predict(text);
  // Runs before the vowel test, because an ER0 made here counts as a vowel and keeps the word from
  // being spelled out.
  syllabicR(symbols);
  if (std::none_of(symbols.begin(), symbols.end(), [](const Text& s) { return hasStressDigit(s); })) return spell(w);
  const auto chunks = aligner_.align(text, symbols);
  return promote(convert(text, symbols, chunks ? std::span<const Text>(*chunks) : std::span<const Text>()));
}

Phones Dizione::spell(std::u16string_view text) const {
  Text lower = pyLower(text);
  const bool possessive = endsWith(lower, u"'s");
  if (possessive) lower.resize(lower.size() - 2);
  std::vector<const Phones*> named;
  for (char32_t c : codePoints(lower)) {
    if (const auto found = letters_.find(fromCodePoints(std::u32string(1, c))); found != letters_.end()) {
      named.push_back(&found->second);
    }
  }
  Phones out;
  for (std::size_t k = 0; k < named.size(); ++k) {
    for (Ph ph : *named[k]) {
      // Each letter's name but the last has its stress lowered to secondary, so the main stress
      // falls on the final letter. Characters without an entry in letters_ were skipped above and
      // don't count.
      if (k + 1 < named.size() && ph.stress != 0) ph.stress = 2;
      out.push_back(std::move(ph));
    }
  }
  return possessive && !out.empty() ? plural(out) : out;
}

}  // namespace tavro::tinyvoca
