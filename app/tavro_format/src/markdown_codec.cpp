#include "tavro_format/markdown_codec.hpp"

#include "codec_support.hpp"
#include "codec_text.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/avx2_clones.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/find_units.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tavro::format::markdown {
namespace {

constexpr char16_t sceneBreakMark = u'\u2042';
constexpr char16_t lineSeparator = u'\u2028';
constexpr std::u16string_view idOpen = u"<!-- p:";
constexpr std::u16string_view idClose = u" -->";

std::u16string escape(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    switch (c) {
      case u'\\':
      case u'*':
      case u'_':
      case u'#':
      case u'<':
      case u'[':
      case u']':
      case u'`':
        out += u'\\';
        out += c;
        break;
      case u'\n':
      case lineSeparator: out += u"<br>"; break;
      default: out += c;
    }
  }
  return out;
}

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Whether a line would read as something else than plain text: a scene
// break here, or a quote, list or rule in other Markdown readers.
bool needsLineStartEscape(std::u16string_view content) {
  if (content.empty()) return false;
  char16_t first = content[0];
  if (codec_text::isWhiteSpace(first) || first == u'>' || first == sceneBreakMark) return true;
  if (first == u'-' || first == u'+') {
    if (content.size() == 1 || codec_text::isWhiteSpace(content[1])) return true;
    for (char16_t c : content) {
      if (c != u'-' && !codec_text::isWhiteSpace(c)) return false;
    }
    return true;
  }
  return false;
}

// "1984. It was" would read as an ordered list elsewhere: escape its dot.
std::u16string escapeOrderedListStart(std::u16string content) {
  std::size_t digits = 0;
  while (digits < content.size() && digits < 10 && isAsciiDigit(content[digits])) ++digits;
  if (digits == 0 || digits >= content.size()) return content;
  char16_t mark = content[digits];
  bool endsMarker = digits + 1 == content.size() || codec_text::isWhiteSpace(content[digits + 1]);
  if ((mark == u'.' || mark == u')') && endsMarker) content.insert(digits, 1, u'\\');
  return content;
}

std::u16string lineContent(const Paragraph& paragraph) {
  if (paragraph.kind() == ParagraphKind::sceneBreak) return std::u16string(1, sceneBreakMark);
  std::u16string content = codec::markRuns(paragraph.runs(), escape);
  if (int level = headingLevel(paragraph.kind())) {
    // "# " alone would read as a scene break; an empty bold pair keeps it a heading.
    if (level == 1 && codec_text::trim(content).empty()) content += u"**";
    return std::u16string(static_cast<std::size_t>(level), u'#') + u" " + content;
  }
  if (needsLineStartEscape(content)) return u"\\" + content;
  return escapeOrderedListStart(std::move(content));
}

