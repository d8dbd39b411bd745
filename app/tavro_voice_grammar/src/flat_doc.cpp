/*
 * Applies one spoken editing command to a document made of UTF-16 text, a caret and an optional
 * selection, and returns a new document with a status and a message. applyCommand builds a
 * short-lived Editor, which picks a handler by the command's type. A handler works out a range,
 * from the selection, the caret or a phrase search, and hands it to splice, restyle or remove,
 * which build the new document. Paragraphs are separated by '\n', while U+2028 breaks a line
 * inside a paragraph, and the scanning helpers depend on that difference. The input document is
 * not changed.
 */
#include <tavro_voice_grammar/flat_doc.hpp>

#include <tavro_platform/text/utf16.hpp>

#include "case_fold.hpp"
#include "text_util.hpp"

#include <algorithm>

namespace tavro::voice {
namespace {

// NewLine inserts this character. It does not end a paragraph, so paraStart looks past it, while
// the word scans treat it like a blank.
constexpr char16_t kLineSeparator = u'\u2028';

// Leaves out both kinds of line break, so a scan that uses it stays on its own line.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; }
bool isBlankOrLineBreak(char16_t c) { return isBlank(c) || c == kLineSeparator; }
bool isSentenceEnd(char16_t c) { return c == u'.' || c == u'?' || c == u'!' || c == u'\u2026'; }
// Characters that may stand between the end of a sentence and the blank after it, as the quote
// does in 'Go.” Then'.
bool isCloser(char16_t c) { return c == u'\u201D' || c == u'\u2019' || c == u'"' || c == u')' || c == u']'; }
bool isIn(char16_t c, std::u16string_view set) { return set.find(c) != std::u16string_view::npos; }

// Decodes a whole code point, so a letter stored as a surrogate pair still counts as part of a
// word.
bool wordCharBefore(std::u16string_view t, std::size_t pos) {
  return pos > 0 && detail::isLetterOrDigit(text::decodeUtf16Before(t, pos).codePoint);
}
bool wordCharAt(std::u16string_view t, std::size_t pos) {
  return pos < t.size() && detail::isLetterOrDigit(text::decodeUtf16(t, pos).codePoint);
}

// A negative offset has to become 0 before the cast, which would otherwise wrap it to a huge
// value. Callers index the text with the result and check no further.
std::size_t clampTo(std::u16string_view t, int offset) {
  return platform::clampOffset(t, static_cast<std::size_t>(std::max(offset, 0)));
}

// Searches the units before pos, so a '\n' at pos itself does not count. In "ab\ncd", pos 4 gives
// 3 and pos 2 gives 0.
std::size_t paraStart(std::u16string_view t, std::size_t pos) {
  const auto nl = t.substr(0, pos).rfind(u'\n');
  return nl == std::u16string_view::npos ? 0 : nl + 1;
}

struct Span {
  std::size_t start;
  std::size_t end;
};

// Accepts the ends in either order: selStart 5 with selEnd 2 gives {2, 5}. Ends that meet after
// clamping count as no selection, so a Span from here is not empty.
std::optional<Span> selection(const FlatDoc& doc) {
  if (!doc.selStart || !doc.selEnd) return std::nullopt;
  const auto a = clampTo(doc.text, *doc.selStart);
  const auto b = clampTo(doc.text, *doc.selEnd);
  if (a == b) return std::nullopt;
  return Span{std::min(a, b), std::max(a, b)};
}

// The nearest whole-word occurrence that ends at or before the caret,
// compared without case.
std::optional<Span> find(std::u16string_view t, std::u16string_view phrase, std::size_t caret) {
  // The text and the phrase are folded without a change of length, because the offsets found in
  // the folded copy are used as offsets into t.
  const auto p = detail::foldKeepingLength(detail::trimmed(phrase));
  // The size test also keeps caret - p.size() below from wrapping round.
  if (p.empty() || p.size() > caret) return std::nullopt;
  const auto folded = detail::foldKeepingLength(t);
  // A word boundary is required only at an edge where the phrase itself has a letter or digit. A
  // phrase that ends in a full stop may be followed directly by a letter.
  const bool wordFirst = wordCharAt(p, 0);
  const bool wordLast = wordCharBefore(p, p.size());
  // The last start at which a match still ends by the caret. With caret 10 and a phrase of 3 units
  // the search begins at 7 and runs backwards.
  auto from = caret - p.size();
  while (true) {
    const auto s = std::u16string_view(folded).rfind(p, from);
    if (s == std::u16string_view::npos) return std::nullopt;
    const auto e = s + p.size();
    // The boundaries are read from the full text, past the caret too, so half of a word under the
    // caret does not match. For "cat" in "cat concat" with the caret at 10, the hit at 7 fails
    // because 'n' precedes it, and the search goes on to {0, 3}.
    const bool startOk = s == 0 || !wordFirst || !wordCharBefore(t, s);
    const bool endOk = e == t.size() || !wordLast || !wordCharAt(t, e);
    if (startOk && endOk) return Span{s, e};
    // Without this stop, s - 1 would wrap and the search would start again from the end.
    if (s == 0) return std::nullopt;
    from = s - 1;
  }
}

std::u16string notFoundMessage(std::u16string_view sought) {
  return u"Couldn't find '" + std::u16string(sought) + u"'";
}

// The text with [a, b) replaced; a caret at or after b moves with the
// text, one inside goes to the end of the new text. The selection goes.
FlatDoc splice(const FlatDoc& doc, std::size_t a, std::size_t b, std::u16string_view s) {
  // The subtraction below and both substr calls need a <= b.
  if (a > b) std::swap(a, b);
  const auto caret = clampTo(doc.text, doc.caret);
  FlatDoc out;
  out.text = doc.text.substr(0, a) + std::u16string(s) + doc.text.substr(b);
  // For a plain insertion a equals b, and a caret standing there ends up behind the new text. With
  // [4, 7) replaced by 5 units, a caret at 10 goes to 10 - 3 + 5 = 12.
  if (caret >= b) {
    out.caret = static_cast<int>(caret - (b - a) + s.size());
  } else if (caret > a) {
    out.caret = static_cast<int>(a + s.size());
  } else {
    out.caret = static_cast<int>(caret);
  }
  return out;
}

// Replaces [a, b) in place, keeping caret and selection on the same text.
FlatDoc restyle(const FlatDoc& doc, Span span, std::u16string_view s) {
  // Signed, because the new text may be shorter than the old.
  const auto delta = static_cast<long>(s.size()) - static_cast<long>(span.end - span.start);
  const auto moved = [&](int pos) {
    const auto p = clampTo(doc.text, pos);
    // A position inside the span keeps its offset but is held to the new end. If [3, 8) becomes 4
    // units long, 8 moves to 7, 7 stays at 7 and 5 stays at 5. Positions before the span are not
    // affected.
    return static_cast<int>(p >= span.end ? static_cast<long>(p) + delta
                                          : static_cast<long>(std::min(p, span.start + s.size())));
  };
  FlatDoc out = doc;
  out.text = doc.text.substr(0, span.start) + std::u16string(s) + doc.text.substr(span.end);
  out.caret = moved(doc.caret);
  if (doc.selStart) out.selStart = moved(*doc.selStart);
  if (doc.selEnd) out.selEnd = moved(*doc.selEnd);
  return out;
}

// Removes a stretch and tidies the blank the cut leaves behind.
FlatDoc remove(const FlatDoc& doc, std::size_t a, std::size_t b) {
  auto out = splice(doc, a, b, u"");
  // After the cut, m is the place where the two remaining parts meet, whichever way round a and b
  // were given.
  const auto m = std::min(a, b);
  const auto& t = out.text;
  // The blank before the cut goes if it would now stand at the end of a line, beside another blank
  // or before closing punctuation. Taking "two" out of "one two, three" leaves "one , three", and
  // this step makes it "one, three". One blank is removed, not a whole run.
  if (m > 0 && isBlank(t[m - 1]) &&
      (m == t.size() || t[m] == u'\n' || isBlank(t[m]) || isIn(t[m], u",.?!;:\u2026)\u201D"))) {
    return splice(out, m - 1, m, u"");
  }
  // At the start of a paragraph there is no blank before the cut, so the one after it goes
  // instead: "two three" without "two" becomes "three".
  if ((m == 0 || t[m - 1] == u'\n') && m < t.size() && isBlank(t[m])) return splice(out, m, m + 1, u"");
  return out;
}

// Walks back from end to the nearest blank that follows a sentence end, but not below f. In "Hi.
// Go now." with end 11, the final full stop is skipped, the blank at 6 follows a letter, and the
// blank at 3 follows a full stop, so the result is 4. If no such blank exists, the sentence starts
// at f.
std::size_t sentenceStart(std::u16string_view t, std::size_t f, std::size_t end) {
  auto p = end;
  while (p > f && (isSentenceEnd(t[p - 1]) || isCloser(t[p - 1]))) --p;
  while (p > f) {
    --p;
    if (!isBlank(t[p])) continue;
    // Closers between the mark and the blank are stepped over, so 'Go.” Then' also splits before
    // "Then".
    auto q = p;
    while (q > f && isCloser(t[q - 1])) --q;
    if (q > f && isSentenceEnd(t[q - 1])) {
      // There may be several blanks after the mark, and the sentence begins after the last of
      // them.
      auto r = p + 1;
      while (r < end && isBlank(t[r])) ++r;
      return r;
    }
  }
  return f;
}

// Steps back over blanks and line breaks first and closers second, the reverse of the order in
// which they follow a sentence. Reaching the start of the paragraph counts as a sentence start.
bool isSentenceStartAt(std::u16string_view t, std::size_t pos) {
  const auto f = paraStart(t, pos);
  auto q = pos;
  while (q > f && isBlankOrLineBreak(t[q - 1])) --q;
  while (q > f && isCloser(t[q - 1])) --q;
  return q == f || isSentenceEnd(t[q - 1]);
}

// The flag decides whether U+2028 is crossed. A '\n' stops the scan in both modes.
std::size_t backOverBlanks(std::u16string_view t, std::size_t pos, std::size_t floor, bool lineBreaksToo) {
  while (pos > floor && (lineBreaksToo ? isBlankOrLineBreak(t[pos - 1]) : isBlank(t[pos - 1]))) --pos;
  return pos;
}

// The selection, or else the last word before the caret.
Span thatRange(const FlatDoc& doc, std::size_t caret) {
  if (const auto sel = selection(doc)) return *sel;
  const auto& t = doc.text;
  const auto f = paraStart(t, caret);
  const auto g = backOverBlanks(t, caret, f, true);
  // A line break inside the paragraph ends the word, as a blank does.
  auto s = g;
  while (s > f && !isBlankOrLineBreak(t[s - 1])) --s;
  return Span{s, g};
}

// Digits and punctuation do not change when lowercased, so they fail the first test and do not
// count as capitals.
bool isUpperAt(std::u16string_view t, std::size_t pos) {
  if (pos >= t.size()) return false;
  const auto one = t.substr(pos, text::decodeUtf16(t, pos).length);
  return platform::toLowerCase(one) != one && platform::toUpperCase(one) == one;
}

// Cuts the text into alternating runs of blanks and words. Blank runs are copied unchanged, which
// keeps the spacing and line breaks.
std::u16string titleCase(std::u16string_view s) {
  std::u16string out;
  std::size_t i = 0;
  while (i < s.size()) {
    auto j = i;
    const bool blank = isBlank(s[i]) || s[i] == u'\n' || s[i] == kLineSeparator;
    while (j < s.size() && (isBlank(s[j]) || s[j] == u'\n' || s[j] == kLineSeparator) == blank) ++j;
    out += blank ? std::u16string(s.substr(i, j - i)) : detail::capFirst(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The blanks before the caret are replaced along with the insertion, so the line above the break
// does not end in a blank. The caret ends up behind the break.
FlatDoc insertBreak(const FlatDoc& doc, std::size_t caret, std::u16string_view s) {
  return splice(doc, backOverBlanks(doc.text, caret, 0, false), caret, s);
}

// Serves a single command. It holds references to the caller's document and last insertion, plus a
// view of the document's text, so it must not outlive them.
class Editor {
 public:
  Editor(const FlatDoc& doc, const std::optional<std::u16string>& lastInserted, std::u16string_view separator,
         std::u16string label)
      : doc_(doc),
        t_(doc.text),
        caret_(clampTo(doc.text, doc.caret)),
        lastInserted_(lastInserted),
        separator_(separator),
        label_(std::move(label)) {}

  EditResult run(const Command& command) {
    return std::visit([&](const auto& c) { return act(c); }, command);
  }

 private:
  // Uses the command's label as the message, while the overload below takes its own. The scratch,
  // delete and replace handlers pass destructive as true.
  EditResult applied(FlatDoc doc, bool destructive = false) const {
    return EditResult{std::move(doc), EditStatus::applied, label_, destructive};
  }
  EditResult applied(FlatDoc doc, std::u16string message, bool destructive) const {
    return EditResult{std::move(doc), EditStatus::applied, std::move(message), destructive};
  }
  // Returns the document as it came in, with its selection.
  EditResult notFound(std::u16string message) const {
    return EditResult{doc_, EditStatus::notFound, std::move(message), false};
  }
  // Copies just the text, so any selection is dropped. The caret is not clamped here and must
  // already lie within the text.
  FlatDoc withCaret(std::size_t caret) const {
    FlatDoc out;
    out.text = doc_.text;
    out.caret = static_cast<int>(caret);
    return out;
  }

  // A selection takes precedence over the last insertion.
  EditResult scratch() const {
    if (const auto sel = selection(doc_))
      return applied(remove(doc_, sel->start, sel->end), u"Deleted selection", true);
    // The insertion is removed only if it still stands directly before the caret, and that match
    // also keeps the subtraction below from wrapping. An empty insertion is ruled out first, since
    // remove may take a blank even when the cut has no length.
    if (lastInserted_ && !lastInserted_->empty() && detail::endsWith(t_.substr(0, caret_), *lastInserted_)) {
      return applied(remove(doc_, caret_ - lastInserted_->size(), caret_), true);
    }
    return notFound(u"Nothing to scratch");
  }
  EditResult act(const ScratchThat&) const { return scratch(); }
  EditResult act(const DeleteThat&) const { return scratch(); }
  EditResult act(const GoToStart&) const { return applied(withCaret(0)); }
  EditResult act(const GoToEnd&) const { return applied(withCaret(t_.size())); }

  EditResult restyleThat(bool capitals) const {
    const auto span = thatRange(doc_, caret_);
    if (span.start == span.end) return notFound(u"Nothing to change");
    const auto stretch = t_.substr(span.start, span.end - span.start);
    // restyle keeps the selection, so a second command can act on the same stretch.
    return applied(restyle(doc_, span, capitals ? platform::toUpperCase(stretch) : titleCase(stretch)));
  }
  EditResult act(const CapThat&) const { return restyleThat(false); }
  EditResult act(const AllCapsThat&) const { return restyleThat(true); }

  EditResult act(const CapitalisePhrase& c) const {
    const auto found = find(t_, c.phrase, caret_);
    if (!found) return notFound(notFoundMessage(c.phrase));
    // Capitalises the words as they stand in the document, not as the command gives them.
    return applied(restyle(doc_, *found, titleCase(t_.substr(found->start, found->end - found->start))));
  }

  // Stays within the caret's paragraph and selects up to the caret, without the blanks before it.
  // With the caret in the middle of a sentence, the part before it is selected.
  EditResult act(const SelectLastSentence&) const {
    const auto f = paraStart(t_, caret_);
    const auto end = backOverBlanks(t_, caret_, f, false);
    if (end == f) return notFound(u"Nothing to select");
    auto out = withCaret(end);
    out.selStart = static_cast<int>(sentenceStart(t_, f, end));
    out.selEnd = static_cast<int>(end);
    return applied(std::move(out));
  }

  EditResult act(const Select& c) const {
    const auto found = find(t_, c.phrase, caret_);
    if (!found) return notFound(notFoundMessage(c.phrase));
    auto out = withCaret(found->end);
    out.selStart = static_cast<int>(found->start);
    out.selEnd = static_cast<int>(found->end);
    return applied(std::move(out));
  }

  EditResult act(const InsertRelative& c) const {
    const auto found = find(t_, c.anchor, caret_);
    if (!found) return notFound(notFoundMessage(c.anchor));
    if (c.position == RelativePosition::before) {
      // The new words take a capital when they are put at the head of a sentence.
      const auto words = isSentenceStartAt(t_, found->start) ? detail::capFirst(c.text) : c.text;
      return applied(splice(doc_, found->start, found->start, words + u" "));
    }
    // Text that opens with punctuation joins the anchor without a blank: after "me", ", too" gives
    // "me, too" and "too" gives "me too".
    const bool attached = !c.text.empty() && isIn(c.text.front(), u",.?!;:\u2026)\u201D\u2019");
    return applied(splice(doc_, found->end, found->end, (attached ? u"" : u" ") + c.text));
  }

  EditResult act(const Replace& c) const {
    const auto found = find(t_, c.target, caret_);
    if (!found) return notFound(notFoundMessage(c.target));
    // The capital of the old words passes to the new ones, so replacing "Cats" with "dogs" writes
    // "Dogs". A replacement that already has a capital goes in unchanged.
    const bool capital = isUpperAt(t_, found->start) && !isUpperAt(c.replacement, 0);
    return applied(splice(doc_, found->start, found->end, capital ? detail::capFirst(c.replacement) : c.replacement),
                   true);
  }

  EditResult act(const DeletePhrase& c) const {
    const auto found = find(t_, c.phrase, caret_);
    if (!found) return notFound(notFoundMessage(c.phrase));
    return applied(remove(doc_, found->start, found->end), true);
  }

  // With a selection the unit does not matter, and the selection is deleted. Otherwise f is the
  // paragraph start and g the end of the last word before the caret, and g == f means there is no
  // text between them.
  EditResult act(const DeleteUnit& c) const {
    if (const auto sel = selection(doc_))
      return applied(remove(doc_, sel->start, sel->end), u"Deleted selection", true);
    const auto f = paraStart(t_, caret_);
    const auto g = backOverBlanks(t_, caret_, f, true);
    switch (c.unit) {
      case TextUnit::word: {
        if (g == f) return notFound(u"Nothing to delete");
        // A line break inside the paragraph ends the word too, so that only
        // the last word goes.
        auto h = g;
        while (h > f && !isBlankOrLineBreak(t_[h - 1])) --h;
        // Cuts to the caret rather than to g, so the blanks after the word go too. For "one two "
        // with the caret at 8, [4, 8) is cut and remove then drops the blank left behind, giving
        // "one".
        return applied(remove(doc_, h, caret_), true);
      }
      case TextUnit::sentence:
        if (g == f) return notFound(u"Nothing to delete");
        return applied(remove(doc_, sentenceStart(t_, f, g), caret_), true);
      case TextUnit::paragraph: {
        // There is text before the caret, so this paragraph is the one to delete.
        if (f < g) {
          auto paraEnd = t_.find(u'\n', caret_);
          if (paraEnd == std::u16string_view::npos) paraEnd = t_.size();
          const bool restBlank = std::all_of(t_.begin() + static_cast<std::ptrdiff_t>(caret_),
                                             t_.begin() + static_cast<std::ptrdiff_t>(paraEnd),
                                             [](char16_t ch) { return isBlankOrLineBreak(ch); });
          // Nothing is left after the caret, so the '\n' before the paragraph goes with it and no
          // empty paragraph remains. For "a\nb" with the caret at 3, [1, 3) is cut and "a" is
          // left.
          if (restBlank && f > 0) return applied(remove(doc_, f - 1, paraEnd), true);
          // Text after the caret stays and becomes the whole paragraph.
          return applied(remove(doc_, f, caret_), true);
        }
        if (f == 0) return notFound(u"Nothing to delete");
        // With no text before the caret in its paragraph, the previous one is deleted together
        // with its '\n'. For "a\nb" with the caret at 2, [0, 2) is cut and "b" is left.
        return applied(remove(doc_, paraStart(t_, f - 1), f), true);
      }
    }
    return notFound(u"Nothing to delete");
  }

  EditResult act(const SceneBreak&) const {
    // The same scan as in insertBreak, so lineStart describes the place where the break will go
    // once the blanks are gone.
    const auto at = backOverBlanks(t_, caret_, 0, false);
    const bool lineStart = at == 0 || t_[at - 1] == u'\n' || t_[at - 1] == kLineSeparator;
    // The separator needs a line of its own, so a '\n' is put first unless the place is already at
    // the start of a line.
    return applied(insertBreak(doc_, caret_, (lineStart ? u"" : u"\n") + separator_ + u"\n"));
  }
  EditResult act(const NewLine&) const { return applied(insertBreak(doc_, caret_, u"\u2028")); }
  EditResult act(const NewParagraph&) const { return applied(insertBreak(doc_, caret_, u"\n")); }

  // Takes the command types without an overload of their own, because a non-template overload wins
  // when both match equally. The document comes back unchanged, with a status that says the
  // command was not carried out on the text.
  template <typename Other>
  EditResult act(const Other&) const {
    return EditResult{doc_, EditStatus::notTextLocal, label_, false};
  }

  const FlatDoc& doc_;
  std::u16string_view t_;
  std::size_t caret_;
  const std::optional<std::u16string>& lastInserted_;
  std::u16string separator_;
  std::u16string label_;
};

}  // namespace

// The Editor is a temporary that lasts until run returns, and the result owns its strings. The
// label is made before the edit, and handlers that fail or delete a selection put their own
// message in its place.
EditResult applyCommand(const FlatDoc& doc, const Command& command, const std::optional<std::u16string>& lastInserted,
                        std::u16string_view sceneSeparator) {
  return Editor(doc, lastInserted, sceneSeparator, commandLabel(command)).run(command);
}

// A command type added to the variant needs a branch here, because the chain has no final else and
// the lambda must return a string.
std::u16string commandLabel(const Command& command) {
  const auto quoted = [](std::u16string_view s) { return u"'" + std::u16string(s) + u"'"; };
  return std::visit(
      [&](const auto& c) -> std::u16string {
        using C = std::decay_t<decltype(c)>;
        // The tests are made at compile time, so a field such as c.phrase is compiled only for the
        // types that have it.
        if constexpr (std::is_same_v<C, NewParagraph>)
          return u"✓ new paragraph";
        else if constexpr (std::is_same_v<C, NewLine>)
          return u"✓ new line";
        else if constexpr (std::is_same_v<C, SceneBreak>)
          return u"✓ scene break";
        else if constexpr (std::is_same_v<C, NewScene>)
          return u"✓ new scene";
        else if constexpr (std::is_same_v<C, DeleteUnit>) {
          return c.unit == TextUnit::word       ? u"Deleted word"
                 : c.unit == TextUnit::sentence ? u"Deleted sentence"
                                                : u"Deleted paragraph";
        } else if constexpr (std::is_same_v<C, DeletePhrase>)
          return u"Deleted " + quoted(c.phrase);
        else if constexpr (std::is_same_v<C, Replace>)
          return u"Replaced " + quoted(c.target) + u" with " + quoted(c.replacement);
        else if constexpr (std::is_same_v<C, InsertRelative>)
          return u"Inserted " + quoted(c.text);
        else if constexpr (std::is_same_v<C, Select>)
          return u"Selected " + quoted(c.phrase);
        else if constexpr (std::is_same_v<C, SelectLastSentence>)
          return u"Selected sentence";
        else if constexpr (std::is_same_v<C, CapThat>)
          return u"✓ cap that";
        else if constexpr (std::is_same_v<C, CapitalisePhrase>)
          return u"Capitalised " + quoted(c.phrase);
        else if constexpr (std::is_same_v<C, AllCapsThat>)
          return u"✓ all caps that";
        else if constexpr (std::is_same_v<C, Undo>)
          return u"✓ undo";
        else if constexpr (std::is_same_v<C, Redo>)
          return u"✓ redo";
        else if constexpr (std::is_same_v<C, GoToEnd>)
          return u"✓ go to end";
        else if constexpr (std::is_same_v<C, GoToStart>)
          return u"✓ go to start";
        else if constexpr (std::is_same_v<C, GoToSynopsis>)
          return u"✓ go to synopsis";
        else if constexpr (std::is_same_v<C, GoToNotes>)
          return u"✓ go to notes";
        else if constexpr (std::is_same_v<C, GoBack>)
          return u"✓ go back";
        else if constexpr (std::is_same_v<C, SetTitle>)
          return u"✓ title";
        else if constexpr (std::is_same_v<C, ReadThatBack>)
          return u"✓ read that back";
        else if constexpr (std::is_same_v<C, AddToNames>)
          return u"✓ added " + quoted(c.word) + u" to names";
        else if constexpr (std::is_same_v<C, AddThatToNames>)
          return u"✓ added to names";
        else if constexpr (std::is_same_v<C, Pause>)
          return u"✓ pause";
        else if constexpr (std::is_same_v<C, WhatCanISay>)
          return u"✓ what can I say";
        else if constexpr (std::is_same_v<C, ScratchThat> || std::is_same_v<C, DeleteThat>)
          return u"Scratched";
        else if constexpr (std::is_same_v<C, Accept>)
          return u"✓ accept";
        else if constexpr (std::is_same_v<C, TryAgain>)
          return u"✓ try again";
        else if constexpr (std::is_same_v<C, Reject>)
          return u"✓ reject";
        else if constexpr (std::is_same_v<C, Send>)
          return u"✓ send";
        else if constexpr (std::is_same_v<C, Cancel>)
          return u"✓ cancel";
        else if constexpr (std::is_same_v<C, SceneHeading>)
          return u"✓ scene heading";
        else if constexpr (std::is_same_v<C, Character>)
          return u"✓ character";
        else if constexpr (std::is_same_v<C, ActionElement>)
          return u"✓ action";
        else if constexpr (std::is_same_v<C, Dialogue>)
          return u"✓ dialogue";
        else if constexpr (std::is_same_v<C, Parenthetical>)
          return u"✓ parenthetical";
        else if constexpr (std::is_same_v<C, Transition>)
          return u"✓ transition";
        else if constexpr (std::is_same_v<C, SpeakerTag>)
          return u"✓ speaker " + c.name;
      },
      command);
}

}  // namespace tavro::voice
