#include "tavro_format/fountain_codec.hpp"

#include "codec_support.hpp"
#include "codec_text.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <array>
#include <span>

namespace tavro::format::fountain {
namespace {

using Kind = ParagraphKind;

// A line's kind and text, a view into the line.
struct Element {
  Kind kind;
  std::u16string_view text;
  bool operator==(const Element&) const = default;
};

bool hasAsciiCapital(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= u'A' && c <= u'Z') return true;
  }
  return false;
}

bool isAscii(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Whether the text reads the same in upper case. Of ASCII, only a to z
// change, in every locale's case mapping, so most lines are read by hand.
bool isUpperCase(std::u16string_view text) {
  if (isAscii(text)) {
    for (char16_t c : text) {
      if (c >= u'a' && c <= u'z') return false;
    }
    return true;
  }
  return platform::toUpperCase(text) == text;
}

// Would read as a character cue: all capitals, with a letter A to Z.
bool isShouted(std::u16string_view text) { return hasAsciiCapital(text) && isUpperCase(text); }

char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool isSceneHeading(std::u16string_view text) {
  // Every prefix starts with I or E.
  if (text.empty() || (asciiUpper(text[0]) != u'I' && asciiUpper(text[0]) != u'E')) return false;
  static constexpr std::array<std::u16string_view, 6> prefixes = {u"INT./EXT", u"INT/EXT", u"INT",
                                                                  u"EXT",      u"EST",     u"I/E"};
  for (std::u16string_view prefix : prefixes) {
    if (text.size() <= prefix.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < prefix.size() && same; ++i) same = asciiUpper(text[i]) == prefix[i];
    char16_t next = text[prefix.size()];
    if (same && (next == u' ' || next == u'.')) return true;
  }
  return false;
}

bool isLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }

// The kind and text of a line outside a dialogue block.
Element classify(std::u16string_view line) {
  if (line.empty()) return {Kind::action, line};
  // The first character decides every kind but a transition in capitals,
  // which comes before a heading's "#".
  switch (line.front()) {
    case u'=':
      if (line == u"===") return {Kind::sceneBreak, u""};
      break;
    case u'!': return {Kind::action, line.substr(1)};
    case u'.':
      if (!line.starts_with(u"..")) return {Kind::sceneHeading, line.substr(1)};
      break;
    case u'>':
      if (line.starts_with(u"> ")) return {Kind::transition, line.substr(2)};
      break;
    default:
      if (isSceneHeading(line)) return {Kind::sceneHeading, line};
  }
  if (line.ends_with(u"TO:") && isUpperCase(line)) return {Kind::transition, line};
  std::size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == u'#') ++hashes;
  if (hashes >= 1 && hashes <= 3 && hashes < line.size() && line[hashes] == u' ') {
    std::u16string_view rest = line.substr(hashes + 1);
    bool singleLine = true;
    for (char16_t c : rest) singleLine = singleLine && !isLineTerminator(c);
    static constexpr Kind headings[] = {Kind::heading1, Kind::heading2, Kind::heading3};
    if (singleLine) return {headings[hashes - 1], rest};
  }
  return {Kind::action, line};
}

bool isDialogueKind(Kind kind) { return kind == Kind::dialogue || kind == Kind::parenthetical; }

// How a paragraph's marked text is written on its line: between a prefix
// and a suffix (Fountain's forcing marks, brackets), or not at all for a
// scene break.
struct Line {
  std::string_view prefix;  // ASCII, as the suffix
  std::string_view suffix = {};
  // The kind named in the id note, for lines that would read otherwise.
  std::optional<Kind> statedKind = std::nullopt;
  bool withText = true;
};

// Emphasis as Fountain marks it, "*italic*", "**bold**", with the marks and
// the backslash escaped where they are the author's text.
constexpr std::string_view kMarks = "\\*_";

bool holdsMarks(std::u16string_view text) { return text.find_first_of(u"\\*_") != std::u16string_view::npos; }

