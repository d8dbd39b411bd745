/*
 * Walks a parsed RTF document paragraph by paragraph and builds a ConvertedText from it. Body text
 * gathers as runs until a paragraph end trims them, drops them when blank, or stores them as body,
 * scene break or script part. Notes met on the way move to the notes list or become brackets in
 * place, and those without a marked span are placed by the last words of body text before them. A
 * note may open in one paragraph and close in another, so this state outlives single paragraphs,
 * and run() flushes what is pending at the end.
 */
#include "tavro_scriv_import/convert.hpp"

#include "unicode_space.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/text/regex.hpp>
#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_rtf/document.hpp>

#include <algorithm>
#include <array>

namespace tavro::scriv {
namespace {

using format::ParagraphKind;
using format::Run;
using Runs = std::vector<Run>;

constexpr char16_t kLineBreak = 0x2028;

bool isBreak(char16_t c) { return c == u'\r' || c == u'\n' || c == 0x0C || c == 0x2028 || c == 0x2029; }

// Tab, line feed, form feed and carriage return (0x09, 0x0A, 0x0C, 0x0D) lie outside these ranges.
// cleaned() tests this first, so a line end listed here would vanish and join two words instead of
// becoming a line break.
bool isDropped(char16_t c) {
  return c <= 0x08 || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F || c == 0xFFFC || c == 0xFEFF;
}

// Control characters out, every kind of line end a line break inside the
// paragraph; tabs stay.
std::u16string cleaned(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (isDropped(c)) continue;
    out.push_back(isBreak(c) ? kLineBreak : c);
  }
  return out;
}

std::u16string onOneLine(std::u16string text) {
  for (char16_t& c : text) {
    if (c == kLineBreak) c = u' ';
  }
  return trimmed(text);
}

// Words come back joined by single spaces. For 2 words of "the old mill" the loop starts at 3 - 2
// = 1 and gives "old mill"; a shorter text is kept whole.
std::u16string lastWords(std::u16string_view text, std::size_t count) {
  std::vector<std::u16string> words;
  std::u16string word;
  for (char16_t c : text) {
    if (isUnicodeSpace(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  std::u16string out;
  for (std::size_t i = words.size() > count ? words.size() - count : 0; i < words.size(); ++i) {
    out += (out.empty() ? u"" : u" ") + words[i];
  }
  return out;
}

std::u16string joinedText(const Runs& runs) {
  std::u16string text;
  for (const Run& run : runs) text += run.text;
  return text;
}

bool isWhiteSpaceOnly(std::u16string_view text) {
  for (char16_t c : text) {
    if (!isUnicodeSpace(c)) return false;
  }
  return true;
}

// Blank runs go from both ends first, so the outer runs left hold a non-space character and
// trimming cannot empty them. Blank runs in the middle stay, since they part words. A text of
// blanks gives no runs, which callers take as no paragraph.
Runs trimmedRuns(Runs runs) {
  runs = format::normaliseRuns(std::move(runs));
  std::size_t first = 0;
  std::size_t last = runs.size();
  while (first < last && isWhiteSpaceOnly(runs[first].text)) ++first;
  while (last > first && isWhiteSpaceOnly(runs[last - 1].text)) --last;
  Runs kept(runs.begin() + static_cast<std::ptrdiff_t>(first), runs.begin() + static_cast<std::ptrdiff_t>(last));
  if (!kept.empty()) {
    std::u16string& head = kept.front().text;
    std::size_t start = 0;
    while (start < head.size() && isUnicodeSpace(head[start])) ++start;
    head.erase(0, start);
    kept.back().text = trimRight(kept.back().text);
  }
  return format::normaliseRuns(std::move(kept));
}

bool isSceneBreakText(std::u16string_view text) {
  static constexpr std::array<std::u16string_view, 8> marks = {u"#", u"*", u"**", u"***", u"* * *", u"---", u"⁂", u"§"};
  return std::ranges::find(marks, text) != marks.end();
}

std::string oddReason(const rtf::RtfRefusal& refusal) {
  switch (refusal.code) {
    case rtf::RefusalCode::table: return "a table cell (imported as a plain paragraph)";
    case rtf::RefusalCode::crossesGroups: return "a comment or link runs over the paragraph break";
    case rtf::RefusalCode::placeholderCharacters: return "contains the characters ⟦ or ⟧";
    case rtf::RefusalCode::binaryInBody: return "holds raw binary data (left out)";
    default: return rtf::toString(refusal.code);
  }
}

std::string documentReason(const rtf::RtfRefusal& refusal) {
  switch (refusal.code) {
    case rtf::RefusalCode::notRtf: return "not readable text (empty, cut short, or not downloaded)";
    case rtf::RefusalCode::unbalancedBraces: return "the file is cut short or damaged; what could be read was imported";
    case rtf::RefusalCode::unsupportedCodePage:
      return "written in a character set Tavro cannot read yet; some letters may be wrong";
    default: return refusal.message;
  }
}

std::u16string snippetOf(std::u16string_view plain) {
  std::u16string text(plain);
  for (char16_t& c : text) {
    if (isBreak(c)) c = u' ';
  }
  text = trimmed(text);
  return text.size() > 60 ? text.substr(0, 60) + u"…" : text;
}

// The first group is set by an opening fn or ps marker, the second by a closing one; an opening
// annotation sets neither, so handleMarkers() recognises it by its text.
const platform::Regex& noteMarkers() {
  static const platform::Regex pattern(u"\\{\\\\Scrv_annot|\\{\\\\Scrv_(fn|ps)=|\\\\end_Scrv_(annot|fn|ps)\\}");
  return pattern;
}

const platform::Regex& scriptTags() {
  static const platform::Regex pattern(u"<!?\\$Scr[A-Za-z_]*(::\\d+)?>");
  return pattern;
}

// Scrivener's style tags inside a link's or a field's shown text, which the
// scan of the body text does not reach.
std::u16string withoutStyleTags(std::u16string_view text) { return scriptTags().replaceAll(text, u""); }

// One conversion: the document being walked and what it has given so far.
class Conversion {
 public:
  Conversion(const rtf::RtfDocument& document, const ConvertOptions& options)
      : document_(document), options_(options) {}

  ConvertedText run() {
    const auto& refusal = document_.refusal();
    out_.tooManyParagraphs = refusal && refusal->code == rtf::RefusalCode::tooManyParagraphs;
    out_.paragraphTooLong = refusal && refusal->code == rtf::RefusalCode::paragraphTooLong;
    for (const rtf::RtfParagraph& paragraph : document_.paragraphs()) {
      convertParagraph(paragraph);
      // The test follows the store, so the surplus is in the result: with a limit of 3, the fourth
      // paragraph is stored and then the walk stops. This way out carries no open note and sets no
      // refusal reason.
      if (out_.paragraphs.size() > options_.mostParagraphs) {
        out_.tooManyParagraphs = true;
        return std::move(out_);
      }
    }
    // No more text follows, so a held-back end would leave the last runs unstored. The open note
    // must be closed before endParagraph(), which would otherwise add a space to the note and
    // return without storing the body text.
    holdBack_ = 0;
    if (openNote_) {
      std::u16string text = std::move(*openNote_);
      openNote_.reset();
      carry(openKind_, text, lastWords(context_, 6), false);
    }
    endParagraph();
    if (refusal) out_.refusalReason = documentReason(*refusal);
    return std::move(out_);
  }

 private:
  void convertParagraph(const rtf::RtfParagraph& paragraph) {
    // Must come before the text is handled, since ending the paragraph reads layout_ to choose its
    // kind.
    if (options_.script) layout_ = layout_.apply(leadIn(paragraph.record()));
    // A refusal of the whole document is reported once, by run().
    if (const auto& refusal = paragraph.refusal(); refusal && refusal->code != rtf::RefusalCode::documentRefused) {
      out_.oddParagraphs.push_back(OddParagraph{oddReason(*refusal), snippetOf(paragraph.plainText())});
    }
    for (const rtf::RtfInline& item : paragraph.inlines()) {
      if (const auto* text = std::get_if<rtf::RtfTextRun>(&item)) {
        addBody(text->text, text->style.bold, text->style.italic);
      } else {
        handleAtom(std::get<rtf::RtfAtomInline>(item).atom);
      }
    }
    endParagraph();
  }

  // The paragraph properties written before the paragraph's first character.
  std::u16string leadIn(const rtf::ParagraphRecord& record) const {
    // Stops at the first character's byte, or at the break of a paragraph without characters, so
    // that properties written later do not count.
    std::int64_t end = record.breakStart.value_or(record.endByte);
    if (record.firstUnit < record.endUnit) end = document_.units()[static_cast<std::size_t>(record.firstUnit)].start;
    const auto& bytes = document_.bytes();
    const auto from = static_cast<std::size_t>(std::clamp<std::int64_t>(record.startByte, 0, std::ssize(bytes)));
    const auto to = static_cast<std::size_t>(std::clamp<std::int64_t>(end, 0, std::ssize(bytes)));
    std::u16string latin1;
    for (std::size_t i = from; i < to; ++i) latin1.push_back(bytes[i]);
    return latin1;
  }

  void handleAtom(const rtf::RtfAtom& atom) {
    using rtf::AtomKind;
    switch (atom.kind) {
      case AtomKind::styleMarker: return;
      case AtomKind::inlineNote:
        for (const rtf::NotePart& part : atom.notes) {
          if (part.kind == rtf::NoteKind::preserveFormatting) {
            addBody(part.text, false, false);
          } else {
            const auto kind =
                part.kind == rtf::NoteKind::footnote ? CarriedNoteKind::footnote : CarriedNoteKind::annotation;
            carry(kind, part.text, lastWords(context_, 6), false);
          }
        }
        return;
      case AtomKind::noteMarker: handleMarkers(atom.rawText); return;
      case AtomKind::comment: {
        // The commented span stays in the text whether or not its comment is found; without a
        // target or an entry in the map, the span is all that is kept.
        addAnchored(atom.displayText);
        if (!atom.target) return;
        const auto found = options_.comments.find(platform::toUpperCase(*atom.target));
        if (found == options_.comments.end()) return;
        const auto kind = found->second.footnote ? CarriedNoteKind::linkedFootnote : CarriedNoteKind::comment;
        carry(kind, found->second.text, onOneLine(cleaned(withoutStyleTags(atom.displayText))), true);
        return;
      }
      case AtomKind::documentLink:
      case AtomKind::hyperlink:
      case AtomKind::field: addAnchored(atom.displayText); return;
      case AtomKind::image:
      case AtomKind::imageLink:
        ++out_.images;
        addBody(u"[image]", false, false);
        return;
      case AtomKind::object: ++out_.objects; return;
    }
  }

  void handleMarkers(std::u16string_view raw) {
    for (const platform::RegexMatch& match : noteMarkers().allMatches(raw)) {
      const auto group = [&](std::size_t i) {
        const auto& span = match.groups[i];
        return span ? raw.substr(span->start, span->length()) : std::u16string_view();
      };
      const std::u16string_view opening = group(0);
      const std::u16string_view closing = group(1);
      const bool opensAnnotation = raw.substr(match.span.start).starts_with(u"{\\Scrv_annot");
      // An opening ps marker fits neither branch, so the text after it flows on as body text. A
      // closing annot or fn marker ends the open note of either kind, and is ignored when none is
      // open.
      if (opensAnnotation || opening == u"fn") {
        openKind_ = opensAnnotation ? CarriedNoteKind::annotation : CarriedNoteKind::footnote;
        noteContext_ = context_;
        openNote_ = std::u16string();
      } else if (!closing.empty() && closing != u"ps" && openNote_) {
        std::u16string text = std::move(*openNote_);
        openNote_.reset();
        const std::u16string before = context_;
        carry(openKind_, text, lastWords(noteContext_, 6), false);
        context_ = before;
      }
    }
  }

  void addBody(std::u16string_view text, bool bold, bool italic) {
    std::u16string t = cleaned(text);
    if (t.empty()) return;
    if (openNote_) {
      *openNote_ += t;
      return;
    }
    if (trimNext_) {
      trimNext_ = false;
      // Taking a note out can leave a space on both sides of the gap: "mill " and " stood" become
      // "mill stood". When the text before ends without a space, the one after it is the only one
      // and must stay.
      if (runs_.empty() || (!runs_.back().text.empty() && isUnicodeSpace(runs_.back().text.back()))) {
        std::size_t start = 0;
        while (start < t.size() && isUnicodeSpace(t[start])) ++start;
        t.erase(0, start);
        if (t.empty()) return;
      }
    }
    writeContext(t);
    runs_.push_back(Run{std::move(t), italic, bold});
  }

  // Display text of a link or comment. The decoder already ended the
  // paragraph where the text breaks, so each break here is taken as that end
  // and the one still to come is held back.
  void addAnchored(std::u16string_view shown) {
    const std::u16string untagged = withoutStyleTags(shown);
    const std::u16string_view display = untagged;
    std::size_t start = 0;
    // Goes one step past the end so that the last piece is added too. With "a", a break and "b",
    // "a" is stored as a paragraph, holdBack_ becomes 1 and "b" waits; the next call of
    // endParagraph() only lowers holdBack_ to 0, so "b" joins the text that follows.
    for (std::size_t i = 0; i <= display.size(); ++i) {
      if (i < display.size() && !isBreak(display[i])) continue;
      addBody(display.substr(start, i - start), false, false);
      if (i < display.size()) {
        endParagraphNow();
        ++holdBack_;
      }
      start = i + 1;
    }
  }

  // With notes inline, an unanchored note becomes a run such as " [Footnote: see map]" and an
  // anchored one is dropped. Otherwise the note is listed, and an unanchored one makes addBody()
  // close the gap it left; an anchored one leaves its span in the text, so there is no gap.
  void carry(CarriedNoteKind kind, std::u16string_view text, std::u16string anchoredTo, bool anchored) {
    std::u16string t = onOneLine(cleaned(text));
    if (!options_.notesInline) {
      out_.notes.push_back(CarriedNote{kind, std::move(t), std::move(anchoredTo), anchored});
      if (!anchored) trimNext_ = true;
    } else if (!anchored) {
      runs_.push_back(Run{u" [" + labelOf(kind) + u": " + t + u"]"});
    }
  }

  void writeContext(std::u16string_view text) {
    context_ += text;
    // A context of 401 units is cut to its last 200. Anchors take just six words from the end, so
    // older text is not needed.
    if (context_.size() > 400) context_.erase(0, context_.size() - 200);
  }

  void endParagraph() {
    if (holdBack_ > 0) {
      --holdBack_;
      return;
    }
    endParagraphNow();
  }

  void endParagraphNow() {
    // runs_ is left alone while a note is open, so body text before the note and after it ends up
    // in one paragraph.
    if (openNote_) {
      *openNote_ += u' ';
      return;
    }
    Runs runs = trimmedRuns(std::move(runs_));
    runs_.clear();
    if (runs.empty()) return;
    if (isSceneBreakText(trimmed(joinedText(runs)))) {
      out_.paragraphs.emplace_back(ParagraphKind::sceneBreak, Runs{});
    } else if (!options_.script) {
      out_.paragraphs.emplace_back(ParagraphKind::body, std::move(runs));
    } else {
      addScriptParagraph(std::move(runs));
    }
    // Keeps the last word of this paragraph apart from the first of the next in lastWords().
    writeContext(u" ");
  }

  void addScriptParagraph(Runs runs) {
    for (Run& run : runs) run.text = scriptTags().replaceAll(run.text, u"");
    runs = trimmedRuns(std::move(runs));
    if (runs.empty()) return;
    const std::u16string text = joinedText(runs);
    const ScriptStyle style = *options_.script;
    if (style == ScriptStyle::stagePlay) {
      // One source paragraph gives two here: a name, a tab and a line become a character and a
      // dialogue paragraph. Both are rebuilt from plain text, so bold and italic are not carried
      // over.
      if (auto speech = nameAndLine(text)) {
        out_.paragraphs.emplace_back(ParagraphKind::character, Runs{Run{std::move(speech->first)}});
        out_.paragraphs.emplace_back(ParagraphKind::dialogue, Runs{Run{std::move(speech->second)}});
        return;
      }
    }
    std::optional<ParagraphKind> previous;
    if (!out_.paragraphs.empty()) previous = out_.paragraphs.back().first;
    const ParagraphKind kind = scriptKind(text, layout_, style, previous);
    // In a stage play "ANNA:" is stored as "ANNA", and an action loses its outer parentheses; a
    // parenthetical loses them in both styles, so "(quietly)" becomes "quietly". A screenplay's
    // action keeps them.
    if (style == ScriptStyle::stagePlay && kind == ParagraphKind::character && trimRight(text).ends_with(u':')) {
      runs = Runs{Run{withoutNameColon(text)}};
    } else if ((kind == ParagraphKind::parenthetical ||
                (style == ScriptStyle::stagePlay && kind == ParagraphKind::action)) &&
               text.starts_with(u'(') && text.ends_with(u')')) {
      runs.front().text.erase(0, 1);
      runs.back().text.pop_back();
      runs = trimmedRuns(std::move(runs));
    }
    out_.paragraphs.emplace_back(kind, std::move(runs));
  }

  const rtf::RtfDocument& document_;
  const ConvertOptions& options_;
  ConvertedText out_;
  ParagraphLayout layout_;
  Runs runs_;
  std::u16string context_;
  // No value means no note is open and text goes to runs_; an empty string means a note is open
  // but has no text yet.
  std::optional<std::u16string> openNote_;
  CarriedNoteKind openKind_ = CarriedNoteKind::annotation;
  std::u16string noteContext_;
  int holdBack_ = 0;
  bool trimNext_ = false;
};

}  // namespace

std::u16string labelOf(CarriedNoteKind kind) {
  switch (kind) {
    case CarriedNoteKind::annotation: return u"Annotation";
    case CarriedNoteKind::comment: return u"Comment";
    case CarriedNoteKind::footnote:
    case CarriedNoteKind::linkedFootnote: return u"Footnote";
  }
  return u"Note";
}

std::u16string CarriedNote::line() const {
  std::u16string out;
  if (!anchoredTo.empty()) out = anchored ? u" on “" + anchoredTo + u"”" : u" after “…" + anchoredTo + u"”";
  return out + u": " + (text.empty() ? u"(empty)" : text);
}

std::string CarriedNote::toString() const {
  // Indexed by the enum's value, so the order must be that of CarriedNoteKind.
  static constexpr std::array<const char*, 4> names = {"annotation", "footnote", "comment", "linkedFootnote"};
  return std::string("CarriedNote(") + names[static_cast<std::size_t>(kind)] + ", \"" + platform::toUtf8(text) +
         "\", \"" + platform::toUtf8(anchoredTo) + "\")";
}

format::DocumentText ConvertedText::toDocument() const {
  std::vector<format::Paragraph> out;
  std::set<std::string> taken;
  for (const auto& [kind, runs] : paragraphs) {
    // Each id joins taken before the next is made, which keeps ids from repeating within the
    // document.
    std::string id = format::newParagraphId(taken);
    taken.insert(id);
    out.emplace_back(std::move(id), format::normaliseRuns(runs), kind);
  }
  return format::DocumentText(std::move(out));
}

ConvertedText ScrivRtfConverter::convert(const Bytes& rtf, const ConvertOptions& options) {
  // The reader applies the limit on paragraph length, run() the one on their number. The
  // Conversion holds references to the document and the options, so both must last until run()
  // returns.
  const auto document = rtf::RtfDocument::parse(rtf, rtf::RtfReadLimits{options.longestParagraph});
  return Conversion(*document, options).run();
}

}  // namespace tavro::scriv