// Appends the line of a body paragraph of one unmarked run that lineContent
// would write as the run's text, escaping nothing: most paragraphs of prose.
// False, with nothing appended, for any other paragraph.
bool appendPlainLine(std::string& out, const Paragraph& paragraph) {
  if (paragraph.kind() != ParagraphKind::body || paragraph.runs().size() != 1) return false;
  const Run& run = paragraph.runs().front();
  const std::u16string_view text = run.text;
  if (run.italic || run.bold || text.empty() || isAsciiDigit(text[0]) || needsLineStartEscape(text)) return false;
  bool ascii = true;
  for (char16_t c : text) {
    if (c == lineSeparator) return false;
    if (c >= 0x80) {
      ascii = false;
    } else if (std::u16string_view(u"\\*_#<[]`\n").find(c) != std::u16string_view::npos) {
      return false;
    }
  }
  if (!ascii) {
    out += platform::toUtf8(text);
    return true;
  }
  const std::size_t at = out.size();
  out.resize(at + text.size());
  std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool isSceneBreakText(std::u16string_view trimmed) {
  return trimmed == u"\u2042" || trimmed == u"***" || trimmed == u"* * *" || trimmed == u"---" || trimmed == u"#";
}

constexpr std::string_view inlineMarks = "\\<*_";

// The line's kind, its runs read into runs.
ParagraphKind decodeLine(std::u16string_view text, std::vector<Run>& runs) {
  // Each scene break and heading starts with one of these once trimmed.
  if (!text.empty() && !codec_text::isWhiteSpace(text[0]) &&
      std::u16string_view(u"#*-\u2042").find(text[0]) == std::u16string_view::npos) {
    codec::readMarks(text, {.marks = inlineMarks}, runs);
    return ParagraphKind::body;
  }
  if (isSceneBreakText(codec_text::trim(text))) {
    runs.clear();
    return ParagraphKind::sceneBreak;
  }
  std::size_t hashes = 0;
  while (hashes < text.size() && text[hashes] == u'#') ++hashes;
  if (hashes >= 1 && hashes <= 3 && hashes < text.size() && text[hashes] == u' ') {
    static constexpr ParagraphKind headings[] = {ParagraphKind::heading1, ParagraphKind::heading2,
                                                 ParagraphKind::heading3};
    codec::readMarks(text.substr(hashes + 1), {.marks = inlineMarks}, runs);
    return headings[hashes - 1];
  }
  codec::readMarks(text, {.marks = inlineMarks}, runs);
  return ParagraphKind::body;
}

struct IdComment {
  std::u16string_view text;
  std::optional<std::u16string_view> id;
};

// Splits " <!-- p:<id> -->" off the end of a block.
IdComment splitIdComment(std::u16string_view block) {
  if (block.ends_with(idClose)) {
    std::size_t open = codec::findLast(block, idOpen);
    if (open != std::u16string_view::npos && (open == 0 || block[open - 1] == u' ')) {
      std::size_t idStart = open + idOpen.size();
      std::size_t idEnd = block.size() - idClose.size();
      if (idEnd >= idStart) {
        std::u16string_view id = block.substr(idStart, idEnd - idStart);
        if (codec::isAcceptedId(id)) return {block.substr(0, open == 0 ? 0 : open - 1), id};
      }
    }
  }
  return {block, std::nullopt};
}

// Each paragraph of the file handed to take as the id written with it, its
// kind and its runs, which last until the next call.
template <typename Take>
void readParagraphs(std::string_view text, Take&& take) {
  std::u16string joined;
  std::vector<Run> runs;
  codec::forEachBlock(text, [&](std::u16string_view rawBlock) {
    std::u16string_view block = codec_text::trim(rawBlock);
    if (block.empty()) return;
    // The lines of a block read as one line.
    if (text::findAsciiUnit(block, 0, "\n") < block.size()) {
      joined.assign(block);
      std::replace(joined.begin(), joined.end(), u'\n', u' ');
      block = joined;
    }
    IdComment split = splitIdComment(block);
    const ParagraphKind kind = decodeLine(split.text, runs);
    take(split.id, kind, runs);
  });
}

}  // namespace

std::string encodeBlock(const Paragraph& paragraph) {
  std::string out;
  appendBlock(out, paragraph);
  return out;
}

void appendBlock(std::string& out, const Paragraph& paragraph) {
  if (!appendPlainLine(out, paragraph)) out += platform::toUtf8(lineContent(paragraph));
  // The id comment is ASCII: it is written as it is, after the line's text.
  constexpr std::string_view open = " <!-- p:", close = " -->";
  out.append(open).append(paragraph.id()).append(close);
}

std::string encode(const DocumentText& document) {
  std::vector<std::string> blocks;
  blocks.reserve(document.paragraphs().size());
  for (const Paragraph& paragraph : document.paragraphs()) blocks.push_back(encodeBlock(paragraph));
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

namespace {

#if defined(__x86_64__)
// Thirty-two bytes as one vector; GCC and Clang make each operation on it
// one AVX2 instruction, or two SSE2 ones where AVX2 is missing.
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));

// The first block of thirty-two bytes from at that holds a mark, with 0xff
// in marks for each; or where the last whole block would start when none
// does. anyAbove gets the high bit of a byte of the blocks looked at.
TAVRO_AVX2_CLONES std::size_t findMarkBlock(const char* text, std::size_t size, std::size_t at, std::uint8_t& anyAbove,
                                            std::uint64_t (&marks)[4]) {
  Bytes32 seen{};
  for (; at + 32 <= size; at += 32) {
    Bytes32 step;
    std::memcpy(&step, text + at, sizeof step);
    seen |= step;
    const auto found = reinterpret_cast<Bytes32>((step == '<') | (step == '\n') | (step == '\r') | (step == '\\') |
                                                 (step == '*') | (step == '_'));
    std::memcpy(marks, &found, sizeof marks);
    if ((marks[0] | marks[1] | marks[2] | marks[3]) != 0) break;
  }
  std::uint64_t words[4];
  std::memcpy(words, &seen, sizeof words);
  if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) != 0) anyAbove = 0x80;
  return at;
}
#endif

// Where a plain line's text ends: the first "<", line end, "\r", "\\", "*"
// or "_" at or after from, or the end. Bytes above 0x7f are passed over;
// anyAbove gets the high bit of some byte looked at when one was, which may
// include bytes past what is returned.
std::size_t findLineMark(std::string_view text, std::size_t from, std::uint8_t& anyAbove) {
  const auto isMark = [](char c) { return c == '<' || c == '\n' || c == '\r' || c == '\\' || c == '*' || c == '_'; };
  std::size_t at = from;
#if defined(__x86_64__)
  std::uint64_t marks[4];
  at = findMarkBlock(text.data(), text.size(), from, anyAbove, marks);
  if (at + 32 <= text.size()) {
    // Bytes in order, the first in each word's lowest byte.
    for (std::size_t w = 0; w < 4; ++w) {
      if (marks[w] != 0) return at + 8 * w + static_cast<std::size_t>(std::countr_zero(marks[w])) / 8;
    }
  }
#endif
  for (; at < text.size() && !isMark(text[at]); ++at) anyAbove |= static_cast<std::uint8_t>(text[at]) & 0x80;
  return at;
}

}  // namespace