std::u16string escapeMarks(std::u16string_view text) {
  if (!holdsMarks(text)) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u'\\' || c == u'*' || c == u'_') out += u'\\';
    out += c;
  }
  return out;
}

// A paragraph's text with its marks, in held unless it is the paragraph's
// own: a plain run without marks, most paragraphs, is written as it is. The
// runs are normalised already.
std::u16string_view markedText(const Paragraph& paragraph, std::u16string& held) {
  const std::vector<Run>& runs = paragraph.runs();
  if (runs.size() == 1 && !runs[0].italic && !runs[0].bold && !holdsMarks(runs[0].text)) return runs[0].text;
  held = codec::markRuns(runs, escapeMarks);
  return held;
}

bool needsActionForcing(std::u16string_view text) {
  if (text.empty()) return false;
  if (isShouted(text) || isSceneHeading(text)) return true;
  // An ellipsis is action in Fountain too; a single "." forces a heading.
  bool headingDot = text.starts_with(u'.') && !text.starts_with(u"..");
  if (headingDot || text.starts_with(u'>') || text.starts_with(u'#') || text.starts_with(u'@')) {
    return true;
  }
  const Element read = classify(text);
  return read.kind != Kind::action || read.text != text;
}

// A parenthetical goes in brackets once: one the author bracketed keeps
// their own, unless what reading takes them off from is empty ("()" is an
// empty parenthetical) or in brackets too, as "((beat))" would lose a pair
// at each writing. Only a whole bracketing counts, so that "(beat" still
// reads back as a parenthetical.
bool inBrackets(std::u16string_view text) { return text.size() >= 2 && text.starts_with(u'(') && text.ends_with(u')'); }
bool keepsOwnBrackets(std::u16string_view text) {
  return inBrackets(text) && text.size() > 2 && !inBrackets(text.substr(1, text.size() - 2));
}
Line bracketed(std::u16string_view text, std::optional<Kind> statedKind) {
  return keepsOwnBrackets(text) ? Line{"", "", statedKind} : Line{"(", ")", statedKind};
}

// One paragraph of the given marked text that stands alone in its block.
// Each element gets the plain form when it reads back the same, else
// Fountain's forcing mark, else the kind in its note.
Line standaloneLine(Kind kind, std::u16string_view text) {
  const auto readsBack = [&](std::u16string_view line) { return classify(line) == Element{kind, text}; };
  switch (kind) {
    case Kind::sceneBreak: return {.prefix = "===", .withText = false};
    case Kind::action: return {needsActionForcing(text) ? "!" : ""};
    case Kind::sceneHeading:
      if (readsBack(text)) return {""};
      if (readsBack(u"." + std::u16string(text))) return {"."};
      return {"", "", kind};
    case Kind::transition:
      // Always forced: with the id note after it, "CUT TO:" no longer ends
      // its line, and other Fountain readers would take it for action.
      return {"> "};
    case Kind::heading1:
    case Kind::heading2:
    case Kind::heading3: {
      static constexpr std::string_view prefixes[] = {"# ", "## ", "### "};
      const std::string_view prefix = prefixes[headingLevel(kind) - 1];
      if (readsBack(std::u16string(prefix.begin(), prefix.end()) + std::u16string(text))) return {prefix};
      return {"", "", kind};
    }
    case Kind::parenthetical: return bracketed(text, kind);
    default:  // body, shot, and a cue or dialogue outside a dialogue block
      return {"", "", kind};
  }
}

// One line of a cue's block: the cue, its dialogue and parentheticals.
Line dialogueLine(Kind kind, std::u16string_view text, bool cue) {
  // Always forced with "@": the lower-case id note after it would keep
  // other Fountain readers from taking a plain line in capitals for a cue.
  if (cue) return {"@"};
  if (kind == Kind::parenthetical) return bracketed(text, std::nullopt);
  const bool looksParenthetical = text.starts_with(u'(') && text.ends_with(u')');
  return {"", "", looksParenthetical ? std::optional(Kind::dialogue) : std::nullopt};
}

