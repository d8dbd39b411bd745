/*
 * Turns lexed tokens into text that can follow preceding, settling marks, blanks and capitals.
 * Tokens become items, each a word or a mark, and a mark is either spoken or written by the
 * recogniser. The items are cleaned up in a fixed order, a leading spoken mark is fitted to the
 * end of preceding, and one pass then writes them out while tracking the last thing written,
 * whether a capital is due and whether a quote is open. The result also says how many units at the
 * end of preceding the new text replaces.
 */
#include <tavro_voice_grammar/formatter.hpp>
#include <tavro_voice_grammar/marks.hpp>

#include "text_util.hpp"

#include <optional>

namespace tavro::voice {
namespace {

// isWord tells which group of fields counts. For a mark, the presence of literal separates the
// recogniser's marks from spoken ones, and dedupe depends on that.
struct Item {
  bool isWord = false;
  // A word
  std::u16string text;
  std::u16string norm;
  bool decap = false;  // its capital may have to go
  // A mark
  Mark mark = Mark::comma;
  std::optional<std::u16string> literal;  // what the recogniser wrote; none for a spoken mark
  bool keepLower = false;                 // on a closing quote: the next word keeps its small letter
  // Marks are flagged first and dropped later, so indexes stay valid and a dropped sentence end
  // can still affect the next word.
  bool removed = false;

