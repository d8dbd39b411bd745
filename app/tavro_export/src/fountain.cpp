#include "tavro_export/fountain.hpp"

#include <algorithm>
#include <optional>

#include "script_elements.hpp"
#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/paragraph_length.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/text_case.hpp"

namespace tavro::exporting {

using platform::Regex;
using platform::toLowerCase;
using platform::toUpperCase;

namespace {

const Regex& sceneHeadingPrefix() {
  static const Regex re(u"^(?:INT|EXT|EST|INT\\.?/EXT|I/E)[. ]", {.caseInsensitive = true});
  return re;
}
const Regex& parentheticalPart() {
  static const Regex re(u"\\(.*?\\)");
  return re;
}
const Regex& actionForce() {
  static const Regex re(u"^[.!@~>#=\\[]");
  return re;
}
const Regex& exportEscape() {
  static const Regex re(u"[\\\\*_]");
  return re;
}
const Regex& pageBreak() {
  static const Regex re(u"^={3,}$");
  return re;
}
const Regex& titlePageKey() {
  static const Regex re(u"^([A-Za-z][A-Za-z ]*):");
  return re;
}

bool isTitlePageKey(const std::u16string& key) {
  static const std::u16string keys[] = {u"title", u"credit",  u"author",    u"authors", u"source",  u"draft date",
                                        u"date",  u"contact", u"copyright", u"notes",   u"revision"};
  const std::u16string normal = trim(toLowerCase(key));
  for (const std::u16string& candidate : keys) {
    if (normal == candidate) return true;
  }
  return false;
}

// The white space of a script's patterns: ASCII's.
bool isAsciiSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// An aside found in a text: [start, end).
struct Aside {
  std::size_t start;
  std::size_t end;
};

// The first boneyard at or after from: "/*" to the next "*/", across lines.
std::optional<Aside> nextBoneyard(std::u16string_view text, std::size_t from) {
  const std::size_t open = text.find(u"/*", from);
  if (open == std::u16string_view::npos) return std::nullopt;
  const std::size_t close = text.find(u"*/", open + 2);
  if (close == std::u16string_view::npos) return std::nullopt;
  return Aside{open, close + 2};
}

// Where a blank line starts at a "\n" (white space or nothing up to the next
// "\n"), which a note cannot cross; a line of two spaces keeps an empty line
// inside one.
bool startsBlankLine(std::u16string_view text, std::size_t at) {
  if (text[at] != u'\n' || text.substr(at + 1, 3) == u"  \n") return false;
  std::size_t next = at + 1;
  while (next < text.size() && (text[next] == u' ' || text[next] == u'\t')) ++next;
  return next < text.size() && text[next] == u'\n';
}

// The first note at or after from: "[[" to the next "]]", across lines but
// not across a blank line, before which it is no note and its text is the
// author's. Every "[[" up to that blank line would meet it too, so the
// search goes on after it, and each character is looked at a few times.
std::optional<Aside> nextNote(std::u16string_view text, std::size_t from) {
  for (std::size_t open = text.find(u"[[", from); open != std::u16string_view::npos; open = text.find(u"[[", from)) {
    std::size_t at = open + 2;
    for (; at < text.size(); ++at) {
      if (text[at] == u']' && at + 1 < text.size() && text[at + 1] == u']') return Aside{open, at + 2};
      if (startsBlankLine(text, at)) break;
    }
    if (at >= text.size()) return std::nullopt;
    from = at;
  }
  return std::nullopt;
}

// The text without a scene number at its end: white space, "#", what holds
// no "#" or white space, "#", white space.
std::u16string_view withoutSceneNumber(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isAsciiSpace(text[end - 1])) --end;
  if (end == 0 || text[end - 1] != u'#') return text;
  std::size_t open = end - 1;
  while (open > 0 && text[open - 1] != u'#' && !isAsciiSpace(text[open - 1])) --open;
  if (open == 0 || text[open - 1] != u'#') return text;
  std::size_t start = open - 1;
  while (start > 0 && isAsciiSpace(text[start - 1])) --start;
  return text.substr(0, start);
}

// The caret of dual dialogue at a cue's end, with the white space before it.
std::size_t dualDialogueCaretAt(std::u16string_view cue) {
  if (!cue.ends_with(u'^')) return std::u16string_view::npos;
  std::size_t start = cue.size() - 1;
  while (start > 0 && isAsciiSpace(cue[start - 1])) --start;
  return start;
}

// At least one cased letter and no lower-case one, outside parentheticals.
// ASCII without parentheses, most lines of a script, is read by hand.
bool isAllCaps(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80 && c != u'('; })) {
    bool upper = false;
    for (char16_t c : text) {
      if (c >= u'a' && c <= u'z') return false;
      upper = upper || (c >= u'A' && c <= u'Z');
    }
    return upper;
  }
  const std::u16string bare = parentheticalPart().replaceAll(text, u"");
  return bare == toUpperCase(bare) && bare != toLowerCase(bare);
}

