#include "tavro_export/markdown.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "tavro_export/emphasis.hpp"
#include "tavro_export/text_utils.hpp"
#include "tavro_platform/text/paragraph_length.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/utf16.hpp"

namespace tavro::exporting {

using platform::Regex;
using platform::RegexMatch;

namespace {

const Regex& blockStart() {
  static const Regex re(u"^(\\s*)([#>+=-]|\\d{1,9}[.)])");
  return re;
}
const Regex& plainScalar() {
  static const Regex re(u"^[\\p{L}\\p{N}][^:#\\n\"]*$");
  return re;
}
const Regex& frontMatterEnd() {
  static const Regex re(u"^(---|\\.\\.\\.)[ \\t]*$", {.multiline = true});
  return re;
}
const Regex& setextH1() {
  static const Regex re(u"^ {0,3}=+[ \\t]*$");
  return re;
}
const Regex& setextH2() {
  static const Regex re(u"^ {0,3}-+[ \\t]*$");
  return re;
}
// A backtick fence's line holds no backtick after its marker: a line whose
// backticks close on it is a paragraph with code in it.
const Regex& fence() {
  static const Regex re(u"^ {0,3}(`{3,}(?=[^`]*$)|~{3,})");
  return re;
}
const Regex& quoteMarker() {
  static const Regex re(u"^>+\\s?");
  return re;
}

std::u16string_view lineEnd() { return u"\r\v\f\u0085\u2028\u2029"; }

std::u16string escapeInline(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'\n') {
      out += u' ';
      continue;
    }
    if (std::u16string_view(u"\\`*_[]<>&~|").find(c) != std::u16string_view::npos) out += u'\\';
    out += c;
  }
  return out;
}

// "- x" becomes "\- x" and "12. x" becomes "12\. x", so that no line reads as
// a list, quote or heading.
std::u16string escapeLineStart(std::u16string_view text) {
  auto match = blockStart().firstMatch(text);
  if (!match) return std::u16string(text);
  const platform::TextSpan space = *match->groups[0];
  const platform::TextSpan marker = *match->groups[1];
  std::u16string out(text.substr(0, space.end));
  out += text.substr(marker.start, marker.length() - 1);
  out += u'\\';
  out += text.substr(marker.end - 1);
  return out;
}

// The JSON string literal of a text, as a JSON writer gives it.
std::u16string jsonString(std::u16string_view text) {
  std::u16string out = u"\"";
  for (char16_t c : text) {
    switch (c) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\b': out += u"\\b"; break;
      case u'\f': out += u"\\f"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      default:
        if (c < 0x20) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned>(c));
          out.append(hex, hex + 6);
        } else {
          out += c;
        }
    }
  }
  return out + u"\"";
}

std::u16string yamlScalar(std::u16string_view value) {
  if (plainScalar().hasMatch(value) && trim(value) == value) return std::u16string(value);
  return jsonString(value);
}

// A paragraph with emphasis that reads back as written. Its line breaks are
// hard line breaks, a backslash at the end of the line: each line closes its
// own emphasis, and a line after the first has its start escaped, so that
// the lines read back as one paragraph. An empty last line, and one that
// would read as a scene break (a lone "⁂"), end in a backslash of their own,
// which the reading takes off.
std::u16string inlineText(const std::vector<ExportRun>& runs) {
  std::vector<std::vector<ExportRun>> lines(1);
  for (const ExportRun& run : runs) {
    const std::vector<std::u16string> parts = split(run.text, u"\n");
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) lines.emplace_back();
      if (!parts[i].empty()) lines.back().push_back({parts[i], run.italic, run.bold});
    }
  }
  std::u16string out = renderEmphasisReadingBack(lines.front(), escapeInline, {});
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::u16string line = escapeLineStart(renderEmphasisReadingBack(lines[i], escapeInline, {}));
    out += u"\\\n";
    out += line;
    if (i + 1 == lines.size() && (trim(line).empty() || isSceneBreakLine(trim(line)))) out += u'\\';
  }
  return out;
}