  bool isMark(Mark m) const { return !isWord && mark == m; }
  bool isRecogniserMark() const { return !isWord && literal.has_value(); }
  bool isSpokenMark() const { return !isWord && !literal.has_value(); }
};

Item wordItem(std::u16string text, std::u16string norm) {
  Item item;
  item.isWord = true;
  item.text = std::move(text);
  item.norm = std::move(norm);
  return item;
}

Item markItem(Mark mark, std::optional<std::u16string> literal) {
  Item item;
  item.mark = mark;
  item.literal = std::move(literal);
  return item;
}

// Compares the whole token. Both long dashes become Mark::dash, and the item's literal remembers
// which one was written.
std::optional<Mark> recognisedMark(std::u16string_view c) {
  static const std::pair<std::u16string_view, Mark> map[] = {
      {u".", Mark::period},          {u",", Mark::comma},        {u"?", Mark::question},
      {u"!", Mark::exclamation},     {u":", Mark::colon},        {u";", Mark::semicolon},
      {u"\u2026", Mark::ellipsis},   {u"\u2014", Mark::dash},    {u"\u2013", Mark::dash},
      {u"-", Mark::hyphen},          {u"\"", Mark::quoteToggle}, {u"\u201C", Mark::openQuote},
      {u"\u201D", Mark::closeQuote}, {u"(", Mark::openBracket},  {u")", Mark::closeBracket},
  };
  for (const auto& [text, mark] : map) {
    if (text == c) return mark;
  }
  return std::nullopt;
}

// Whether word tokens with these norms follow from position i.
bool wordsFollow(const std::vector<Tok>& tokens, std::size_t i, const std::vector<std::u16string>& words) {
  // An empty list must not match, or toItems would take every word as verbatim and find no spoken
  // marks. The size test keeps the index below in range.
  if (words.empty() || i + words.size() > tokens.size()) return false;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (!tokens[i + k].isWord || tokens[i + k].norm != words[k]) return false;
  }
  return true;
}

std::vector<Item> toItems(const std::vector<Tok>& tokens, const std::vector<std::u16string>& verbatimWords) {
  std::vector<Item> items;
  std::size_t i = 0;
  while (i < tokens.size()) {
    const auto& tok = tokens[i];
    // The verbatim words protect the next token from being read as a mark. If they were "literal"
    // and "comma" were a spoken mark, "literal comma" would give the word "comma". The verbatim
    // words themselves are dropped.
    if (tok.isWord && wordsFollow(tokens, i, verbatimWords)) {
      i += verbatimWords.size();
      while (i < tokens.size() && !tokens[i].isWord) ++i;
      if (i < tokens.size()) items.push_back(wordItem(tokens[i].text, tokens[i].norm));
      ++i;
      continue;
    }
    if (tok.isWord) {
      bool spoken = false;
      // The first entry that matches wins, so a longer phrase has to come before a shorter one
      // that begins with the same words.
      for (const auto& entry : spokenMarks()) {
        if (wordsFollow(tokens, i, entry.words)) {
          items.push_back(markItem(entry.mark, std::nullopt));
          i += entry.words.size();
          spoken = true;
          break;
        }
      }
      if (!spoken) {
        items.push_back(wordItem(tok.text, tok.norm));
        ++i;
      }
      continue;
    }
    if (const auto mark = recognisedMark(tok.text)) {
      items.push_back(markItem(*mark, tok.text));
    } else {
      // Punctuation without a Mark is kept as a word rather than lost.
      items.push_back(wordItem(tok.text, tok.text));
    }
    ++i;
  }
  return items;
}

// open starts as the quote state of the text before. Each toggle takes the opposite direction, and
// explicit quotes update the state too, so with open false two toggles become an opening and a
// closing quote.
void resolveQuoteToggles(std::vector<Item>& items, bool open) {
  for (auto& item : items) {
    if (item.isWord) continue;
    if (item.mark == Mark::quoteToggle) item.mark = open ? Mark::closeQuote : Mark::openQuote;
    if (item.mark == Mark::openQuote) open = true;
    if (item.mark == Mark::closeQuote) open = false;
  }
}

bool endsSentence(Mark m) { return m == Mark::period || m == Mark::question || m == Mark::exclamation; }

// A spoken mark overrides the recogniser's marks next to it. For "Hello", a recognised full stop,
// a spoken comma and "There", the full stop is dropped and "There" is flagged, which ends as
// "Hello, there".
std::vector<Item> dedupe(std::vector<Item> items, bool automaticPunctuation) {
  const auto n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!items[i].isSpokenMark()) continue;
    const auto mark = items[i].mark;
    // A spoken quote or bracket leaves the marks before it alone, since a comma may well stand
    // before an opening quote.
    if (!isQuoteOrBracket(mark)) {
      for (std::size_t j = i; j > 0 && items[j - 1].isRecogniserMark(); --j) items[j - 1].removed = true;
    }
    // Closing quotes and brackets are left out here, so a mark that follows one survives.
    if (!isQuoteOrBracket(mark) || mark == Mark::openQuote || mark == Mark::openBracket) {
      for (std::size_t j = i + 1; j < n && items[j].isRecogniserMark(); ++j) items[j].removed = true;
    }
  }
  if (!automaticPunctuation) {
    for (auto& item : items) {
      if (item.isRecogniserMark() && isStrippable(item.mark)) item.removed = true;
    }
  }
  std::vector<Item> kept;
  bool decapNext = false;
  for (auto& item : items) {
    if (item.removed) {
      // The next word may owe its capital to the sentence end dropped here. The flag waits until a
      // word arrives, even if other marks come between.
      if (!item.isWord && endsSentence(item.mark)) decapNext = true;
      continue;
    }
    if (item.isWord) {
      if (decapNext) item.decap = true;
      decapNext = false;
    }
    kept.push_back(std::move(item));
  }
  return kept;
}

// A comma or full stop said after a closing quote belongs inside it.
void moveCommaInsideQuote(std::vector<Item>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].isMark(Mark::closeQuote) || i + 1 >= items.size()) continue;
    const auto& next = items[i + 1];
    if (!next.isMark(Mark::comma) && !next.isMark(Mark::period)) continue;
    // Copied before the erase, which makes the reference next invalid.
    Item moved = next;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    const bool endsInside =
        i > 0 && !items[i - 1].isWord &&
        (endsSentence(items[i - 1].mark) || items[i - 1].mark == Mark::comma || items[i - 1].mark == Mark::ellipsis);
    // The quote already ends in punctuation, so the mark said after it is dropped. A comma means
    // the sentence runs on: after 'stop?”' and a comma, "he" keeps its small letter.
    if (endsInside) {
      if (moved.mark == Mark::comma) items[i].keepLower = true;
    } else {
      items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), std::move(moved));
      ++i;  // the quote moved one on
    }
  }
}

