/*
 * Cuts text into word and punctuation tokens, each with its UTF-16 offsets in the source, and
 * brings words into a common form for comparison. lex splits at white space and then at dashes,
 * quotes and brackets, and lexPiece takes the punctuation off the ends of what remains.
 * phraseWords prepares a phrase in nearly the same form, but leaves slots in braces as they are.
 */
#include <tavro_voice_grammar/lexer.hpp>

#include "text_util.hpp"

namespace tavro::voice {
namespace {

// These cut a run even in its middle, so "yes—no" becomes three tokens. The plain hyphen is not
// among them, which keeps "well-known" whole.
bool isSplitter(char32_t c) {
  return c == 0x2014 || c == 0x2013 || c == 0x201C || c == 0x201D || c == u'"' || c == u'(' || c == u')';
}

// Split off only at the ends of a piece that has a letter or digit, so "3.5," becomes the word
// "3.5" and a comma.
bool isEdgePunctuation(char32_t c) {
  return c == u'.' || c == u',' || c == u'?' || c == u'!' || c == u';' || c == u':' || c == 0x2026;
}

Tok punctuation(std::u16string_view u, std::size_t a, std::size_t b) {
  return Tok{false, std::u16string(u.substr(a, b - a)), u"", static_cast<int>(a), static_cast<int>(b)};
}

Tok word(std::u16string_view u, std::size_t a, std::size_t b) {
  const auto text = u.substr(a, b - a);
  return Tok{true, std::u16string(text), normalizeWord(text), static_cast<int>(a), static_cast<int>(b)};
}

// Edge punctuation is always a single UTF-16 unit, so the piece is walked
// by units at its ends and by code points for letters.
void lexPiece(std::u16string_view u, std::size_t a, std::size_t b, std::vector<Tok>& out) {
  // Happens when two splitters stand side by side or one begins or ends a run.
  if (a >= b) return;
  bool hasLetter = false;
  bool allHyphens = true;
  bool allEdge = true;
  for (std::size_t i = a; i < b;) {
    const auto d = text::decodeUtf16(u, i);
    hasLetter = hasLetter || detail::isLetterOrDigit(d.codePoint);
    allHyphens = allHyphens && d.codePoint == u'-';
    allEdge = allEdge && isEdgePunctuation(d.codePoint);
    i += d.length;
  }
  if (hasLetter) {
    std::size_t s = a;
    // Neither this loop nor the one from the back checks a bound. The letter or digit found above
    // stops both.
    while (isEdgePunctuation(u[s])) {
      out.push_back(punctuation(u, s, s + 1));
      ++s;
    }
    std::size_t e = b;
    while (isEdgePunctuation(u[e - 1])) --e;
    out.push_back(word(u, s, e));
    for (std::size_t i = e; i < b; ++i) out.push_back(punctuation(u, i, i + 1));
  } else if (allHyphens) {
    auto tok = punctuation(u, a, b);
    // A run of two or more hyphens becomes one long dash. The offsets still cover the whole run,
    // so here the text can differ from the source.
    tok.text = b - a == 1 ? u"-" : u"\u2014";
    out.push_back(std::move(tok));
  } else if (allEdge) {
    for (std::size_t i = a; i < b; ++i) out.push_back(punctuation(u, i, i + 1));
  } else {
    // Other symbols, such as a lone "&", are kept as words.
    out.push_back(word(u, a, b));
  }
}

}  // namespace

std::vector<Tok> lex(std::u16string_view u) {
  std::vector<Tok> out;
  std::size_t i = 0;
  while (i < u.size()) {
    while (i < u.size() && text::isEcmaScriptWhiteSpace(u[i])) ++i;
    if (i >= u.size()) break;
    std::size_t runEnd = i;
    while (runEnd < u.size() && !text::isEcmaScriptWhiteSpace(u[runEnd])) ++runEnd;
    std::size_t cut = i;
    for (std::size_t p = i; p < runEnd;) {
      const auto d = text::decodeUtf16(u, p);
      if (isSplitter(d.codePoint)) {
        // The piece before the splitter goes out first, which keeps the tokens in text order:
        // "(yes)," gives "(", "yes", ")" and ",".
        lexPiece(u, cut, p, out);
        out.push_back(punctuation(u, p, p + d.length));
        cut = p + d.length;
      }
      p += d.length;
    }
    lexPiece(u, cut, runEnd, out);
    i = runEnd;
  }
  return out;
}

// Curly apostrophes become straight ones, so both spellings of "don't" compare equal.
std::u16string normalizeWord(std::u16string_view w) {
  auto lower = platform::toLowerCase(w);
  for (auto& c : lower) {
    if (c == u'\u2019') c = u'\'';
  }
  return lower;
}

// The size test comes first because front() and back() must not be called on an empty view.
bool isSlot(std::u16string_view w) { return w.size() >= 2 && w.front() == u'{' && w.back() == u'}'; }

std::vector<std::u16string> phraseWords(std::u16string_view phrase) {
  std::vector<std::u16string> words;
  for (const auto& part : detail::splitBlanks(phrase)) {
    if (isSlot(part)) {
      words.push_back(part);
      continue;
    }
    const auto lower = normalizeWord(part);
    std::u16string kept;
    for (std::size_t i = 0; i < lower.size();) {
      const auto d = text::decodeUtf16(lower, i);
      // Other characters are dropped, so "Hello, World!" gives "hello" and "world". A part with
      // nothing left adds no word.
      if (detail::isLetterOrDigit(d.codePoint) || d.codePoint == u'\'' || d.codePoint == u'-') {
        kept += lower.substr(i, d.length);
      }
      i += d.length;
    }
    if (!kept.empty()) words.push_back(std::move(kept));
  }
  return words;
}

}  // namespace tavro::voice
