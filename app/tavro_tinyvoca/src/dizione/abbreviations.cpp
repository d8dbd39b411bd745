/*
 * Turns one pattern match at a time into the text to be said in its place. A replacement is padded
 * with spaces and may end in a free-standing " ." where the sentence stops, while a match with too
 * little evidence goes back as written. The evidence is the dot, the capitals and the neighbouring
 * words, which the methods read from the searched text around the match. The dictionary test in
 * readsAsWord decides for glued whether short or capital runs are said or spelled.
 */
#include "rules.hpp"
#include "tavro_tinyvoca/dizione/numbers.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

// Initialisms with dots, the abbreviation table with "St" and "Dr", and
// words that glue letters to digits.
namespace tavro::tinyvoca::detail {
namespace {

// These are ordinary words too, so a dotted lower-case one needs more proof in abbreviation: a
// digit after it, or for max, min and est a lower-case word.
const WordSet& ambiguous() {
  static const WordSet set = words(u"mar sun sat jan dec max min est no");
  return set;
}

// After one of these nouns "no." means number even with no digit next, as in "invoice no. AB7".
const WordSet& numbered() {
  static const WordSet set = words(
      u"ref reference serial account order invoice tracking part model phone tel fax id room flight case ticket policy "
      u"licence license booking customer vat tax reg registration");
  return set;
}

bool startsLower(View text) { return !text.empty() && text[0] >= u'a' && text[0] <= u'z'; }

}  // namespace

// Two letters or fewer are refused. From four letters on the dictionary alone decides, while three
// letters must also have an inflected form there, since many short entries are really initialisms.
bool Rules::readsAsWord(View word) const {
  const Text w = pyLower(word);
  const std::size_t n = cpLen(w);
  if (n <= 2 || !isWord_(w)) return false;
  if (n >= 4) return true;
  for (View ending : {u"s", u"es", u"ed", u"ing"}) {
    if (isWord_(w + Text(ending))) return true;
  }
  return false;
}

Text Rules::dotted(const PyMatch& m) const {
  const Text letters = replaceAll(m.text(), u".", u"");
  const Text lower = pyLower(letters);
  const Text said = lower == u"eg" ? u"for example" : lower == u"ie" ? u"that is" : spelled(pyUpper(letters));
  // The last dot may serve both the initialism and the sentence. Removing the dots would lose the
  // full stop, so it is put back when a sentence ends here.
  const bool end = sentenceEndsAt(m.searched(), m.end()) && m.text().ends_with(u'.');
  return u" " + said + (end ? u" ." : u"") + u" ";
}

Text Rules::abbreviation(const PyMatch& m) const {
  const View text = m.searched();
  const View g = m[1];
  const bool isDotted = !m.text(2).empty();
  const Text a = pyLower(g);
  const bool saintOrDoctor = a == u"st" || a == u"dr";
  if (!saintOrDoctor && !abbreviations_.contains(a)) return Text(m.text());
  const auto next = rule(P::nextWord).match(text, m.end());
  const bool nextUpper = next && startsUpper(next->text(1));
  const bool atEnd = pyStrip(text.substr(m.end())).empty();
  // "St. Mary" becomes saint and "Dr Smith" doctor, the latter even without a dot. "St Mary"
  // without one stays as written.
  if (saintOrDoctor && startsUpper(g)) {
    if (nextUpper && isDotted) return a == u"st" ? u" saint " : u" doctor ";
    if (nextUpper && a == u"dr") return u" doctor ";
    const Text earlier(text.substr(0, m.start()));
    if (isDotted && rule(P::capitalBefore).search(earlier)) {
      return (a == u"st" ? u" street" : u" drive") + Text(atEnd ? u" ." : u" ");
    }
    return Text(m.text());
  }
  // A lower-case "st" or "dr" passed the first check without being looked up, so it may still be
  // missing from the table here.
  const auto entry = abbreviations_.find(a);
  if (entry == abbreviations_.end()) return Text(m.text());
  const auto& [kind, expansion] = entry->second;
  const bool nextDigit = next && isAsciiDigits(next->text(1));
  if (kind == u"title") {
    if (!(startsUpper(g) && (nextUpper || isDotted))) return Text(m.text());
  } else if (kind == u"number") {
    bool numberedBefore = false;
    if (a == u"no") {
      const Text earlier(text.substr(0, m.start()));
      const auto previous = rule(P::previousWord).search(earlier);
      numberedBefore = previous && contains(numbered(), pyLower(previous->text(1)));
    }
    if (!(isDotted && (nextDigit || numberedBefore))) return Text(m.text());
  } else {
    const bool measureWord = a == u"max" || a == u"min" || a == u"est";
    if (!isDotted || (kind == u"small" && isUpper(g)) ||
        (contains(ambiguous(), a) && !startsUpper(g) && !nextDigit &&
         (!measureWord || !next || !startsLower(next->text(1))))) {
      return Text(m.text());
    }
  }
  // Before a digit "est." keeps the expansion from the table; elsewhere it is read as estimated.
  const Text said = a == u"est" && !nextDigit ? Text(u"estimated") : expansion;
  bool end = false;
  // The match has swallowed the dot, so a full stop is restored at the end of the text or before a
  // capitalised sentence starter. A title gets none, because a name is expected after it.
  if (kind != u"title") {
    if (atEnd) {
      end = true;
    } else if (nextUpper) {
      end = contains(sentenceStarters(), pyLower(next->text(1)));
    }
  }
  return u" " + said + (end ? u" ." : u"") + u" ";
}

Text Rules::glued(const PyMatch& m) const {
  Text out;
  for (const auto& run : rule(P::alnumRuns).findall(m.text())) {
    if (!out.empty()) out += u' ';
    const bool letters = (run[0] >= u'A' && run[0] <= u'Z') || (run[0] >= u'a' && run[0] <= u'z');
    if (!letters) {
      out += shortNumber(run) ? cardinalOf(run) : digits(run);
    } else if (cpLen(run) == 1) {
      // A mixed-case run of four or more letters is kept even if the dictionary lacks it. Shorter
      // runs and capitals have to pass readsAsWord or be spelled.
      out += spelled(run);
    } else if (!isUpper(run) && cpLen(run) > 3) {
      out += run;
    } else {
      out += readsAsWord(run) ? run : spelled(run);
    }
  }
  return u" " + out + u" ";
}

}  // namespace tavro::tinyvoca::detail