// A scene heading's prefix starts with I or E.
bool startsSceneHeading(std::u16string_view line) {
  return !line.empty() && std::u16string_view(u"IiEe").find(line.front()) != std::u16string_view::npos &&
         sceneHeadingPrefix().hasMatch(line);
}

// A line that starts with white space keeps it only when forced: the
// reader trims every other line.
std::u16string actionLine(const std::u16string& line) {
  if (isAllCaps(line) || actionForce().hasMatch(line) || sceneHeadingPrefix().hasMatch(line) ||
      (!line.empty() && trimLeft(line).size() != line.size())) {
    return u"!" + line;
  }
  return line;
}

// Whether the line alone before dialogue reads as a cue without "@".
bool readsAsCue(const std::u16string& text) {
  return isAllCaps(text) && !actionForce().hasMatch(text) && !text.starts_with(u'@') &&
         !sceneHeadingPrefix().hasMatch(text) && !text.ends_with(u"TO:") &&
         dualDialogueCaretAt(text) == std::u16string_view::npos;
}

// Scene headings, cues, transitions and centred text keep the author's
// case: Fountain's forcing marks carry the kind where capitals would.
std::u16string sceneLine(std::u16string_view text) {
  std::u16string line = trim(text);
  if (sceneHeadingPrefix().hasMatch(line)) return line;
  // ".." starts action: a heading of its own that starts with a full stop
  // is forced with ". ".
  return (line.starts_with(u'.') ? u". " : u".") + line;
}

std::u16string centredLine(std::u16string_view text) { return u">" + trim(text) + u"<"; }

// A line of two spaces keeps an empty line inside an element.
constexpr std::u16string_view kContinuedLine = u"  ";

std::u16string withinElement(std::u16string line) { return line.empty() ? std::u16string(kContinuedLine) : line; }

// Fountain's "*italic*", "**bold**" and "_underline_" over an element's
// whole text, so that emphasis opened at the end of one line of a speech
// closes on the next. A line end between two runs of the same emphasis
// takes theirs, so that "*all*" and "*of it*" on two lines, as the marks
// are written for readers that keep them to a line, read as "*all\nof
// it*" does. Underlining is read as italic, as a manuscript's underlining
// always meant.
std::vector<ExportRun> readEmphasis(std::u16string_view text) {
  std::vector<ExportRun> runs = normalizeRuns(parseEmphasis(text, {.codeAndLinks = false}));
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    const ExportRun& before = runs[i - 1];
    const ExportRun& after = runs[i + 1];
    const bool emphasised = before.italic || before.bold;
    if (runs[i].text == u"\n" && !runs[i].italic && !runs[i].bold && emphasised && before.italic == after.italic &&
        before.bold == after.bold) {
      runs[i].italic = before.italic;
      runs[i].bold = before.bold;
    }
  }
  return normalizeRuns(std::move(runs));
}

// Whether the text holds a mark of emphasis or an escape: a text without
// one, most lines of a script, reads as itself.
bool holdsMarks(std::u16string_view text) { return text.find_first_of(u"\\*_") != std::u16string_view::npos; }