bool readPlainLines(std::string_view text, std::vector<PlainLine>& lines) {
  lines.clear();
  std::uint8_t anyAbove = 0;  // the high bit of some byte of the lines' text
  constexpr std::string_view comment = "<!-- p:", commentEnd = " -->";
  const auto isIdCharacter = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
  for (std::size_t start = 0; start < text.size();) {
    // A line that starts with white space, "#", "-" or a scene break mark
    // may be trimmed or read as a heading, a scene break or a list.
    const text::Decoded first = text::decodeUtf8(text, start);
    if (!first.wellFormed || first.codePoint <= U' ' || first.codePoint == U'#' || first.codePoint == U'-' ||
        first.codePoint == 0x7f || text::isWhiteSpace(first.codePoint) || first.codePoint == text::kByteOrderMark ||
        first.codePoint == sceneBreakMark) {
      return false;
    }
    // The first mark or line end past the text must be the id comment's
    // "<". UTF-8 never uses bytes below 0x80 inside a character, so the
    // text's characters that are not ASCII are checked at the end, all at once.
    const std::size_t mark = findLineMark(text, start, anyAbove);
    std::size_t end = mark;
    if (mark < text.size() && text[mark] == '<') {
      if (mark < start + 2 || text[mark - 1] != ' ' || text.compare(mark, comment.size(), comment) != 0) return false;
      const std::size_t idStart = mark + comment.size();
      std::size_t idEnd = idStart;
      while (idEnd < text.size() && isIdCharacter(text[idEnd])) ++idEnd;
      if (idEnd - idStart < 4 || idEnd - idStart > 12 || text.compare(idEnd, commentEnd.size(), commentEnd) != 0) {
        return false;
      }
      PlainLine& line = lines.emplace_back(PlainLine{start, mark - 1 - start});
      text.copy(line.idChars, idEnd - idStart, idStart);
      line.idLength = static_cast<std::uint8_t>(idEnd - idStart);
      end = idEnd + commentEnd.size();
    } else if (mark == text.size() || text[mark] == '\n') {
      // A line without an id, as another editor writes it, whose end the
      // reading would not trim.
      const text::Decoded last = text::decodeUtf8Before(text, mark);
      if (last.codePoint <= U' ' || codec_text::isWhiteSpace(last.codePoint)) return false;
      lines.push_back(PlainLine{start, mark - start});
    } else {
      return false;
    }
    // A line ends the file, with or without its "\n", or is followed by one blank line.
    if (end == text.size() || (end + 1 == text.size() && text[end] == '\n')) break;
    if (end + 2 >= text.size() || text[end] != '\n' || text[end + 1] != '\n') return false;
    start = end + 2;
  }
  // Everything but the lines' text was checked to be ASCII.
  if (anyAbove != 0 && !text::isValidUtf8(text)) return false;
  // A repeated id would be given a new one. Ids of up to twelve characters
  // compare as two numbers, their bytes padded with zeros, the first byte
  // highest: ids written in rising order need no sorting.
  thread_local std::vector<std::pair<std::uint64_t, std::uint64_t>> ids;
  ids.clear();
  bool drawing = false;
  for (const PlainLine& line : lines) {
    if (line.idLength == 0) {
      drawing = true;
      continue;
    }
    char padded[16] = {};
    std::memcpy(padded, line.idChars, line.idLength);
    std::pair<std::uint64_t, std::uint64_t> key;
    std::memcpy(&key.first, padded, 8);
    std::memcpy(&key.second, padded + 8, 8);
    if constexpr (std::endian::native == std::endian::little) {
      key = {__builtin_bswap64(key.first), __builtin_bswap64(key.second)};
    }
    ids.push_back(key);
  }
  if (std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) != ids.end()) {
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return false;
  }
  if (!drawing) return true;
  // The lines without ids draw theirs as decode draws them.
  codec::DrawnIds drawn(text);
  for (PlainLine& line : lines) {
    if (line.idLength != 0) continue;
    codec::ParagraphKey key(ParagraphKind::body);
    key.addRun(false, false, text.substr(line.start, line.length));
    const std::array<char, 6> id = drawn.draw(key.value());
    std::copy(id.begin(), id.end(), line.idChars);
    line.idLength = static_cast<std::uint8_t>(id.size());
  }
  return true;
}

}  // namespace tavro::format::markdown
