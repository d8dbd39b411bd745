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
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

// A hash of the UTF-8 form of a text, thirty-two bytes a step in four
// lanes that do not wait on each other, so that a paragraph's words cost a
// fraction of a cycle a byte: the key is made for every paragraph of a file
// without ids. The text is given as UTF-8 bytes or as UTF-16, which is
// hashed as its UTF-8 form, made a few dozen bytes at a time, so that a line
// read from a file's bytes and the same line decoded get the same key.
class Utf8Hash {
 public:
  explicit Utf8Hash(std::uint64_t seed) : lanes_{seed, seed + 1, seed + 2, seed + 3} {}

  void addBytes(std::string_view bytes) {
    std::size_t at = 0;
    if (buffered_ == 0) {
      at = bytes.size() / kBlock * kBlock;
      absorbBlocks(bytes.data(), at);
    }
    for (; at < bytes.size();) {
      const std::size_t part = std::min(bytes.size() - at, sizeof buffer_ - buffered_);
      std::memcpy(buffer_ + buffered_, bytes.data() + at, part);
      buffered_ += part;
      at += part;
      absorbBuffer();
    }
  }

  void addUtf16(std::u16string_view text) {
    const char16_t* at = text.data();
    const char16_t* const end = at + text.size();
    char* out = buffer_ + buffered_;
    // Room for sixteen bytes, or for a character of four, is kept.
    char* const full = buffer_ + sizeof buffer_ - 16;
    while (at < end) {
      if (out > full) {
        buffered_ = static_cast<std::size_t>(out - buffer_);
        absorbBuffer();
        out = buffer_ + buffered_;
      }
#if defined(__SSE2__)
      // Units of ASCII are their low bytes, sixteen at a time up to the
      // first that is not ASCII.
      if (end - at >= 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 8));
        const __m128i above = _mm_set1_epi16(static_cast<short>(0xff80));
        const auto asciiBytes = [&](__m128i units) {
          return static_cast<std::uint32_t>(
              _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(units, above), _mm_setzero_si128())));
        };
        const std::uint32_t ascii = asciiBytes(low) | asciiBytes(high) << 16;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
        const int units = ascii == 0xffffffffu ? 16 : std::countr_one(ascii) / 2;
        out += units;
        at += units;
        if (units == 16) continue;
      }
#endif
      if (*at < 0x80) {
        *out++ = static_cast<char>(*at++);
      } else {
        const std::size_t offset = static_cast<std::size_t>(at - text.data());
        const text::Decoded decoded = text::decodeUtf16(text, offset);
        text::writeUtf8(out, decoded.codePoint);
        at += decoded.length;
      }
    }
    buffered_ = static_cast<std::size_t>(out - buffer_);
    absorbBuffer();
  }

  std::uint64_t value() const {
    std::uint64_t hash = scrambled(total_ + buffered_);
    for (const std::uint64_t lane : lanes_) hash = (hash ^ scrambled(lane)) * kOdd;
    std::size_t at = 0;
    for (; at + 8 <= buffered_; at += 8) hash = (hash ^ littleEndianWord(buffer_ + at)) * kOdd;
    if (at < buffered_) {
      char last[8] = {};
      std::memcpy(last, buffer_ + at, buffered_ - at);
      hash = (hash ^ littleEndianWord(last)) * kOdd;
    }
    return scrambled(hash);
  }

 private:
  static constexpr std::size_t kBlock = 32;

  void absorbBlocks(const char* bytes, std::size_t size) {
    std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
    for (std::size_t at = 0; at < size; at += kBlock) {
      a = (a ^ littleEndianWord(bytes + at)) * kOdd;
      b = (b ^ littleEndianWord(bytes + at + 8)) * kOdd;
      c = (c ^ littleEndianWord(bytes + at + 16)) * kOdd;
      d = (d ^ littleEndianWord(bytes + at + 24)) * kOdd;
    }
    lanes_[0] = a, lanes_[1] = b, lanes_[2] = c, lanes_[3] = d;
    total_ += size;
  }

  // The buffer's whole blocks, the rest moved to its start.
  void absorbBuffer() {
    const std::size_t whole = buffered_ / kBlock * kBlock;
    absorbBlocks(buffer_, whole);
    std::memmove(buffer_, buffer_ + whole, buffered_ - whole);
    buffered_ -= whole;
  }

  std::uint64_t lanes_[4];
  std::uint64_t total_ = 0;  // the bytes absorbed in blocks
  char buffer_[16 * kBlock];
  std::size_t buffered_ = 0;
};

std::uint64_t runSeed(std::uint64_t key, bool italic, bool bold) {
  return key * kOdd + (0x10000u | (italic ? 1u : 0u) | (bold ? 2u : 0u));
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
  Utf8Hash hash(runSeed(key_, italic, bold));
  hash.addBytes(utf8);
  key_ = hash.value();
}

void ParagraphKey::addRun(const Run& run) {
  Utf8Hash hash(runSeed(key_, run.italic, run.bold));
  hash.addUtf16(run.text);
  key_ = hash.value();
}

std::uint64_t paragraphKey(ParagraphKind kind, const std::vector<Run>& runs) {
  ParagraphKey key(kind);
  for (const Run& run : runs) key.addRun(run);
  return key.value();
}

std::size_t FlatCounts::placeOf(std::uint64_t key) const {
  return static_cast<std::size_t>((key * kOdd) >> 32) & (slots_.size() - 1);
}

std::uint32_t FlatCounts::bump(std::uint64_t key) {
  if (2 * (size_ + 1) > slots_.size()) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(64, 2 * slots_.size())));
    for (const Slot& slot : old) {
      if (slot.count == 0) continue;
      std::size_t at = placeOf(slot.key);
      while (slots_[at].count != 0) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }
  std::size_t at = placeOf(key);
  while (slots_[at].count != 0 && slots_[at].key != key) at = (at + 1) & (slots_.size() - 1);
  if (slots_[at].count == 0) {
    slots_[at].key = key;
    ++size_;
  }
  return slots_[at].count++;
}

std::array<char, 6> DrawnIds::draw(std::uint64_t key) {
  if (!fileIdsTaken_) {
    fileIdsTaken_ = true;
    forEachSixDigitIdIn(file_, [this](long number) { taken_.bump(static_cast<std::uint64_t>(number)); });
  }
  if (const std::uint32_t repeat = repeats_.bump(key)) key = scrambled(key + repeat * kOdd);
  // Each try scrambles the key further, so that similar keys spread over
  // all the ids.
  for (;;) {
    key += kOdd;
    const std::uint64_t number = scrambled(key) >> 40;
    if (taken_.bump(number) == 0) {
      static constexpr char digits[] = "0123456789abcdef";
      std::array<char, 6> id;
      for (std::size_t i = 0; i < 6; ++i) id[i] = digits[(number >> (4 * (5 - i))) & 0xf];
      return id;
    }
  }
}

std::string IdAssigner::assign(std::optional<std::u16string_view> id, ParagraphKind kind,
                               const std::vector<Run>& runs) {
  if (id) {
    std::string given = platform::toUtf8(*id);
    if (written_.insert(given)) return given;
  }
  ++fresh_;
  const std::array<char, 6> drawn = drawn_.draw(paragraphKey(kind, runs));
  return std::string(drawn.begin(), drawn.end());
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