std::u16string withoutEmphasis(std::u16string_view text) {
  if (!holdsMarks(text)) return std::u16string(text);
  std::u16string plain;
  for (const ExportRun& run : readEmphasis(text)) plain += run.text;
  return plain;
}

// A parenthetical in one pair of brackets, the author's own when they
// bracketed it. Reading takes one pair off and trims what is left, so the
// author's pair holds their text trimmed; a text whose trimmed inside is
// empty ("()", which an empty parenthetical is written as) or in brackets
// too gets a pair of its own, as it would lose one at each writing. The
// inside is judged as reading gives it, without its marks of emphasis: in
// "(()*)*)" it reads "())", in brackets, though its marked text ends in "*".
std::u16string parentheticalLine(std::u16string_view text) {
  const std::u16string line = trim(text);
  const auto inBrackets = [](std::u16string_view part) {
    return part.size() >= 2 && part.starts_with(u'(') && part.ends_with(u')');
  };
  if (inBrackets(line)) {
    const std::u16string_view inside = trimmedView(std::u16string_view(line).substr(1, line.size() - 2));
    const std::u16string read = withoutEmphasis(inside);
    if (!read.empty() && !inBrackets(read)) return u"(" + std::u16string(inside) + u")";
  }
  return u"(" + line + u")";
}

std::vector<std::u16string> scriptLines(ScriptElementKind kind, std::u16string_view rawText) {
  const std::u16string text = trim(rawText);
  switch (kind) {
    case ScriptElementKind::sceneHeading: return {sceneLine(text)};
    case ScriptElementKind::action: {
      std::vector<std::u16string> lines;
      for (const std::u16string& line : split(text, u"\n")) lines.push_back(withinElement(actionLine(trimRight(line))));
      return lines;
    }
    case ScriptElementKind::character:
      // A caret at a cue's end marks dual dialogue and is read off: a cue
      // that ends with one of its own gets a second.
      return {(readsAsCue(text) ? text : u"@" + text) + (text.ends_with(u'^') ? u"^" : u"")};
    case ScriptElementKind::dialogue: {
      // A line of dialogue in brackets would read as a parenthetical: its
      // bracket is escaped.
      std::vector<std::u16string> lines;
      for (const std::u16string& raw : split(text, u"\n")) {
        std::u16string line = trim(raw);
        if (line.starts_with(u'(') && line.ends_with(u')')) line.insert(0, u"\\");
        lines.push_back(withinElement(line));
      }
      return lines;
    }
    case ScriptElementKind::parenthetical: return {parentheticalLine(text)};
    case ScriptElementKind::transition:
      if (isAllCaps(text) && text.ends_with(u"TO:") && !actionForce().hasMatch(text)) return {text};
      // After ">", a text that ends with "<" reads as centred text: "<"
      // alone still reads as a transition written "><", and a longer one is
      // kept as action.
      if (text.ends_with(u'<')) return {text == u"<" ? u"><" : u"!" + text};
      return {u"> " + text};
    case ScriptElementKind::shot: {
      // A shot is a line in capitals; one that reads as capitals already
      // (its parentheticals aside) keeps its own case.
      std::u16string upper = isAllCaps(text) ? text : toUpperCase(text);
      if (sceneHeadingPrefix().hasMatch(upper) || upper.ends_with(u"TO:")) return {u"!" + upper};
      // A mark that starts another element ("=" a synopsis, "#" a section)
      // is escaped: the line still reads as a shot. Dots that start no
      // scene heading ("...INSIDE") are the shot's own.
      return {actionForce().hasMatch(upper) && !upper.starts_with(u"..") ? u"\\" + upper : upper};
    }
    case ScriptElementKind::actHeading: return {centredLine(text)};
    case ScriptElementKind::count: break;
  }
  return {};
}