// A document's title is written at its level ("#" and "##" start documents
// for the reader); a heading of a text below those levels, where the reader
// takes "###" for its first level, also one that opens the text.
std::u16string blockText(const ExportManuscript& manuscript, const ExportBlock& block) {
  if (const auto* paragraph = std::get_if<ParagraphBlock>(&block)) {
    std::u16string text = escapeLineStart(inlineText(paragraph->runs));
    // A paragraph that is only the scene-break sign has no escape that reads
    // back as text: a fence keeps it a paragraph.
    if (isSceneBreakLine(trim(text))) return u"```\n" + text + u"\n```";
    return text;
  }
  if (const auto* heading = std::get_if<HeadingBlock>(&block)) {
    // A heading is one line: every character that ends a line for the
    // reader's patterns (vertical tab and form feed among them) is a space.
    std::u16string title = escapeInline(heading->text);
    std::replace_if(
        title.begin(), title.end(), [](char16_t c) { return lineEnd().find(c) != std::u16string_view::npos; }, u' ');
    // A run of "#" that ends the title after a blank would read as the
    // heading's closing sequence and be lost: its first is escaped.
    const std::size_t end = title.find_last_not_of(u" \t") + 1;
    const std::size_t closing = title.find_last_not_of(u'#', end - 1) + 1;
    if (closing < end && closing > 0 && (title[closing - 1] == u' ' || title[closing - 1] == u'\t')) {
      title.insert(closing, 1, u'\\');
    }
    return std::u16string(writtenLevel(*heading), u'#') + u" " + title;
  }
  if (const auto* script = std::get_if<ScriptBlock>(&block)) {
    return escapeLineStart(inlineText(displayScriptRuns(*script)));
  }
  return manuscript.sceneSeparator;
}

std::u16string_view withoutFrontMatter(std::u16string_view text) {
  if (!text.starts_with(u"---\n")) return text;
  auto end = frontMatterEnd().firstMatch(text, 4);
  if (!end) return text;
  return text.substr(end->span.end);
}

// An ATX heading: up to three spaces, one to six "#", then the heading's
// text after spaces or tabs, less a closing run of "#" after spaces or tabs
// and the spaces and tabs that end the line. Read by a scan, in one pass
// over the line however many spaces it holds.
struct AtxHeading {
  int level;
  std::u16string_view text;
};

std::optional<AtxHeading> atxHeading(std::u16string_view line) {
  const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  std::size_t at = 0;
  while (at < 3 && at < line.size() && line[at] == u' ') ++at;
  const std::size_t hashes = at;
  while (at < line.size() && line[at] == u'#') ++at;
  const std::size_t level = at - hashes;
  if (level < 1 || level > 6) return std::nullopt;
  if (at == line.size()) return AtxHeading{static_cast<int>(level), {}};
  if (!isBlank(line[at])) return std::nullopt;
  while (at < line.size() && isBlank(line[at])) ++at;
  std::size_t end = line.size();
  while (end > at && isBlank(line[end - 1])) --end;
  // A heading's text is one line: it holds no other line end.
  if (line.substr(at, end - at).find_first_of(u"\v\f\r\u0085\u2028\u2029") != std::u16string_view::npos) {
    return std::nullopt;
  }
  std::size_t closing = end;
  while (closing > at && line[closing - 1] == u'#') --closing;
  if (closing < end && closing > at && isBlank(line[closing - 1])) {
    end = closing;
    while (end > at && isBlank(line[end - 1])) --end;
  }
  return AtxHeading{static_cast<int>(level), line.substr(at, end - at)};
}

std::u16string groupText(std::u16string_view line, const RegexMatch& match, std::size_t group) {
  const auto& span = match.groups[group];
  return span ? std::u16string(line.substr(span->start, span->length())) : std::u16string();
}

// HTML comments, which Markdown passes on as raw HTML for no reader to
// show: a line that starts with "<!--" opens one that runs to the line
// holding "-->", and a comment inside a paragraph's text goes from it.
bool opensCommentBlock(std::u16string_view line) {
  std::size_t at = 0;
  while (at < 3 && at < line.size() && line[at] == u' ') ++at;
  return line.substr(at).starts_with(u"<!--");
}

