/*
 * Shared helpers for the text rules: they examine the words around a number and build pieces of
 * spoken text. before gathers the words that lead up to a position, and identifier sorts them
 * through the word sets into a kind such as phone or pin. attributive and sentenceEndsAt look at
 * what follows as well. The remaining functions split, replace and format text, and the sets are
 * built on first use and then only read.
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <array>

namespace tavro::tinyvoca::detail {
namespace {

// Things that may carry a number of their own. In "order number" the nearer word decides, so that
// is strong and "order" alone is weak.
const WordSet& weakWords() {
  static const WordSet set = words(
      u"order ticket invoice case claim policy receipt transaction parcel shipment container payment reservation "
      u"membership customer batch lot item job issue bug request");
  return set;
}
const WordSet& strongWords() {
  static const WordSet set = words(u"number id reference ref serial account tracking booking confirmation");
  return set;
}
const WordSet& pinWords() {
  static const WordSet set = words(u"code pin extension ext passcode password zip postcode cvv cvc otp");
  return set;
}
// identifier steps back over these, so "code is" and "code ends with" both lead to "code".
const WordSet& linkWords() {
  static const WordSet set = words(u"is was are were ends ending in with starts starting begins beginning");
  return set;
}
const WordSet& phoneWords() {
  static const WordSet set = words(u"call dial ring phone telephone tel mobile cell fax hotline text sms whatsapp");
  return set;
}
// After one of these the two words before it are searched for a phone word, as in "call me on".
const WordSet& phoneLinks() {
  static const WordSet set = words(u"to on at or us me him her them back");
  return set;
}

constexpr std::array<std::u16string_view, 12> kMonths = {u"January",   u"February", u"March",    u"April",
                                                         u"May",       u"June",     u"July",     u"August",
                                                         u"September", u"October",  u"November", u"December"};

}  // namespace

const WordSet& sentenceStarters() {
  static const WordSet set = words(
      u"the he she it i we they this that there but and in on at a an if when what why how who my our you then so now "
      u"after before however");
  return set;
}

// The entries are in capitals, so a lookup must pass the word as written and not lowered.
const WordSet& capitalWords() {
  static const WordSet set =
      words(u"IN ON AT TO OF BY OR IS AS IF NO SO WE HE MY ME DO GO UP AN AM PM BE IT US THE AND FOR BUT NOT ALL");
  return set;
}

// The list needs single spaces between words, since a double space or an empty list would add an
// empty word to the set.
WordSet words(View text) {
  const auto pieces = splitOn(text, u' ');
  return WordSet(pieces.begin(), pieces.end());
}

std::vector<Text> splitOn(View text, char16_t separator) {
  std::vector<Text> pieces;
  std::size_t start = 0;
  // The test includes the end itself, so text ending in a separator gives a last empty piece and
  // empty text gives one empty piece.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == View::npos) end = text.size();
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

bool contains(const WordSet& set, View word) { return set.contains(Text(word)); }

// The letters stay as they are between two marks; nothing is turned into letter names here.
Text spelled(View text) { return kSpellOpen + Text(text) + kSpellClose; }

bool startsUpper(View text) { return !text.empty() && isUpper(charAt(text, 0)); }

std::size_t skipSpace(View text, std::size_t start) {
  while (start < text.size() && cpIsSpace(text[start])) ++start;
  return start;
}

// Steps over whole characters, so a surrogate pair counts once, and stops at the start of the
// text.
std::size_t back(View text, std::size_t position, std::size_t count) {
  for (std::size_t i = 0; i < count && position > 0; ++i) position -= charBefore(text, position).size();
  return position;
}

// Looks back at most 80 characters and keeps the last clause of that stretch. The words are
// lowered and stay in reading order, and those furthest from the position go first when there are
// too many.
std::vector<Text> before(View text, std::size_t position, std::size_t count) {
  const std::size_t start = back(text, position, 80);
  const auto pieces = rule(P::clauseSplit).split(text.substr(start, position - start));
  std::vector<Text> found;
  for (const auto& word : rule(P::letters).findall(pieces.back())) found.push_back(pyLower(word));
  if (found.size() > count) found.erase(found.begin(), found.end() - static_cast<std::ptrdiff_t>(count));
  return found;
}

// True for a measure used before a noun, as the 5 in "a 5 mile run". It takes a or an before the
// number and a lower-case word after it that is not in notNouns, so "a 5 or" fails.
bool attributive(View text, std::size_t start, std::size_t end) {
  static const WordSet notNouns = words(u"and or of to per in on at from with by than away more less");
  std::size_t i = start;
  while (i > 0 && text[i - 1] == u' ') --i;
  std::size_t w = i;
  while (w > 0 && ((text[w - 1] >= u'a' && text[w - 1] <= u'z') || (text[w - 1] >= u'A' && text[w - 1] <= u'Z'))) --w;
  const Text article = pyLower(text.substr(w, i - w));
  // An article must be a separate word: without a space before the number, or with a letter or
  // digit directly ahead of the article, the test fails.
  if (i == start || (article != u"a" && article != u"an") || (w > 0 && cpIsAlnum(text[w - 1]))) return false;
  const auto next = rule(P::wordAhead).match(text, end);
  if (!next || next->start(1) == end) return false;
  const View noun = next->text(1);
  return noun[0] >= u'a' && noun[0] <= u'z' && !contains(notNouns, noun);
}

std::optional<Text> identifier(View text, std::size_t position) {
  const auto w = before(text, position);
  if (w.empty()) return std::nullopt;
  const Text& last = w.back();
  if (contains(phoneWords(), last)) return u"phone";
  if (contains(phoneLinks(), last)) {
    // With five words this visits indexes 3 and 2 and then stops. The decrement sits in the
    // condition because i is unsigned.
    for (std::size_t i = w.size() - 1; i-- > 0 && i + 3 >= w.size();) {
      if (contains(phoneWords(), w[i])) return u"phone";
    }
  }
  // Stopping at index 0 leaves a word to test even when the whole list is link words.
  std::size_t i = w.size() - 1;
  while (i > 0 && contains(linkWords(), w[i])) --i;
  if (contains(phoneWords(), w[i])) return u"phone";
  if (contains(pinWords(), w[i])) return u"pin";
  if (contains(strongWords(), w[i])) return u"strong";
  if (contains(weakWords(), w[i])) return u"weak";
  if (last == u"enter") return u"enter";
  return std::nullopt;
}

Text rstripChars(View text, View characters) { return pyStripChars(text, characters, false); }

// from must not be empty, because an empty match would leave start where it is. Inserted text is
// not searched again.
Text replaceAll(View text, View from, View to) {
  Text out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(from, start);
    if (at == View::npos) break;
    out.append(text.substr(start, at - start));
    out.append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

// A capital alone proves nothing, since a name may follow; the next word must also be a known
// sentence starter.
bool sentenceEndsAt(View text, std::size_t position) {
  const std::size_t p = skipSpace(text, position);
  if (p == text.size()) return true;
  if (!isUpper(charAt(text, p))) return false;
  const auto word = rule(P::lettersApostrophe).match(text, p);
  return word && contains(sentenceStarters(), pyLower(word->text()));
}

Text mixedFraction(const PyMatch& m) {
  const std::int64_t a = smallInt(m[2]), b = smallInt(m[3]);
  // Proper fractions alone are joined to the whole number: "2 1/2" passes, while "2 3/2" and "2
  // 0/5" stay as written.
  if (a < 1 || a >= b) return Text(m.text());
  return u" " + numberWords(m[1]) + u" and " + fractionWords(a, b, true) + u" ";
}

// Three letters tell the twelve months apart, so "Sept" gives 9. Text that fits none gives 0.
int monthNumber(View written) {
  const Text key = pyLower(written.substr(0, 3));
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (pyLower(kMonths[i].substr(0, 3)) == key) return static_cast<int>(i + 1);
  }
  return 0;
}

// month must be from 1 to 12, so the 0 of monthNumber has to be ruled out before this call.
View monthName(int month) { return kMonths[static_cast<std::size_t>(month - 1)]; }

// The groups are read in one manner: 12 and 34 can be cardinals, but a 345 beside them turns both
// into single digits. The spaced comma separates the groups.
Text digitGroups(const std::vector<Text>& groups, View zero) {
  bool allShort = true;
  for (const auto& g : groups) allShort = allShort && shortNumber(g) && cpLen(g) < 3;
  Text out;
  for (const auto& g : groups) {
    if (!out.empty()) out += u" , ";
    out += allShort ? cardinal(smallInt(g)) : digits(g, zero);
  }
  return out;
}

// Letter runs are spelled here without trying them as words, unlike in glued.
Text alnum(View text, View zero) {
  Text out;
  for (const auto& run : rule(P::alnumRuns).findall(text)) {
    if (!out.empty()) out += u' ';
    const bool letters = (run[0] >= u'A' && run[0] <= u'Z') || (run[0] >= u'a' && run[0] <= u'z');
    out += letters ? spelled(run) : digits(run, zero);
  }
  return out;
}

Text asciiNumber(std::int64_t value) {
  const std::string written = std::to_string(value);
  return Text(written.begin(), written.end());
}

Text decimalComma(View text) {
  if (!rule(P::decimalCommaRe).fullmatch(text)) return Text(text);
  return replaceAll(text, u",", u".");
}

}  // namespace tavro::tinyvoca::detail