// Action and dialogue show an empty line as one; other elements have
// nothing to show without text.
bool keepsEmptyLines(ScriptElementKind kind) {
  return kind == ScriptElementKind::action || kind == ScriptElementKind::dialogue;
}

void blankLineBefore(std::vector<std::u16string>& lines) {
  if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
}

// The line of text that starts at start, without its line feed.
std::u16string_view lineAt(std::u16string_view text, std::size_t start) {
  const std::size_t end = text.find(u'\n', start);
  return text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
}

// Where the script starts after its title page: the first line that is not
// blank, or the blank line that ends a title page; npos when nothing follows.
// The lines are found as they are read: a long script of short lines is not
// held a second time as millions of views.
std::size_t scriptStart(std::u16string_view text) {
  std::size_t first = 0;
  while (first <= text.size() && trim(lineAt(text, first)).empty()) first += lineAt(text, first).size() + 1;
  if (first > text.size()) return std::u16string_view::npos;
  const std::u16string_view line = lineAt(text, first);
  auto key = titlePageKey().firstMatch(line);
  if (key && isTitlePageKey(std::u16string(line.substr(key->groups[0]->start, key->groups[0]->length())))) {
    std::size_t blank = first + line.size() + 1;
    while (blank <= text.size() && !trim(lineAt(text, blank)).empty()) blank += lineAt(text, blank).size() + 1;
    return blank > text.size() ? std::u16string_view::npos : blank;
  }
  return first;
}

// Printable ASCII, which most lines start with, is no white space.
bool isBlankLine(std::u16string_view line) {
  if (!line.empty() && line.front() > u' ' && line.front() < 0x7f) return false;
  return line != kContinuedLine && trimmedView(line).empty();
}

// Whether the text holds a whole blank line (not its first or last line,
// which an aside shares with the text around it).
bool holdsBlankLine(std::u16string_view text) {
  std::size_t start = text.find(u'\n');
  if (start == std::u16string_view::npos) return false;
  for (std::size_t end = text.find(u'\n', start + 1); end != std::u16string_view::npos;
       start = end, end = text.find(u'\n', start + 1)) {
    if (isBlankLine(text.substr(start + 1, end - start - 1))) return true;
  }
  return false;
}

bool isSpaceOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

// Removes boneyard or notes and leaves the lines around them as the
// author saw them: an aside alone on its lines goes with its line end, or
// leaves one blank line when it held one; an aside inside a line goes
// alone, or leaves a blank line when it held one, so that the elements it
// stood between stay apart.
std::u16string removeAsides(std::u16string text, std::optional<Aside> (*next)(std::u16string_view, std::size_t)) {
  std::optional<Aside> aside = next(text, 0);
  if (!aside) return text;
  std::u16string out;
  std::size_t copied = 0;
  for (; aside; aside = next(text, copied)) {
    std::size_t start = aside->start;
    std::size_t end = aside->end;
    const bool blankInside = holdsBlankLine(std::u16string_view(text).substr(start, end - start));
    std::size_t lineStart = start;
    while (lineStart > copied && isSpaceOrTab(text[lineStart - 1])) --lineStart;
    std::size_t lineEnd = end;
    while (lineEnd < text.size() && isSpaceOrTab(text[lineEnd])) ++lineEnd;
    const bool alone =
        (lineStart == 0 || text[lineStart - 1] == u'\n') && (lineEnd == text.size() || text[lineEnd] == u'\n');
    std::u16string replacement = blankInside ? u"\n\n" : u"";
    if (alone) {
      start = lineStart;
      end = blankInside || lineEnd == text.size() ? lineEnd : lineEnd + 1;
      replacement.clear();
    }
    out.append(text, copied, start - copied);
    out += replacement;
    copied = end;
  }
  out.append(text, copied, std::u16string::npos);
  return out;
}

// Literal marks, and the second "[" of "[[", which would open a note.
std::u16string escapeMarks(std::u16string_view text) {
  std::u16string escaped = exportEscape().replaceAll(text, u"\\$&");
  for (std::size_t at = escaped.find(u"[["); at != std::u16string::npos; at = escaped.find(u"[[", at + 2)) {
    escaped.insert(at + 1, u"\\");
  }
  return escaped;
}