// UTF-8 of text after out; ASCII, most of a script, goes over as it is.
void appendUtf8(std::string& out, std::u16string_view text) {
  if (!isAscii(text)) {
    out += platform::toUtf8(text);
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out[at + i] = static_cast<char>(text[i]);
}

// Views into the decoded file.
struct NotedLine {
  std::u16string_view text;
  std::optional<std::u16string_view> id;
  std::optional<std::u16string_view> kindName;
};

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Where the last " [[p:" of the line starts, or npos; looked for from its
// ":", the rarest of its characters.
std::size_t lastNoteOpening(std::u16string_view line) {
  constexpr std::u16string_view opening = u" [[p:";
  for (std::size_t end = line.size(); end >= opening.size(); --end) {
    if (line[end - 1] == u':' && line.substr(end - opening.size(), opening.size()) == opening) {
      return end - opening.size();
    }
  }
  return std::u16string_view::npos;
}

// Splits " [[p:<id>]]" or " [[p:<id> <kind>]]" off the end of a line.
NotedLine splitNote(std::u16string_view line) {
  NotedLine result{line, std::nullopt, std::nullopt};
  if (line.size() < 2 || line[line.size() - 1] != u']' || line[line.size() - 2] != u']') return result;
  std::size_t open = lastNoteOpening(line);
  if (open == std::u16string_view::npos) return result;
  std::u16string_view inside = line.substr(open + 5, line.size() - 2 - (open + 5));
  std::size_t space = inside.find(u' ');
  std::u16string_view id = inside.substr(0, space);
  if (!codec::isAcceptedId(id)) return result;
  if (space != std::u16string_view::npos) {
    std::u16string_view kindName = inside.substr(space + 1);
    // Letters, and digits after the first letter, so that "heading2" can be named.
    if (kindName.empty() || !isAsciiLetter(kindName[0])) return result;
    for (char16_t c : kindName) {
      if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9')) return result;
    }
    result.kindName = kindName;
  }
  result.text = line.substr(0, open);
  result.id = id;
  return result;
}

bool isBlank(std::u16string_view line) {
  // Printable ASCII, which most lines start with, is no white space.
  if (!line.empty() && line.front() > u' ' && line.front() < 0x7f) return false;
  for (char16_t c : line) {
    if (!codec::isPatternSpace(c)) return false;
  }
  return true;
}

bool startsDialogueBlock(const std::vector<NotedLine>& lines) {
  if (lines.size() < 2 || lines[0].kindName) return false;
  std::u16string_view first = lines[0].text;
  return (first.starts_with(u'@') || isShouted(first)) && !isSceneHeading(first) && !first.starts_with(u'!') &&
         !first.starts_with(u'.');
}

Element readLine(const NotedLine& line, bool inDialogueBlock, bool firstOfBlock) {
  if (line.kindName) {
    auto kind = paragraphKindFromName(platform::toUtf8(*line.kindName));
    return {kind.value_or(Kind::action), line.text};
  }
  if (!inDialogueBlock) return classify(line.text);
  if (firstOfBlock) return {Kind::character, line.text.substr(line.text.starts_with(u'@') ? 1 : 0)};
  bool bracketed = line.text.starts_with(u'(') && line.text.ends_with(u')');
  return {bracketed ? Kind::parenthetical : Kind::dialogue, line.text};
}

// The runs of a line's text as readMarks reads them; a text without marks
// is one plain run.
void readRuns(std::u16string_view text, std::vector<Run>& runs) {
  if (holdsMarks(text)) {
    codec::readMarks(text, {.marks = kMarks, .escapesAnything = false, .loneMarksAreText = true}, runs);
    return;
  }
  if (text.empty()) {
    runs.clear();
    return;
  }
  runs.resize(1);
  runs[0].text.assign(text);
  runs[0].italic = false;
  runs[0].bold = false;
}

// Each paragraph of the file handed to take as the id written with it, its
// kind and its runs, which last until the next call.
template <typename Take>
void readParagraphs(std::string_view text, Take&& take) {
  std::vector<NotedLine> lines;
  std::vector<Run> runs;
  codec::forEachBlock(text, [&](std::u16string_view block) {
    lines.clear();
    for (std::size_t start = 0; start <= block.size();) {
      std::size_t newline = block.find(u'\n', start);
      std::u16string_view line = block.substr(start, newline == std::u16string_view::npos ? newline : newline - start);
      if (!isBlank(line)) lines.push_back(splitNote(line));
      if (newline == std::u16string_view::npos) break;
      start = newline + 1;
    }
    bool dialogue = startsDialogueBlock(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Element element = readLine(lines[i], dialogue, i == 0);
      if (element.kind == Kind::parenthetical && inBrackets(element.text)) {
        element.text = element.text.substr(1, element.text.size() - 2);
      }
      if (element.kind == Kind::sceneBreak) {
        runs.clear();
      } else {
        readRuns(element.text, runs);
      }
      take(lines[i].id, element.kind, runs);
    }
  });
}

}  // namespace