// The text less its comments, which may run over its lines. A "<!--" after
// a backslash, inside a code span, or never closed is the author's text.
std::u16string withoutComments(std::u16string_view text) {
  if (text.find(u"<!--") == std::u16string_view::npos) return std::u16string(text);
  // A "<!--" past the last "-->" opens none: each is known so at once.
  const std::size_t lastClose = text.rfind(u"-->");
  std::u16string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    const char16_t c = text[at];
    if (c == u'\\') {
      kept.append(text.substr(at, 2));
      at += 2;
    } else if (c == u'`') {
      // A code span closes at the next run of as many backticks; a run
      // that none closes is text.
      const std::size_t run = std::min(text.find_first_not_of(u'`', at), text.size()) - at;
      std::size_t end = at + run;
      for (std::size_t close = text.find(u'`', end); close != std::u16string_view::npos;) {
        const std::size_t closing = std::min(text.find_first_not_of(u'`', close), text.size()) - close;
        if (closing == run) {
          end = close + closing;
          break;
        }
        close = text.find(u'`', close + closing);
      }
      kept.append(text.substr(at, end - at));
      at = end;
    } else if (text.substr(at).starts_with(u"<!--") && lastClose != std::u16string_view::npos && lastClose >= at + 4) {
      at = text.find(u"-->", at + 4) + 3;
    } else {
      kept += c;
      ++at;
    }
  }
  return kept;
}

// The notice that a comment opened on the line takes the lines of text
// after it.
std::u16string unclosedComment(std::size_t line, std::size_t after) {
  const std::u16string lines =
      after == 1 ? u"the line of text after it was"
                 : u"the " + platform::toUtf16(std::to_string(after)) + u" lines of text after it were";
  return u"A comment (\"<!--\") opened on line " + platform::toUtf16(std::to_string(line)) + u" never closes, so " +
         lines + u" not imported.";
}

class MarkdownReader {
 public:
  MarkdownReader(std::u16string_view fallbackTitle, ImportSink* sink) : builder_(std::u16string(fallbackTitle), sink) {}