// A line's emphasis as marks that read back as written, and that never
// open a boneyard ("/*").
std::u16string markedLine(const std::vector<ExportRun>& runs) {
  return renderEmphasisReadingBack(runs, escapeMarks, {.codeAndLinks = false}, [](std::u16string_view line) {
    return line.find(u"/*") == std::u16string_view::npos;
  });
}

// The element's text with its emphasis marked line by line, as every
// reader reads it, and every literal mark escaped.
std::u16string markedText(const ScriptBlock& block) {
  std::vector<std::u16string> lines;
  std::vector<ExportRun> line;
  for (const ExportRun& run : scriptRuns(block)) {
    const std::vector<std::u16string> parts = split(run.text, u"\n");
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) {
        lines.push_back(markedLine(line));
        line.clear();
      }
      line.push_back({parts[i], run.italic, run.bold});
    }
  }
  lines.push_back(markedLine(line));
  return join(lines, u"\n");
}

std::u16string_view stripForce(std::u16string_view line) {
  return line.starts_with(u'!') || line.starts_with(u'~') ? line.substr(1) : line;
}

// The element of a text read for its emphasis.
ScriptBlock readElement(ScriptElementKind kind, std::u16string_view text) {
  if (!holdsMarks(text)) return ScriptBlock{kind, std::u16string(text)};
  return scriptBlock(kind, readEmphasis(text));
}

// "\r\n" and "\r" as "\n"; a text without them, as most are, is only copied.
std::u16string withLineFeeds(std::u16string_view text) {
  return text.find(u'\r') == std::u16string_view::npos ? std::u16string(text) : normalizeNewlines(text);
}

// A cue's name without the caret that marks dual dialogue.
std::u16string_view cueName(std::u16string_view cue, std::u16string& held) {
  const std::u16string_view name = cue.starts_with(u'@') ? cue.substr(1) : cue;
  if (name.find(u'^') == std::u16string_view::npos) return trimmedView(name);
  held = std::u16string(name.substr(0, std::min(dualDialogueCaretAt(name), name.size())));
  return trimmedView(held);
}

class FountainReader {
 public:
  FountainReader(std::u16string_view fallbackTitle, ImportSink* sink) : builder_(std::u16string(fallbackTitle), sink) {}

  std::vector<ImportedDocument> read(std::u16string_view source) {
    text_ = removeAsides(removeAsides(withLineFeeds(source), nextBoneyard), nextNote);
    const std::size_t start = scriptStart(text_);
    if (start == std::u16string_view::npos) return std::move(builder_).build();
    at_ = start;
    line_ = lineAt(text_, at_);
    lineBlank_ = isBlankLine(line_);
    lookAhead();
    for (std::size_t count = 1;; ++count) {
      readLine();
      if (!hasNext()) break;
      advance();
      if (count % 4096 == 0) builder_.reached(at_, text_.size());
    }
    return std::move(builder_).build();
  }

 private:
  // The lines are read in order: the current one, whether the one before
  // it was blank, and the one after it. Each line is found and weighed
  // once, when it comes next.
  bool hasNext() const { return at_ + line_.size() < text_.size(); }
  // Whether the line after this one is blank, or there is none.
  bool blankFollows() const { return !hasNext() || nextBlank_; }
  void lookAhead() {
    if (!hasNext()) return;
    next_ = lineAt(text_, at_ + line_.size() + 1);
    nextBlank_ = isBlankLine(next_);
  }
  void advance() {
    blankBefore_ = lineBlank_;
    at_ += line_.size() + 1;
    line_ = next_;
    lineBlank_ = nextBlank_;
    lookAhead();
  }

  void add(ScriptElementKind kind, std::u16string_view text) { builder_.add(readElement(kind, text)); }