bool joinsPrevious(ParagraphKind previous, ParagraphKind current) {
  return isDialogueKind(current) && (previous == Kind::character || isDialogueKind(previous));
}

void appendBlock(std::string& out, std::span<const Paragraph* const> block) {
  const bool speech = block[0]->kind() == Kind::character && block.size() >= 2;
  std::u16string held;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const Paragraph& paragraph = *block[i];
    const std::u16string_view text = markedText(paragraph, held);
    Line line = speech ? dialogueLine(paragraph.kind(), text, i == 0) : standaloneLine(paragraph.kind(), text);
    // Later lines of a block whose first line states its kind are read one
    // by one, so each states its own.
    if (!speech && i > 0) line.statedKind = paragraph.kind();
    if (i > 0) out += '\n';
    out += line.prefix;
    if (line.withText) appendUtf8(out, text);
    out += line.suffix;
    // The id notes are ASCII: they are written as they are, after each line's text.
    out += " [[p:";
    out += paragraph.id();
    if (line.statedKind) {
      out += ' ';
      out += paragraphKindName(*line.statedKind);
    }
    out += "]]";
  }
}

std::string encodeBlock(std::span<const Paragraph* const> block) {
  std::string out;
  appendBlock(out, block);
  return out;
}

std::string encode(const DocumentText& document) {
  const std::vector<Paragraph>& paragraphs = document.paragraphs();
  std::vector<std::string> blocks;
  std::vector<const Paragraph*> block;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0 && !joinsPrevious(paragraphs[i - 1].kind(), paragraphs[i].kind())) {
      blocks.push_back(encodeBlock(block));
      block.clear();
    }
    block.push_back(&paragraphs[i]);
  }
  if (!block.empty()) blocks.push_back(encodeBlock(block));
  return codec::joinBlocks({blocks.begin(), blocks.end()});
}

namespace {
constexpr auto kRead = [](std::string_view text, auto&& each) { readParagraphs(text, each); };
}  // namespace

std::size_t decodeEach(std::string_view text, const std::function<void(Paragraph&&)>& take) {
  return codec::decodeEach(text, take, kRead);
}

std::size_t readEachText(std::string_view text, const std::function<void(const std::vector<Run>&)>& take) {
  return codec::readEachText(text, take, kRead);
}

DocumentText decode(std::string_view text) { return codec::decode(text, kRead); }

std::u16string readBackText(const Paragraph& paragraph) {
  // Reading takes off the brackets that the marked text stands in.
  std::u16string own = paragraph.plainText();
  std::u16string held;
  const bool bracketed = paragraph.kind() == Kind::parenthetical && keepsOwnBrackets(markedText(paragraph, held));
  return bracketed ? own.substr(1, own.size() - 2) : own;
}

std::u16string readBackText(const DocumentText& document) {
  std::u16string text;
  bool first = true;
  for (const Paragraph& paragraph : document.paragraphs()) {
    if (!first) text += u'\n';
    first = false;
    text += readBackText(paragraph);
  }
  return text;
}

}  // namespace tavro::format::fountain