  std::vector<ImportedDocument> read(std::u16string_view source) {
    // The lines are taken one at a time from the text: a long file of short
    // lines would otherwise be held a second time as millions of strings.
    // Most files have no "\r", and are read where they are.
    std::u16string normalised;
    std::u16string_view text = source;
    if (source.find(u'\r') != std::u16string_view::npos) {
      normalised = normalizeNewlines(source);
      text = normalised;
    }
    text = withoutFrontMatter(text);
    std::size_t next = 0, lines = 0;
    const auto more = [&] { return next <= text.size(); };
    const auto take = [&] {
      const std::size_t end = std::min(text.find(u'\n', next), text.size());
      std::u16string_view line = text.substr(next, end - next);
      next = end + 1;
      if (++lines % 4096 == 0) builder_.reached(next, text.size());
      return line;
    };
    // Each pattern of a line's start is tried only on lines that start
    // with its mark.
    const auto starts = [](std::u16string_view t, std::u16string_view marks) {
      return marks.find(t.front()) != std::u16string_view::npos;
    };
    // A line is looked at where it is in the text; only a quoted one, or one
    // that a comment closed on it leaves, is made anew.
    std::u16string unquoted, uncommented;
    // The marker of the fenced code block the lines are in, and whether it
    // opened inside a block quote, which ends it where the quote ends.
    std::optional<std::u16string> fenceMarker;
    bool fenceQuoted = false;
    while (more()) {
      const std::u16string_view written = take();
      std::u16string_view line = written;
      const bool quoted = trimmedView(line).starts_with(u">");
      if (quoted) {
        unquoted = quoteMarker().replaceAll(trimLeft(line), u"");
        line = unquoted;
      }
      // Code outside a quote keeps its own ">".
      if (fenceMarker && !fenceQuoted) line = written;
      if (fenceMarker && (quoted || !fenceQuoted)) {
        if (closesFence(line, *fenceMarker)) {
          fenceMarker.reset();
        } else if (std::u16string kept = trimRight(line); !kept.empty()) {
          builder_.add(ParagraphBlock{{ExportRun{kept}}});
        }
        continue;
      }
      fenceMarker.reset();
      if (opensCommentBlock(line)) {
        flushPending();
        const std::size_t opened = lines;
        std::size_t textLines = 0;  // inside it
        bool closed = line.find(u"-->", line.find(u"<!--") + 4) != std::u16string_view::npos;
        while (!closed && more()) {
          const std::u16string_view inside = take();
          closed = inside.find(u"-->") != std::u16string_view::npos;
          if (!trimmedView(inside).empty()) ++textLines;
        }
        // A comment never closed takes the rest of the file, as Markdown
        // reads it; the author is told what it took.
        if (!closed && textLines > 0) builder_.leftOut(unclosedComment(opened, textLines));
        continue;
      }
      // A comment that a later line of the paragraph closes goes with the
      // paragraph's text.
      if (line.find(u"<!--") != std::u16string_view::npos) {
        uncommented = withoutComments(line);
        line = uncommented;
      }
      const std::u16string_view t = trimmedView(line);
      std::optional<RegexMatch> fenceMatch;
      if (!t.empty() && starts(t, u"`~")) fenceMatch = fence().firstMatch(line);
      if (t.empty()) {
        flushPending();
      } else if (fenceMatch) {
        flushPending();
        fenceMarker = groupText(line, *fenceMatch, 0);
        fenceQuoted = quoted;
      } else if (!pending_.empty() && starts(t, u"=") && setextH1().hasMatch(line)) {
        heading(1, takePending(false));
      } else if (!pending_.empty() && starts(t, u"-") && setextH2().hasMatch(line)) {
        heading(2, takePending(false));
      } else if (isSceneBreakLine(t)) {
        flushPending();
        sceneBreak();
      } else if (auto atx = starts(t, u"#") ? atxHeading(line) : std::nullopt) {
        flushPending();
        const std::u16string text = trim(atx->text);
        if (text.empty()) {
          sceneBreak();
        } else {
          heading(atx->level, text);
        }
      } else if (endsInHardBreak(t)) {
        addLine(trimRight(t.substr(0, t.size() - 1)), true);
      } else {
        addLine(std::u16string(t), false);
      }
    }
    flushPending();
    return std::move(builder_).build();
  }

 private:
  // A fence closes at a line of its marker's character alone, at least as
  // many as opened it, with up to three spaces before and only spaces or
  // tabs after: a line with words after the marker is code ("``` aaa").
  static bool closesFence(std::u16string_view line, std::u16string_view marker) {
    const std::size_t start = std::min(line.find_first_not_of(u' '), line.size());
    if (start > 3 || !line.substr(start).starts_with(marker)) return false;
    const std::size_t end = std::min(line.find_first_not_of(marker.front(), start), line.size());
    return line.find_first_not_of(u" \t", end) == std::u16string_view::npos;
  }

  // A backslash at a line's end that escapes nothing is a hard line break.
  static bool endsInHardBreak(std::u16string_view line) {
    const std::size_t kept = line.find_last_not_of(u'\\');
    const std::size_t backslashes = line.size() - (kept == std::u16string_view::npos ? 0 : kept + 1);
    return backslashes % 2 == 1;
  }

  // A line of paragraph text, joined to the lines before it while the
  // paragraph stays within the longest one laid out. Once it would be
  // longer, each of its lines is a paragraph of its own, as it was written.
  void addLine(std::u16string line, bool hardBreak) {
    // Joined, a space or a line feed stands between each two lines.
    asWritten_ = asWritten_ || pendingLength_ + pending_.size() + line.size() > platform::kMaxParagraphLength;
    pendingLength_ += line.size();
    pending_.push_back(std::move(line));
    brokenAfter_.push_back(hardBreak);
    if (!asWritten_) return;
    for (const std::u16string& written : pending_) {
      builder_.add(ParagraphBlock{parseEmphasis(withoutComments(written))});
    }
    pending_.clear();
    brokenAfter_.clear();
    pendingLength_ = 0;
  }