  // An element's lines, joined by line feeds while the element stays
  // within the longest paragraph laid out. Once it would be longer, each
  // of its lines is an element of its own, as it was written.
  class ElementLines {
   public:
    ElementLines(FountainReader& reader, ScriptElementKind kind) : reader_(reader), kind_(kind) {}

    void add(std::u16string_view line) {
      if (!asWritten_ && count_ > 0 && joined_.size() + 1 + line.size() > platform::kMaxParagraphLength) {
        asWritten_ = true;
        for (std::size_t at = 0; at <= joined_.size();) {
          const std::size_t end = std::min(joined_.find(u'\n', at), joined_.size());
          reader_.add(kind_, std::u16string_view(joined_).substr(at, end - at));
          at = end + 1;
        }
        joined_.clear();
        count_ = 0;
      }
      if (asWritten_) return reader_.add(kind_, line);
      if (count_++ > 0) joined_ += u'\n';
      joined_ += line;
    }

    // Hands over the lines not yet given as one element.
    void close() {
      if (count_ > 0) reader_.add(kind_, joined_);
      joined_.clear();
      count_ = 0;
      asWritten_ = false;
    }

   private:
    FountainReader& reader_;
    ScriptElementKind kind_;
    std::u16string joined_;
    std::size_t count_ = 0;
    bool asWritten_ = false;
  };

  void readLine() {
    if (lineBlank_) return;
    const std::u16string_view t = trimmedView(line_);
    using K = ScriptElementKind;
    if (t.empty() || (t.starts_with(u'=') && (pageBreak().hasMatch(t) || !t.starts_with(u"===")))) return;
    const bool blankBefore = blankBefore_;
    const bool blankAfter = blankFollows();
    if (t.starts_with(u'#')) {
      std::size_t depth = t.find_first_not_of(u'#');
      depth = depth == std::u16string_view::npos ? t.size() : depth;
      depth_ = static_cast<int>(depth);
      builder_.startDocument(withoutEmphasis(trimmedView(t.substr(depth))), depth_);
      hasTitle_ = true;
      return;
    }
    if (t.starts_with(u'>') && t.ends_with(u'<') && t.size() >= 3) {
      return add(K::actHeading, trimmedView(t.substr(1, t.size() - 2)));
    }
    if (t.starts_with(u'>')) return add(K::transition, trimmedView(t.substr(1)));
    if (t.starts_with(u'.') && !t.starts_with(u"..")) return scene(t.substr(1));
    if (blankBefore && startsSceneHeading(t)) return scene(t);
    const bool forcedAction = t.starts_with(u'!');
    const bool allCaps = !forcedAction && isAllCaps(t);
    // "@" forces a cue, even one in capitals that ends with "TO:" alone
    // between blank lines, as a cue without dialogue is written.
    if (t.starts_with(u'@')) return speech(t);
    if (blankBefore && blankAfter && allCaps && t.ends_with(u"TO:")) return add(K::transition, t);
    if (blankBefore && !blankAfter && allCaps) return speech(t);
    if (blankBefore && blankAfter && allCaps) return add(K::shot, t);
    if (blankAfter) return add(K::action, stripForce(t));
    ElementLines action(*this, K::action);
    action.add(stripForce(t));
    while (!blankFollows()) {
      advance();
      action.add(stripForce(trimmedView(line_)));
    }
    action.close();
  }

  void speech(std::u16string_view cue) {
    using K = ScriptElementKind;
    std::u16string held;
    add(K::character, cueName(cue, held));
    // The dialogue's lines so far; a line of two spaces is one without text.
    ElementLines dialogue(*this, K::dialogue);
    while (!blankFollows()) {
      advance();
      const std::u16string_view line = trimmedView(line_);
      if (line.starts_with(u'(') && line.ends_with(u')')) {
        dialogue.close();
        add(K::parenthetical, trimmedView(line.substr(1, line.size() - 2)));
      } else {
        dialogue.add(line);
      }
    }
    dialogue.close();
  }

