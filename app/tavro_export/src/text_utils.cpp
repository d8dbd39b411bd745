/*
 * Trims, splits and joins UTF-16 text, puts script elements into the form a reader sees, escapes
 * text for XML and counts a manuscript's words. Most of it is built from a few small parts:
 * replacing is a split followed by a join, and newline normalising is two replacements. No state
 * is kept between calls apart from the regular expressions, each built on first use and then
 * shared.
 */
#include "tavro_export/text_utils.hpp"

#include <cstdio>
#include <ctime>

#include "tavro_export/emphasis.hpp"
#include "tavro_platform/text/regex.hpp"
#include "tavro_platform/text/text_case.hpp"
#include "tavro_platform/text/utf16.hpp"
#include "tavro_text/char_class.hpp"

namespace tavro::exporting {

using platform::Regex;

namespace {

// Tab, line feed and carriage return are left out of the class, so they survive the stripping.
const Regex& invalidXmlChars() {
  static const Regex re(u"[\\u0000-\\u0008\\u000B\\u000C\\u000E-\\u001F\\uFFFE\\uFFFF]");
  return re;
}

const Regex& wordRe() {
  static const Regex re(u"\\S+");
  return re;
}

// White space as \s matches it; every such character is a single code unit.
bool isSpace(char16_t c) { return text::isEcmaScriptWhiteSpace(c); }

}  // namespace

std::u16string trimLeft(std::u16string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isSpace(text[start])) ++start;
  return std::u16string(text.substr(start));
}

std::u16string trimRight(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isSpace(text[end - 1])) --end;
  return std::u16string(text.substr(0, end));
}

// The result points into the caller's text and is valid only as long as that is. The end is
// trimmed first, so blank text brings it to 0 and the second loop has nothing to do.
std::u16string_view trimmedView(std::u16string_view text) {
  std::size_t start = 0, end = text.size();
  while (end > 0 && isSpace(text[end - 1])) --end;
  while (start < end && isSpace(text[start])) ++start;
  return text.substr(start, end - start);
}

std::u16string trim(std::u16string_view text) { return std::u16string(trimmedView(text)); }

// Empty parts are kept: "a,,b" gives "a", "" and "b", and empty text gives one empty part, so
// joining with the same separator restores the text. The separator must not be empty, or the
// search would match at the same place for ever.
std::vector<std::u16string> split(std::u16string_view text, std::u16string_view separator) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::u16string_view::npos) break;
    parts.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

std::u16string join(const std::vector<std::u16string>& parts, std::u16string_view separator) {
  std::u16string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::u16string replaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to) {
  return join(split(text, from), to);
}

std::u16string wrapParens(std::u16string_view text) {
  std::u16string trimmed = trim(text);
  if (trimmed.starts_with(u"(") && trimmed.ends_with(u")")) return trimmed;
  return u"(" + trimmed + u")";
}

std::u16string displayScriptText(const ScriptBlock& block) {
  switch (block.kind) {
    case ScriptElementKind::parenthetical: return wrapParens(block.text);
    case ScriptElementKind::action:
    case ScriptElementKind::dialogue: return block.text;
    default: return platform::toUpperCase(block.text);
  }
}

// Does for runs what displayScriptText does for plain text, so the two must change together. The
// opening parenthesis is looked for in the first run and the closing one in the last, since
// emphasis may divide the text between them.
std::vector<ExportRun> displayScriptRuns(const ScriptBlock& block) {
  std::vector<ExportRun> runs = normalizeRuns(scriptRuns(block));
  switch (block.kind) {
    case ScriptElementKind::parenthetical: {
      runs = trimRuns(std::move(runs));
      // Blank text gives "()" here, as it does in wrapParens.
      if (runs.empty()) return {ExportRun{u"()"}};
      if (!(runs.front().text.starts_with(u"(") && runs.back().text.ends_with(u")"))) {
        runs.insert(runs.begin(), ExportRun{u"("});
        runs.push_back(ExportRun{u")"});
      }
      return normalizeRuns(runs);
    }
    case ScriptElementKind::action:
    case ScriptElementKind::dialogue: return runs;
    default:
      for (ExportRun& run : runs) run.text = platform::toUpperCase(run.text);
      return runs;
  }
}

std::u16string stripInvalidXml(std::u16string_view text) { return invalidXmlChars().replaceAll(text, u""); }

// Forbidden characters go first, because escaping cannot make them legal in XML. Going byte by
// byte is sound in UTF-8, where the bytes of a multi-byte character never equal an ASCII one.
// Apostrophes stay as they are, so an attribute value must stand in double quotes.
std::string xmlEscape(std::u16string_view text) {
  std::string utf8 = platform::toUtf8(stripInvalidXml(text));
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string isoSeconds(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // tm counts years from 1900 and months from 0.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::int64_t manuscriptWordCount(const ExportManuscript& manuscript) {
  std::int64_t count = 0;
  for (const ExportDocument& document : manuscript.documents) {
    for (const ExportBlock& block : document.blocks) {
      // A word is a run without white space, so "well-known" is one word and a dash between spaces
      // is another.
      count += static_cast<std::int64_t>(wordRe().countMatches(plainText(block)));
    }
  }
  return count;
}

std::u16string approximateWordCount(const ExportManuscript& manuscript) {
  std::int64_t n = manuscriptWordCount(manuscript);
  // Rounds to the nearest hundred, halves upwards: 1249 gives 1200 and 1250 gives 1300. Counts
  // below 100 stay exact.
  if (n >= 100) n = (n + 50) / 100 * 100;
  std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: "1300" has three left at index
    // 1 and becomes "1,300".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return u"about " + platform::toUtf16(grouped) + u" words";
}

std::u16string normalizeNewlines(std::u16string_view text) {
  // Pairs are replaced first; otherwise "\r\n" would become two line feeds and read as a blank
  // line.
  return replaceAll(replaceAll(text, u"\r\n", u"\n"), u"\r", u"\n");
}

// "\u2042", "#", or three or more of one of * - _ ~ with white space between
// them. Read by hand: a line of thousands of "*" would exhaust a regular
// expression's backtracking stack.
bool isSceneBreakLine(std::u16string_view line) {
  if (line == u"\u2042" || line == u"#") return true;
  if (line.empty() || std::u16string_view(u"*-_~").find(line.front()) == std::u16string_view::npos) return false;
  const char16_t mark = line.front();
  // The line must come already trimmed: white space at either end makes it fail.
  if (line.back() != mark) return false;
  std::size_t marks = 0;
  for (const char16_t c : line) {
    if (c == mark) {
      ++marks;
    } else if (!isSpace(c)) {
      return false;
    }
  }
  return marks >= 3;
}

}  // namespace tavro::exporting
