#include "codec_support.hpp"

#include "codec_text.hpp"
#include "tavro_format/ids.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/find_units.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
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
    written_.prefetchSixDigit(next.number);
  } else {
    // An id the codecs accept is ASCII.
    next.text.assign(id->begin(), id->end());
  }
}

void IdAssigner::takeFirstWaiting() {
  const Waiting& first = waiting_[waitingFirst_];
  if (!(first.number >= 0 ? written_.insertSixDigit(first.number) : written_.insert(first.text))) ++fresh_;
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

namespace {

constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ull;

std::uint64_t littleEndianWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The finaliser of splitmix64: every bit of value reaches every bit.
std::uint64_t scrambled(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
  return value ^ (value >> 31);
}

// A hash of bytes after seed, eight bytes a step in four lanes that do not
// wait on each other, so that a paragraph's words cost a fraction of a
// cycle a byte: the key is made for every paragraph of a file without ids.
std::uint64_t hashBytes(std::uint64_t seed, std::string_view bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  std::uint64_t hash = seed ^ (bytes.size() * kOdd);
  if (left >= 32) {
    std::uint64_t lanes[4] = {hash, hash + 1, hash + 2, hash + 3};
    for (; left >= 32; at += 32, left -= 32) {
      for (std::size_t lane = 0; lane < 4; ++lane) {
        lanes[lane] = (lanes[lane] ^ littleEndianWord(at + 8 * lane)) * kOdd;
      }
    }
    for (const std::uint64_t lane : lanes) hash = (hash ^ scrambled(lane)) * kOdd;
  }
  for (; left >= 8; at += 8, left -= 8) hash = (hash ^ littleEndianWord(at)) * kOdd;
  if (left > 0) {
    char last[8] = {};
    std::memcpy(last, at, left);
    hash = (hash ^ littleEndianWord(last)) * kOdd;
  }
  return scrambled(hash);
}

// Each six-digit id the file could carry: six hexadecimal digits after "p:"
// and before a character that no id holds, whatever stands around them. It
// finds every id the codecs read, as a comment or a note, and perhaps some
// text more, which only leaves those ids undrawn.
template <typename Each>
void forEachSixDigitIdIn(std::string_view file, Each&& each) {
  const auto isIdCharacter = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); };
  for (std::size_t colon = file.find(':'); colon != std::string_view::npos; colon = file.find(':', colon + 1)) {
    if (colon == 0 || file[colon - 1] != 'p' || colon + 7 > file.size()) continue;
    if (colon + 7 < file.size() && isIdCharacter(file[colon + 7])) continue;
    const long number = ParagraphIds::sixDigitNumberOf(file.substr(colon + 1, 6));
    if (number >= 0) each(number);
  }
}

}  // namespace

ParagraphKey::ParagraphKey(ParagraphKind kind) : key_(scrambled(static_cast<std::uint64_t>(kind) + 1)) {}

void ParagraphKey::addRun(bool italic, bool bold, std::string_view utf8) {
  key_ = hashBytes(key_ * kOdd + (0x10000u | (italic ? 1u : 0u) | (bold ? 2u : 0u)), utf8);
}

void ParagraphKey::addRun(const Run& run) {
  thread_local std::string utf8;
  text::utf16ToUtf8(run.text, utf8);
  addRun(run.italic, run.bold, utf8);
}

std::uint64_t paragraphKey(ParagraphKind kind, const std::vector<Run>& runs) {
  ParagraphKey key(kind);
  for (const Run& run : runs) key.addRun(run);
  return key.value();
}

std::uint32_t DrawnIds::repeatOf(std::uint64_t key) {
  if (2 * (keyCount_ + 1) > keys_.size()) {
    std::vector<std::uint64_t> keys(std::max<std::size_t>(64, 2 * keys_.size()));
    std::vector<std::uint32_t> counts(keys.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (counts_[i] == 0) continue;
      std::size_t at = keys_[i] & (keys.size() - 1);
      while (counts[at] != 0) at = (at + 1) & (keys.size() - 1);
      keys[at] = keys_[i];
      counts[at] = counts_[i];
    }
    keys_ = std::move(keys);
    counts_ = std::move(counts);
  }
  std::size_t at = key & (keys_.size() - 1);
  while (counts_[at] != 0 && keys_[at] != key) at = (at + 1) & (keys_.size() - 1);
  if (counts_[at] == 0) {
    keys_[at] = key;
    ++keyCount_;
  }
  return counts_[at]++;
}

std::string DrawnIds::draw(std::uint64_t key) {
  if (!fileIdsTaken_) {
    fileIdsTaken_ = true;
    forEachSixDigitIdIn(file_, [this](long number) { taken_.insertSixDigit(number); });
  }
  if (const std::uint32_t repeat = repeatOf(key)) key = scrambled(key + repeat * kOdd);
  return taken_.drawnFrom(key);
}

std::string IdAssigner::assign(std::optional<std::u16string_view> id, ParagraphKind kind,
                               const std::vector<Run>& runs) {
  if (id) {
    std::string given = platform::toUtf8(*id);
    if (written_.insert(given)) return given;
  }
  ++fresh_;
  return drawn_.draw(paragraphKey(kind, runs));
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