  // The heading keeps its scene number ("#12#"); the document's title has none.
  void scene(std::u16string_view text) {
    const std::u16string title = text.find(u'#') == std::u16string_view::npos
                                     ? withoutEmphasis(trimmedView(text))
                                     : withoutEmphasis(trimmedView(withoutSceneNumber(text)));
    if (!hasTitle_ || !builder_.currentIsEmpty()) {
      builder_.startDocument(title, depth_ + 1);
      hasTitle_ = true;
    }
    add(ScriptElementKind::sceneHeading, trimmedView(text));
  }

  ImportBuilder builder_;
  std::u16string text_;
  std::size_t at_ = 0;        // where line_ starts in text_
  std::u16string_view line_;  // into text_
  std::u16string_view next_;  // the line after line_, when there is one
  bool lineBlank_ = false;    // whether line_ is blank
  bool nextBlank_ = false;    // whether next_ is
  bool blankBefore_ = true;   // the first line has none before it
  int depth_ = 0;
  bool hasTitle_ = false;  // whether the current document was opened by a heading
};

}  // namespace

std::u16string exportFountain(const ExportManuscript& manuscript) {
  std::vector<std::u16string> lines{u"Title: " + manuscript.title, u"Credit: Written by"};
  if (const std::u16string* author = manuscript.presentAuthor()) lines.push_back(u"Author: " + *author);
  lines.emplace_back();
  for (const ExportDocument& document : manuscript.documents) {
    const ScriptBlock* previous = nullptr;
    const ScriptBlock* emptyCue = nullptr;  // the empty cue just left out, if any
    bool emptyAside = false;                // an empty parenthetical just left out of a speech
    for (const ExportBlock& block : document.blocks) {
      if (const auto* script = std::get_if<ScriptBlock>(&block)) {
        const std::u16string text = markedText(*script);
        // An empty cue, heading or transition (Enter after the last line)
        // would leave its forcing mark alone on a line.
        if (!keepsEmptyLines(script->kind) && trim(text).empty()) {
          if (script->kind == ScriptElementKind::character) emptyCue = script;
          if (script->kind == ScriptElementKind::parenthetical) emptyAside = continuesSpeech(previous, script->kind);
          continue;
        }
        // Dialogue after an empty parenthetical keeps it, as "()": without
        // it the two dialogues would read as one.
        if (emptyAside && script->kind == ScriptElementKind::dialogue && continuesSpeech(previous, script->kind)) {
          lines.emplace_back(u"()");
        }
        emptyAside = false;
        // Dialogue or a parenthetical after an empty cue keeps the cue, as
        // "@": without one its lines would read as action.
        if (emptyCue && continuesSpeech(emptyCue, script->kind)) {
          blankLineBefore(lines);
          lines.emplace_back(u"@");
          previous = emptyCue;
        }
        emptyCue = nullptr;
        if (!continuesSpeech(previous, script->kind)) blankLineBefore(lines);
        for (std::u16string& line : scriptLines(script->kind, text)) lines.push_back(std::move(line));
        previous = script;
      } else if (const auto* paragraph = std::get_if<ParagraphBlock>(&block)) {
        blankLineBefore(lines);
        lines.push_back(markedLine(paragraph->runs));
        previous = nullptr;
        emptyCue = nullptr;
        emptyAside = false;
      } else if (const auto* heading = std::get_if<HeadingBlock>(&block)) {
        // Sections would start documents of their own: a heading inside a
        // document is centred text, which reads back as a heading.
        blankLineBefore(lines);
        lines.push_back(centredLine(markedLine(headingRuns(*heading))));
        previous = nullptr;
        emptyCue = nullptr;
        emptyAside = false;
      }
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return join(lines, u"\n") + u"\n";
}

std::vector<ImportedDocument> importFountain(std::u16string_view source, std::u16string_view fallbackTitle) {
  return FountainReader(fallbackTitle, nullptr).read(source);
}

void importFountainTo(std::u16string_view source, std::u16string_view fallbackTitle, ImportSink& sink) {
  FountainReader(fallbackTitle, &sink).read(source);
}

}  // namespace tavro::exporting