// The sets passed in hold single-unit characters, so the count is also a length in UTF-16 units.
int trailingRun(std::u16string_view text, std::u16string_view set) {
  int count = 0;
  for (std::size_t i = text.size(); i > 0 && set.find(text[i - 1]) != std::u16string_view::npos; --i) ++count;
  return count;
}

std::u16string_view withoutTrailingBlanks(std::u16string_view text) {
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// An empty text, a new paragraph or an opening quote calls for a capital. A straight quote counts
// as opening only while a quote is open.
bool startsSentence(std::u16string_view text, bool quoteOpen) {
  text = withoutTrailingBlanks(text);
  if (text.empty()) return true;
  const auto last = text.back();
  if (last == u'\n' || last == u'\u201C' || (quoteOpen && last == u'"')) return true;
  // Closers are skipped to reach the mark inside them, so 'Go.”' counts as a finished sentence. An
  // ellipsis does not finish one.
  while (!text.empty() && std::u16string_view(u"\u201D\u2019)]\"").find(text.back()) != std::u16string_view::npos) {
    text.remove_suffix(1);
  }
  return !text.empty() && (text.back() == u'.' || text.back() == u'?' || text.back() == u'!');
}

// Lowers words shaped like "Then", with one capital in front. "NASA" fails because its rest is not
// lower case, and "I" and its contractions are kept. knownNames is searched by norm, so its
// entries must be in normalised form.
bool shouldDecap(const Item& word, const std::set<std::u16string>& knownNames) {
  const auto& w = word.text;
  if (w.empty()) return false;
  const auto firstLength = text::decodeUtf16(w, 0).length;
  const auto first = std::u16string_view(w).substr(0, firstLength);
  const auto rest = std::u16string_view(w).substr(firstLength);
  if (platform::toLowerCase(first) == first || platform::toLowerCase(rest) != rest) return false;
  if (w == u"I" || w.starts_with(u"I'") || w.starts_with(u"I\u2019")) return false;
  return !knownNames.contains(word.norm);
}

std::u16string lowerFirst(std::u16string_view w) {
  const auto firstLength = text::decodeUtf16(w, 0).length;
  return platform::toLowerCase(w.substr(0, firstLength)) + std::u16string(w.substr(firstLength));
}

// The kind of thing last written, which decides whether a blank comes before the next word or
// opening mark.
enum class Prev { start, word, closer, opener, joiner, apostrophe };

// Endings that join a spoken apostrophe: "it", apostrophe, "s" gives "it’s", while "dogs",
// apostrophe, "bark" gives "dogs’ bark".
bool contractionTail(std::u16string_view norm) {
  return norm == u"s" || norm == u"t" || norm == u"d" || norm == u"m" || norm == u"ll" || norm == u"re" ||
         norm == u"ve";
}

}  // namespace

