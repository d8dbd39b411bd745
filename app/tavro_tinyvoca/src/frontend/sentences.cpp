/*
 * Cuts a text into pieces for the speech model. finished gives the text a closing mark, sentences
 * splits it at sentence ends, and shorter breaks up a piece that proved too long; TinyVocaModel
 * calls them in that order. They share one set of patterns, compiled on first use.
 */
#include "tavro_tinyvoca/frontend/sentences.hpp"

#include "tavro_tinyvoca/dizione/pyre.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

namespace tavro::tinyvoca {
namespace {

struct SentencePatterns {
  PyRe space{u"[\\s\uFEFF]+"};
  PyRe textEnd{u"[\\s\uFEFF]+$"};
  // The lookbehinds and the lookahead match around the gap, so split drops only the whitespace and
  // the marks stay with their sentence.
  PyRe sentenceEnd{u"(?:(?<=[.!?\u2026])|(?<=[.!?\u2026][\"')\\]]))\\s+(?=[\"'(\\[]?[A-Z0-9])"};
  PyRe notAnEnd{u"(?:\\b(?:mr|mrs|ms|dr|prof|sr|jr|st|vs|etc|no|inc|ltd|co|e\\.g|i\\.e|a\\.m|p\\.m)|\\b[A-Z])\\.$",
                {.ascii = true, .ignoreCase = true}};
  PyRe clauseEnd{u"(?<=[,;:\u2014])\\s+"};
};

const SentencePatterns& patterns() {
  static const SentencePatterns compiled;
  return compiled;
}

bool anyOf(std::u16string_view text, std::u16string_view marks) {
  for (char32_t cp : codePoints(text)) {
    for (char32_t mark : codePoints(marks)) {
      if (cp == mark) return true;
    }
  }
  return false;
}

}  // namespace

bool anyAlnum(std::u16string_view text) {
  for (char32_t cp : codePoints(text)) {
    if (cpIsAlnum(cp)) return true;
  }
  return false;
}

std::vector<std::u16string> sentences(std::u16string_view text) {
  const SentencePatterns& p = patterns();
  const std::u16string spaced = p.space.sub(text, [](const PyMatch&) { return std::u16string(u" "); });
  std::vector<std::u16string> found;
  std::u16string carry;
  for (std::u16string& piece : p.sentenceEnd.split(pyStrip(spaced))) {
    // A piece that ends in an abbreviation or a single letter waits in carry and is joined to the
    // next one: "Dr. Smith left. He ran." splits into three pieces and gives "Dr. Smith left." and
    // "He ran."
    if (!carry.empty()) piece = carry + u" " + piece;
    if (p.notAnEnd.search(piece)) {
      carry = std::move(piece);
    } else {
      found.push_back(std::move(piece));
      carry.clear();
    }
  }
  if (!carry.empty()) found.push_back(std::move(carry));
  std::erase_if(found, [](const std::u16string& sentence) { return !anyAlnum(sentence); });
  return found;
}

std::u16string finished(std::u16string_view text) {
  const SentencePatterns& p = patterns();
  const std::u16string trimmed = p.textEnd.sub(text, [](const PyMatch&) { return std::u16string(); });
  if (trimmed.empty()) return std::u16string(text);
  const std::vector<std::u16string> words = p.space.split(trimmed);
  const std::u16string& last = words.back();
  if (anyAlnum(last)) {
    const std::u16string open = pyStripChars(last, u"\"'\u201D\u2019)]\u00BB", false);
    // The mark may stand before closing quotes or brackets, so a last word like go.") counts as
    // finished; the stripped copy serves this test only.
    if (anyOf(charBefore(open, open.size()), u".!?\u2026,;:")) return std::u16string(text);
  } else if (anyOf(last, u".!?\u2026") || last == u"," || last == u";" || last == u":") {
    return std::u16string(text);
  }
  return trimmed + u".";
}

std::vector<std::u16string> shorter(std::u16string_view text) {
  std::vector<std::u16string> clauses = patterns().clauseEnd.split(text);
  if (clauses.size() >= 2) return clauses;
  std::vector<std::u16string_view> words;
  std::size_t start = 0;
  for (std::size_t space = text.find(u' '); space != std::u16string_view::npos; space = text.find(u' ', start)) {
    words.push_back(text.substr(start, space - start));
    start = space + 1;
  }
  words.push_back(text.substr(start));
  // An empty result tells the caller that there is nothing left to cut.
  if (words.size() < 2) return {};
  // An odd word goes to the first half: five words give 3 and 2. Both ways of cutting drop at
  // least one space, so the parts are shorter than the text and repeated calls come to an end.
  const std::size_t half = (words.size() + 1) / 2;
  std::vector<std::u16string> halves(2);
  for (std::size_t at = 0; at < words.size(); ++at) {
    std::u16string& into = halves[at < half ? 0 : 1];
    if (at != 0 && at != half) into += u' ';
    into += words[at];
  }
  return halves;
}

}  // namespace tavro::tinyvoca
