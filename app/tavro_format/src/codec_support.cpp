#include "codec_support.hpp"

#include "codec_text.hpp"
#include "tavro_format/ids.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/find_units.hpp>
#include <tavro_text/utf.hpp>

#include <utility>

namespace tavro::format::codec {
namespace {

// The text with every "\r\n" made "\n".
std::u16string normaliseLineEnds(std::u16string text) {
  constexpr std::u16string_view crlf = u"\r\n";
  std::size_t pair = text.find(crlf);
  if (pair == std::u16string::npos) return text;
  // Each stretch after a "\r\n" moves up over the "\r"s dropped so far.
  std::size_t to = pair;
  while (pair != std::u16string::npos) {
    std::size_t from = pair + 1;
    pair = text.find(crlf, from);
    std::size_t length = (pair == std::u16string::npos ? text.size() : pair) - from;
    std::char_traits<char16_t>::move(text.data() + to, text.data() + from, length);
    to += length;
  }
  text.resize(to);
  return text;
}

}  // namespace

std::u16string fileText(std::string_view utf8) {
  std::u16string text = codec_text::toUtf16(utf8);
  // Most files have no "\r" at all, which a byte search tells quickly.
  if (utf8.find('\r') == std::string_view::npos) return text;
  return normaliseLineEnds(std::move(text));
}

bool isPatternSpace(char16_t c) { return text::isEcmaScriptWhiteSpace(c); }

std::string joinBlocks(const std::vector<std::string_view>& blocks) {
  if (blocks.empty()) return "";
  std::size_t size = 0;
  for (std::string_view block : blocks) size += block.size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i > 0) out += "\n\n";
    out += blocks[i];
  }
  out += '\n';
  return out;
}

std::vector<std::u16string_view> splitBlocks(std::u16string_view text) {
  std::vector<std::u16string_view> blocks;
  std::size_t blockStart = 0;
  for (std::size_t i = text::findAsciiUnit(text, 0, "\n"); i < text.size();
       i = text::findAsciiUnit(text, i + 1, "\n")) {
    // The separator runs to the last "\n" of the white space after i.
    std::size_t end = i + 1, lastNewline = 0;
    while (end < text.size() && isPatternSpace(text[end])) {
      if (text[end] == u'\n') lastNewline = end;
      ++end;
    }
    if (lastNewline == 0) continue;
    blocks.push_back(text.substr(blockStart, i - blockStart));
    blockStart = lastNewline + 1;
    i = lastNewline;
  }
  blocks.push_back(text.substr(blockStart));
  return blocks;
}

void forEachBlock(std::string_view utf8, const std::function<void(std::u16string_view)>& each, std::size_t pieceBytes) {
  // A cut just before "x" of "\n\nx" is where splitBlocks ends a block and
  // starts the next at "x" whatever came before, so that each piece splits
  // as the whole text would.
  const auto cutAfter = [&](std::size_t from) {
    for (std::size_t at = utf8.find("\n\n", from); at != std::string_view::npos; at = utf8.find("\n\n", at + 1)) {
      if (at + 2 < utf8.size() && utf8[at + 2] > ' ' && utf8[at + 2] < 0x7f) return at + 2;
    }
    return utf8.size();
  };
  std::size_t start = 0;
  do {
    const std::size_t end = start + pieceBytes >= utf8.size() ? utf8.size() : cutAfter(start + pieceBytes);
    const std::u16string piece = fileText(utf8.substr(start, end - start));
    for (std::u16string_view block : splitBlocks(piece)) each(block);
    start = end;
  } while (start < utf8.size());
}

bool isAcceptedId(std::u16string_view id) {
  if (id.size() < 4 || id.size() > 12) return false;
  for (char16_t c : id) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))) return false;
  }
  return true;
}

void IdAssigner::note(std::optional<std::u16string_view> id) {
  if (!id) {
    ++fresh_;
    return;
  }
  if (waitingCount_ == kWaiting) {
    takeFirstWaiting();
    waitingFirst_ = (waitingFirst_ + 1) % kWaiting;
    --waitingCount_;
  }
  Waiting& next = waiting_[(waitingFirst_ + waitingCount_++) % kWaiting];
  next.number = ParagraphIds::sixDigitNumberOf(*id);
  if (next.number >= 0) {
    taken_.prefetchSixDigit(next.number);
  } else {
    // An id the codecs accept is ASCII.
    next.text.assign(id->begin(), id->end());
  }
}

void IdAssigner::takeFirstWaiting() {
  const Waiting& first = waiting_[waitingFirst_];
  if (!(first.number >= 0 ? taken_.insertSixDigit(first.number) : taken_.insert(first.text))) ++fresh_;
}

void IdAssigner::settle() {
  for (; waitingCount_ > 0; --waitingCount_, waitingFirst_ = (waitingFirst_ + 1) % kWaiting) takeFirstWaiting();
}