Formatted formatTokens(const std::vector<Tok>& tokens, bool automaticPunctuation,
                       const std::set<std::u16string>& knownNames, std::u16string_view preceding, bool quoteOpen,
                       const std::vector<std::u16string>& verbatimWords) {
  auto items = toItems(tokens, verbatimWords);
  // Toggles are resolved first because dedupe treats opening and closing quotes differently. The
  // comma move comes last because it compares neighbours, which dropped marks would separate.
  resolveQuoteToggles(items, quoteOpen);
  items = dedupe(std::move(items), automaticPunctuation);
  moveCommaInsideQuote(items);

  int replaceCount = 0;
  bool droppedLeadingComma = false;
  // A spoken mark at the front belongs to the text already there and may replace its punctuation.
  if (!items.empty() && items.front().isSpokenMark() && !isQuoteOrBracket(items.front().mark)) {
    const auto mark = items.front().mark;
    if ((mark == Mark::comma || mark == Mark::period) && detail::endsWith(preceding, u"\u201D")) {
      const auto beforeQuote = preceding.substr(0, preceding.size() - 1);
      const auto c = beforeQuote.empty() ? u'\0' : beforeQuote.back();
      if (c == u'?' || c == u'!' || c == u'\u2026') {
        // The comma is dropped, but it still shows that the sentence goes on, so the next word
        // gets no capital.
        droppedLeadingComma = mark == Mark::comma;
        items.erase(items.begin());
      } else {
        // The closing quote is replaced too and written again behind the mark. For 'Go.”' and a
        // spoken comma the count is 1 + 1 = 2, and ',”' is written after "Go".
        replaceCount = trailingRun(beforeQuote, u".,;:") + 1;
        items.insert(items.begin() + 1, markItem(Mark::closeQuote, u"\u201D"));
      }
    } else {
      replaceCount = trailingRun(preceding, u".,?!;:\u2026");
    }
  }
  // The part of preceding that stays. The capital and the first blank are judged by this, not by
  // the punctuation being replaced.
  const auto kept = preceding.substr(0, preceding.size() - static_cast<std::size_t>(replaceCount));

  if (!items.empty() && items.front().isWord) {
    const auto trimmedKept = withoutTrailingBlanks(kept);
    const auto c = trimmedKept.empty() ? u'\0' : trimmedKept.back();
    // The sentence may be running on here, so after "Well," the word "Then" is written "then". The
    // flag has no effect when a capital is due.
    if (!automaticPunctuation || c == u',' || c == u';' || c == u':' || c == u'\u2014' || c == u'\u2013') {
      items.front().decap = true;
    }
  }

  bool open = quoteOpen;
  bool capitalNext = !droppedLeadingComma && startsSentence(kept, quoteOpen);
  bool blankAtStart = false;
  if (!kept.empty()) {
    const auto c = kept.back();
    // No blank is needed after white space, an opening mark, a dash, a hyphen or a slash.
    blankAtStart = !text::isEcmaScriptWhiteSpace(c) &&
                   std::u16string_view(u"\u201C([\u2018\u2014\u2013-/").find(c) == std::u16string_view::npos &&
                   !(quoteOpen && c == u'"');
  }
  Prev prev = Prev::start;
  std::u16string out;
  // Called before words and opening marks. Closing marks skip it and so stick to what came before.
  // A null word stands for a mark, which cannot be a contraction ending.
  const auto space = [&](const Item* word) {
    switch (prev) {
      case Prev::start:
        if (blankAtStart) out += u' ';
        break;
      case Prev::word:
      case Prev::closer: out += u' '; break;
      case Prev::opener:
      case Prev::joiner: break;
      case Prev::apostrophe:
        if (word == nullptr || !contractionTail(word->norm)) out += u' ';
        break;
    }
  };
  for (const auto& item : items) {
    if (item.isWord) {
      space(&item);
      // A capital that is due wins over the decap flag.
      if (capitalNext) {
        out += detail::capFirst(item.text);
      } else if (item.decap && shouldDecap(item, knownNames)) {
        out += lowerFirst(item.text);
      } else {
        out += item.text;
      }
      prev = Prev::word;
      capitalNext = false;
      continue;
    }
    // The recogniser's own character is kept, so a short dash is not turned into a long one.
    const auto written = item.literal ? *item.literal : markText(item.mark);
    switch (item.mark) {
      case Mark::openQuote:
      case Mark::quoteToggle:
        space(nullptr);
        out += u"\u201C";
        prev = Prev::opener;
        capitalNext = true;
        open = true;
        break;
      // capitalNext is left as it is, so a capital due before the bracket goes to the first word
      // inside.
      case Mark::openBracket:
        space(nullptr);
        out += u"(";
        prev = Prev::opener;
        break;
      case Mark::closeQuote:
        out += u"\u201D";
        // Otherwise a sentence end inside the quote still gives the next word its capital.
        if (item.keepLower) capitalNext = false;
        prev = Prev::closer;
        open = false;
        break;
      case Mark::closeBracket:
        out += u")";
        prev = Prev::closer;
        break;
      case Mark::apostrophe:
        out += u"\u2019";
        prev = Prev::apostrophe;
        break;
      case Mark::dash:
      case Mark::hyphen:
        out += written;
        prev = Prev::joiner;
        capitalNext = false;
        break;
      default:
        out += written;
        // Marks that do not end a sentence, such as a comma or an ellipsis, cancel a capital that
        // was due.
        capitalNext = endsSentence(item.mark);
        prev = Prev::closer;
        break;
    }
  }
  return Formatted{std::move(out), replaceCount, open};
}

}  // namespace tavro::voice