  // The paragraph's lines joined by a space, and after a hard line break by
  // a line feed, which a heading's one line has as a space. A space stands
  // only between text: none beside a line feed or an empty line.
  std::u16string takePending(bool lineBreaks = true) {
    std::u16string joined;
    if (pending_.size() == 1) {
      // A paragraph of one line, most of any file, is that line.
      joined = std::move(pending_.front());
    } else {
      for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (i > 0 && lineBreaks && brokenAfter_[i - 1]) {
          while (!joined.empty() && joined.back() == u' ') joined.pop_back();
          joined += u'\n';
        } else if (i > 0 && !joined.empty() && joined.back() != u'\n' && !pending_[i].empty()) {
          joined += u' ';
        }
        joined += pending_[i];
      }
    }
    pending_.clear();
    brokenAfter_.clear();
    pendingLength_ = 0;
    return joined;
  }

  // Ends the paragraph.
  void flushPending() {
    asWritten_ = false;
    if (pending_.empty()) return;
    const std::u16string text = withoutComments(takePending());
    if (trimmedView(text).empty()) return;
    std::vector<ExportRun> runs = parseEmphasis(text);
    if (std::any_of(runs.begin(), runs.end(),
                    [](const ExportRun& run) { return run.text.find(u'\n') != std::u16string::npos; })) {
      runs = withLinesTrimmed(std::move(runs));
    }
    builder_.add(ParagraphBlock{std::move(runs)});
  }

  // Each line is read trimmed: white space that the emphasis leaves beside
  // a hard line break (a code span of spaces) goes too, as the line would
  // lose it when written and read again.
  static std::vector<ExportRun> withLinesTrimmed(std::vector<ExportRun> runs) {
    const auto blank = [](char16_t c) { return c != u'\n' && trimmedView(std::u16string_view(&c, 1)).empty(); };
    bool afterBreak = false;
    for (ExportRun& run : runs) {
      std::u16string kept;
      for (const char16_t c : run.text) {
        if (afterBreak && blank(c)) continue;
        afterBreak = c == u'\n';
        kept += c;
      }
      run.text = std::move(kept);
    }
    bool beforeBreak = false;
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
      std::u16string kept;
      for (auto c = run->text.rbegin(); c != run->text.rend(); ++c) {
        if (beforeBreak && blank(*c)) continue;
        beforeBreak = *c == u'\n';
        kept += *c;
      }
      run->text.assign(kept.rbegin(), kept.rend());
    }
    return normalizeRuns(std::move(runs));
  }

  void sceneBreak() {
    if (!builder_.currentIsEmpty()) builder_.add(kSceneBreak);
  }

  void heading(int level, std::u16string_view text) {
    std::u16string title;
    for (const ExportRun& run : parseEmphasis(trim(withoutComments(text)))) title += run.text;
    if (level <= 2) {
      builder_.startDocumentAtHeading(title, level);
    } else {
      builder_.add(HeadingBlock{textLevelOf(level), title});
    }
  }

  ImportBuilder builder_;
  std::vector<std::u16string> pending_;
  std::vector<bool> brokenAfter_;  // whether a hard line break ends each pending line
  std::size_t pendingLength_ = 0;  // of the pending lines' texts
  // Whether the paragraph read is too long to join, and its lines are taken as written.
  bool asWritten_ = false;
};

}  // namespace

std::u16string exportMarkdown(const ExportManuscript& manuscript) {
  std::u16string frontMatter = u"---\ntitle: " + yamlScalar(manuscript.title);
  if (const std::u16string* author = manuscript.presentAuthor()) frontMatter += u"\nauthor: " + yamlScalar(*author);
  frontMatter += u"\n---";
  std::vector<std::u16string> blocks{frontMatter};
  for (const ExportDocument& document : manuscript.documents) {
    for (const ExportBlock& block : document.blocks) blocks.push_back(blockText(manuscript, block));
  }
  return join(blocks, u"\n\n") + u"\n";
}

std::vector<ImportedDocument> importMarkdown(std::u16string_view source, std::u16string_view fallbackTitle) {
  return MarkdownReader(fallbackTitle, nullptr).read(source);
}

void importMarkdownTo(std::u16string_view source, std::u16string_view fallbackTitle, ImportSink& sink) {
  MarkdownReader(fallbackTitle, &sink).read(source);
}

}  // namespace tavro::exporting