std::size_t findLast(std::u16string_view text, std::u16string_view part) {
  if (part.empty() || part.size() > text.size()) return part.empty() ? text.size() : std::u16string_view::npos;
  for (std::size_t at = text.size() - part.size() + 1; at-- > 0;) {
    if (text[at] == part[0] && text.substr(at, part.size()) == part) return at;
  }
  return std::u16string_view::npos;
}

std::string IdAssigner::assign(std::optional<std::u16string_view> id, ParagraphKind kind,
                               const std::vector<Run>& runs) {
  if (id) {
    std::string given = platform::toUtf8(*id);
    if (taken_.insert(given)) return given;
  }
  ++fresh_;
  // FNV-1a over the kind, each run's emphasis and its UTF-16 units.
  std::uint64_t key = 1469598103934665603ull;
  const auto mix = [&key](std::uint64_t value) {
    key ^= value;
    key *= 1099511628211ull;
  };
  mix(static_cast<std::uint64_t>(kind));
  for (const Run& run : runs) {
    mix(0x10000u | (run.italic ? 1u : 0u) | (run.bold ? 2u : 0u));
    for (char16_t unit : run.text) mix(unit);
  }
  // A paragraph repeated word for word (a scene break, a "Yes.") starts its
  // draw from a key of its own, or each repeat would first walk the ids of
  // every one before it.
  if (const std::uint32_t repeat = repeats_[key]++) mix(0x20000u + repeat);
  return taken_.drawnFrom(key);
}

namespace {

std::u16string_view markerFor(const Run& run) {
  if (run.bold && run.italic) return u"***";
  if (run.bold) return u"**";
  if (run.italic) return u"*";
  return u"";
}

}  // namespace

std::u16string markRuns(const std::vector<Run>& runs, std::u16string (*escape)(std::u16string_view)) {
  std::u16string out;
  for (const Run& run : runs) {
    std::u16string text = escape(run.text);
    std::u16string_view marker = markerFor(run);
    std::size_t start = 0, end = text.size();
    while (start < end && isPatternSpace(text[start])) ++start;
    while (end > start && isPatternSpace(text[end - 1])) --end;
    if (marker.empty() || start == end) {
      out += text;
      continue;
    }
    out += text.substr(0, start);
    out += marker;
    out += text.substr(start, end - start);
    out += marker;
    out += text.substr(end);
  }
  return out;
}

std::vector<Run> readMarks(std::u16string_view text, const MarkSyntax& syntax) {
  std::vector<Run> runs;
  readMarks(text, syntax, runs);
  return runs;
}

void readMarks(std::u16string_view text, const MarkSyntax& syntax, std::vector<Run>& runs) {
  const std::string_view marks = syntax.marks;
  // Text without a mark, most paragraphs of prose, is one plain run, made
  // in the first run's buffer.
  if (!text.empty() && text::findAsciiUnit(text, 0, marks) == text.size()) {
    runs.resize(1);
    runs.front().text.assign(text);
    runs.front().italic = runs.front().bold = false;
    return;
  }
  runs.clear();
  bool italic = false, bold = false;
  std::u16string buffer;
  const auto flush = [&] {
    if (!buffer.empty()) runs.push_back(Run{std::exchange(buffer, {}), italic, bold});
  };
  const auto isMark = [&](char16_t c) {
    return c < 0x80 && marks.find(static_cast<char>(c)) != std::string_view::npos;
  };
  for (std::size_t i = 0; i < text.size();) {
    // Text up to the next mark goes over whole.
    const std::size_t plainEnd = text::findAsciiUnit(text, i, marks);
    buffer.append(text.substr(i, plainEnd - i));
    i = plainEnd;
    if (i == text.size()) break;
    char16_t c = text[i];
    if (c == u'\\' && i + 1 < text.size() && (syntax.escapesAnything || isMark(text[i + 1]))) {
      buffer += text[i + 1];
      i += 2;
    } else if (c == u'<' && text.substr(i, 4) == u"<br>") {
      buffer += u'\u2028';
      i += 4;
    } else if (c == u'*' || c == u'_') {
      std::size_t row = 1;
      while (row < 3 && i + row < text.size() && text[i + row] == c) ++row;
      bool letterBefore = i > 0 && platform::isWordCharacter(text::decodeUtf16Before(text, i).codePoint);
      bool letterAfter = i + row < text.size() && platform::isWordCharacter(text::decodeUtf16(text, i + row).codePoint);
      const bool spaceBefore = i == 0 || isPatternSpace(text[i - 1]);
      const bool spaceAfter = i + row == text.size() || isPatternSpace(text[i + row]);
      if ((c == u'_' && letterBefore && letterAfter) || (syntax.loneMarksAreText && spaceBefore && spaceAfter)) {
        buffer.append(row, c);
      } else {
        flush();
        if (row == 3) italic = !italic, bold = !bold;
        if (row == 2) bold = !bold;
        if (row == 1) italic = !italic;
      }
      i += row;
    } else {
      buffer += c;
      ++i;
    }
  }
  flush();
  runs = normaliseRuns(std::move(runs));
}

}  // namespace tavro::format::codec
