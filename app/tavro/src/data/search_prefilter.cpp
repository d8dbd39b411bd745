#include "tavro/data/search_prefilter.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/avx2_clones.hpp>
#include <tavro_text/utf.hpp>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

// The file's bytes differ from the paragraphs' text only by what the
// Markdown and Fountain readers take away or turn back:
// - "*" and "_" of emphasis, anywhere in a word;
// - "\" before an escaped character;
// - the "\r" of "\r\n" line ends;
// - a line end inside a paragraph, which reads as a space;
// - "<br>", which reads as a line separator (U+2028);
// - marks at the start and notes at the end of a line, outside the text.
// So the query's characters must appear in order, each one as itself (or
// as the file form of a space or a line separator), with nothing but those
// marks between them. The pattern below says exactly that; it may accept a
// file without a match, never the reverse.
namespace tavro::data {
namespace {

struct CodeFreer {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFreer {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

constexpr char32_t lineSeparator = 0x2028;

// The character at i, moving i past it; a lone surrogate stays itself.
char32_t codePointAt(std::u16string_view units, std::size_t& i) {
  const text::Decoded decoded = text::decodeUtf16(units, i);
  const char32_t c = decoded.wellFormed ? decoded.codePoint : units[i];
  i += decoded.length;
  return c;
}

std::string atom(char32_t c) {
  if (c == U' ') return "[ \\n]";
  char escaped[24];
  std::snprintf(escaped, sizeof escaped, "\\x{%x}", static_cast<unsigned>(c));
  if (c == lineSeparator) return std::string("(?:") + escaped + "|<br>)";
  return escaped;
}

bool isMark(char32_t c) { return c == U'*' || c == U'_' || c == U'\\' || c == U'\r'; }

// Query characters with file marks allowed between them. Before a
// character that is no mark itself the marks are taken possessively, so a
// long row of marks never makes the match backtrack.
std::string filePattern(std::u16string_view query) {
  std::string pattern;
  for (std::size_t i = 0; i < query.size();) {
    const char32_t c = codePointAt(query, i);
    if (!pattern.empty()) pattern += isMark(c) ? "[*_\\\\\\r]*" : "[*_\\\\\\r]*+";
    pattern += atom(c);
  }
  return pattern;
}

}  // namespace

struct SearchPrefilter::Compiled {
  std::unique_ptr<pcre2_code, CodeFreer> code;
};

SearchPrefilter::SearchPrefilter(std::string_view query, bool caseSensitive) {
  // The same conversion as the search's own pattern, so both look for the
  // same characters; case folding is PCRE2's in both.
  const std::string pattern = filePattern(platform::toUtf16(query));
  if (pattern.empty()) return;
  // Bytes that are not UTF-8 are matched as they come, never checked first:
  // mayMatch checks them only when nothing matched.
  std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (!caseSensitive) flags |= PCRE2_CASELESS;
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &errorCode,
                                   &errorOffset, nullptr);
  if (!code) return;  // no filter: every file is decoded and searched
  (void)pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  auto compiled = std::make_shared<Compiled>();
  compiled->code.reset(code);
  compiled_ = std::move(compiled);
}

bool SearchPrefilter::mayMatch(std::string_view fileBytes) const {
  if (!compiled_) return true;
  const std::unique_ptr<pcre2_match_data, MatchDataFreer> data(pcre2_match_data_create(1, nullptr));
  if (!data) return true;
  const int result = pcre2_match(compiled_->code.get(), reinterpret_cast<PCRE2_SPTR>(fileBytes.data()),
                                 fileBytes.size(), 0, 0, data.get(), nullptr);
  // A file that matches is decoded, which checks its bytes anyway; one that
  // does not is dropped only when it is UTF-8, so that decoding still
  // reports the others. Any error leaves the answer to decoding too.
  return result != PCRE2_ERROR_NOMATCH || !text::isValidUtf8(fileBytes);
}

namespace {

bool isAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isAsciiLetterOrDigit(unsigned char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }
unsigned char otherCase(unsigned char c) { return isAsciiLetter(c) ? c ^ 0x20 : c; }

}  // namespace

LiteralCounter::LiteralCounter(std::string_view query, bool caseSensitive, bool wholeWords, platform::Regex pattern)
    : pattern_(std::move(pattern)), caseless_(!caseSensitive), wholeWords_(wholeWords) {
  // Printable ASCII reads the same in the pattern, escaped, as typed.
  if (query.empty() || !std::all_of(query.begin(), query.end(), [](char c) { return c >= ' ' && c <= '~'; })) return;
  literal_ = query;
  // Eight bytes at a time: a letter's byte with 0x20 set is its lower case,
  // the only other ASCII byte that folds to it being its upper case.
  for (std::size_t k = 0; k < literal_.size(); k += 8) {
    std::uint64_t lowered = 0, folded = 0;
    for (std::size_t j = 0; j < 8 && k + j < literal_.size(); ++j) {
      const auto c = static_cast<unsigned char>(literal_[k + j]);
      const bool fold = caseless_ && isAsciiLetter(c);
      lowered |= std::uint64_t{static_cast<unsigned char>(fold ? c | 0x20 : c)} << (8 * j);
      folded |= std::uint64_t{fold ? 0x20u : 0u} << (8 * j);
    }
    lowered_.push_back(lowered);
    folded_.push_back(folded);
  }
  // Two matches overlap only where the literal's end reads as its start.
  constexpr std::size_t longestCountedAtOnce = 16;
  const auto same = [&](unsigned char a, unsigned char b) {
    return a == b || (caseless_ && isAsciiLetter(a) && (a | 0x20) == (b | 0x20));
  };
  bool mayOverlap = false;
  for (std::size_t shift = 1; shift < literal_.size() && !mayOverlap; ++shift) {
    mayOverlap = true;
    for (std::size_t j = 0; j + shift < literal_.size() && mayOverlap; ++j) {
      mayOverlap = same(static_cast<unsigned char>(literal_[j]), static_cast<unsigned char>(literal_[j + shift]));
    }
  }
  if (mayOverlap || literal_.size() > longestCountedAtOnce) return;
  for (const char c : literal_) {
    const auto byte = static_cast<unsigned char>(c);
    const unsigned char fold = caseless_ && isAsciiLetter(byte) ? 0x20 : 0;
    repeated_.insert(repeated_.end(), 32, fold);
    repeated_.insert(repeated_.end(), 32, static_cast<unsigned char>(byte | fold));
  }
}

// Whether the literal matches at start, told by ASCII bytes alone; ask when
// a byte that is not ASCII is in the match's place or borders it as a
// whole word's neighbour. The literal fits before the end.
inline LiteralCounter::Verdict LiteralCounter::at(std::string_view text, std::size_t start) const {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (wholeWords_ && start > 0) {
    if (byteAt(start - 1) >= 0x80) return Verdict::ask;
    if (isAsciiLetterOrDigit(byteAt(start - 1))) return Verdict::none;
  }
  for (std::size_t chunk = 0, k = 0; k < literal_.size(); ++chunk, k += 8) {
    // Eight bytes at once where the text has them, those past the literal
    // masked off; byte by byte at the text's end.
    const std::size_t count = std::min<std::size_t>(8, literal_.size() - k);
    std::uint64_t bytes = 0;
    if (start + k + 8 <= text.size()) {
      std::memcpy(&bytes, text.data() + start + k, 8);
      if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
      if (count < 8) bytes &= (std::uint64_t{1} << (8 * count)) - 1;
    } else {
      for (std::size_t j = 0; j < count; ++j) bytes |= std::uint64_t{byteAt(start + k + j)} << (8 * j);
    }
    if ((bytes & 0x8080808080808080u) != 0) return Verdict::ask;
    if ((bytes | folded_[chunk]) != lowered_[chunk]) return Verdict::none;
  }
  const std::size_t end = start + literal_.size();
  if (wholeWords_ && end < text.size()) {
    if (byteAt(end) >= 0x80) return Verdict::ask;
    if (isAsciiLetterOrDigit(byteAt(end))) return Verdict::none;
  }
  return Verdict::match;
}

#if defined(__x86_64__)
namespace {

// Thirty-two bytes as one vector; GCC and Clang make each operation on it
// one AVX2 instruction, or two SSE2 ones where AVX2 is missing.
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));

// What findPlaces looks for, each byte repeated: see LiteralCounter::count.
struct PlaceBytes {
  Bytes32 firstFold, firstWanted, secondFold, secondWanted, anySecond, leads;
};

// One bit a byte, the lowest for the first, set where the byte of word is
// 0xff or 0: its top bits gathered by one multiplication.
std::uint32_t bitsOfBytes(std::uint64_t word) {
  return static_cast<std::uint32_t>(((word & 0x8080808080808080u) >> 7) * 0x0102040810204080u >> 56);
}

// The first block of thirty-two places at or after at, each looked at with
// the byte after it, that holds a place wanted, with one bit in places for
// each, the lowest for the first; or where the last whole block would
// start, with places left as it is, when there is none.
TAVRO_AVX2_CLONES std::size_t findPlaces(const char* text, std::size_t size, std::size_t at, const PlaceBytes& wanted,
                                         std::uint32_t& places) {
  for (; at + 33 <= size; at += 32) {
    Bytes32 here, next;
    std::memcpy(&here, text + at, sizeof here);
    std::memcpy(&next, text + at + 1, sizeof next);
    const auto firstEqual = reinterpret_cast<Bytes32>((here | wanted.firstFold) == wanted.firstWanted);
    const auto secondEqual = reinterpret_cast<Bytes32>((next | wanted.secondFold) == wanted.secondWanted) |
                             reinterpret_cast<Bytes32>(next >= 0x80) | wanted.anySecond;
    const auto leadBytes = reinterpret_cast<Bytes32>((here & 0xc0) == 0xc0) & wanted.leads;
    const Bytes32 found = (firstEqual & secondEqual) | leadBytes;
    std::uint64_t words[4];
    std::memcpy(words, &found, sizeof words);
    if ((words[0] | words[1] | words[2] | words[3]) != 0) {
      places = bitsOfBytes(words[0]) | bitsOfBytes(words[1]) << 8 | bitsOfBytes(words[2]) << 16 |
               bitsOfBytes(words[3]) << 24;
      return at;
    }
  }
  return at;
}

}  // namespace
#endif

#if defined(__x86_64__)
namespace {

// What countBlocks counts: a literal's matches in the piece of text
// [start, start + length) of size bytes, the last of which may start at
// last; repeated as LiteralCounter keeps it.
struct BlockCount {
  const char* bytes;
  std::size_t size;
  std::size_t start;
  std::size_t last;
  const std::uint8_t* repeated;
  std::size_t length;
  bool wholeWords;
};

// Counts into count the matches at the places of the piece from i on,
// thirty-two at a time, all of the literal's bytes compared at once at
// each place and none before from, while the bytes read are within those
// given; where it stopped: past last, at the bytes' end, or at a block
// with a byte at or beside its places that is not ASCII, which only the
// pattern can judge. With whole words the byte before each place and the
// one after its match are read, though neither lies in the piece at its
// edges.
TAVRO_AVX2_CLONES std::size_t countBlocks(const BlockCount& piece, std::size_t i, std::size_t from,
                                          std::size_t& count) {
  const Bytes32 lane = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                        16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
  const std::size_t length = piece.length;
  // Each lane adds one a match; flushed before it could wrap.
  Bytes32 matches{};
  std::size_t blocks = 0;
  const auto flush = [&] {
    std::uint64_t words[4];
    std::memcpy(words, &matches, sizeof words);
    for (const std::uint64_t word : words) {
      count += ((word & 0x00ff00ff00ff00ffu) + ((word >> 8) & 0x00ff00ff00ff00ffu)) * 0x0001000100010001u >> 48;
    }
    matches = Bytes32{};
    blocks = 0;
  };
  for (; i <= piece.last && piece.start + i + length + 32 <= piece.size; i += 32) {
    if (from >= i + 32) continue;
    const char* place = piece.bytes + piece.start + i;
    Bytes32 found = ~Bytes32{}, firstBytes, lastBytes;
    for (std::size_t j = 0; j < length; ++j) {
      Bytes32 here, fold, wanted;
      std::memcpy(&here, place + j, sizeof here);
      std::memcpy(&fold, piece.repeated + 64 * j, sizeof fold);
      std::memcpy(&wanted, piece.repeated + 64 * j + 32, sizeof wanted);
      found &= reinterpret_cast<Bytes32>((here | fold) == wanted);
    }
    // The first and the last byte of the literal cover every byte of the
    // matches, as the literal is no longer than a block.
    std::memcpy(&firstBytes, place, sizeof firstBytes);
    std::memcpy(&lastBytes, place + length - 1, sizeof lastBytes);
    Bytes32 seen = firstBytes | lastBytes;
    // Lanes of places outside the piece or before from count nothing.
    const bool edge = i == 0 || from > i || piece.last - i < 32;
    if (edge) {
      const auto lo = static_cast<std::uint8_t>(from > i ? from - i : 0);
      const auto hi = static_cast<std::uint8_t>(std::min<std::size_t>(32, piece.last - i + 1));
      found &= reinterpret_cast<Bytes32>(lane >= lo) & reinterpret_cast<Bytes32>(lane < hi);
    }
    if (piece.wholeWords) {
      // A letter's byte with 0x20 set, less 'a', is below 26; a digit's, less '0', below 10.
      Bytes32 before, after;
      std::memcpy(&before, place - 1, sizeof before);
      std::memcpy(&after, place + length, sizeof after);
      seen |= before | after;
      const Bytes32 beforeLetter = (before | 0x20) - 'a', beforeDigit = before - '0';
      const Bytes32 afterLetter = (after | 0x20) - 'a', afterDigit = after - '0';
      Bytes32 freeBefore = ~reinterpret_cast<Bytes32>((beforeLetter < 26) | (beforeDigit < 10));
      Bytes32 freeAfter = ~reinterpret_cast<Bytes32>((afterLetter < 26) | (afterDigit < 10));
      if (edge) {
        if (i == 0) freeBefore |= reinterpret_cast<Bytes32>(lane == 0);
        const std::size_t endLane = piece.last - i;
        if (endLane < 32) freeAfter |= reinterpret_cast<Bytes32>(lane == static_cast<std::uint8_t>(endLane));
      }
      found &= freeBefore & freeAfter;
    }
    std::uint64_t high[4];
    std::memcpy(high, &seen, sizeof high);
    if (((high[0] | high[1] | high[2] | high[3]) & 0x8080808080808080u) != 0) break;
    matches -= found;
    if (++blocks == 255) flush();
  }
  flush();
  return i;
}

}  // namespace
#endif

bool LiteralCounter::decide(std::string_view text, std::size_t start, std::size_t& from, std::size_t& count) const {
  switch (at(text, start)) {
    case Verdict::match:
      ++count;
      from = start + literal_.size();
      return true;
    case Verdict::none: return true;
    case Verdict::ask: break;
  }
  // No match starts before start, so the pattern's first from there is the next one.
  const std::optional<platform::TextSpan> found = pattern_.firstMatchUtf8(text, start);
  if (!found) return false;
  ++count;
  from = found->end;
  return true;
}

// The places where a match may start are the query's first character
// (either case when case is folded) followed by its second or by a byte
// that is not ASCII; and, when case is folded and the first is a letter,
// any character that is not ASCII, which may fold to it. A match starts
// nowhere else: an ASCII byte is its own character, which folds to no other
// ASCII one but its other case, and bytes 0x80 to 0xbf are inside
// characters. After a match the search goes on at its end.
bool LiteralCounter::countPlaces(std::string_view text, std::size_t begin, std::size_t end, std::size_t& from,
                                 std::size_t& count) const {
  const auto first = static_cast<unsigned char>(literal_[0]);
  const bool single = literal_.size() == 1;
  const auto second = static_cast<unsigned char>(single ? 0 : literal_[1]);
  const unsigned char firstOther = caseless_ ? otherCase(first) : first;
  const unsigned char secondOther = caseless_ ? otherCase(second) : second;
  const bool anyNonAscii = caseless_ && isAsciiLetter(first);
  for (std::size_t i = std::max(begin, from); i < end; i = std::max(i + 1, from)) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0xc0 && anyNonAscii) {
      if (!decide(text, i, from, count)) return false;
      continue;
    }
    if (c != first && c != firstOther) continue;
    if (!single) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next != second && next != secondOther && next < 0x80) continue;
    }
    if (!decide(text, i, from, count)) return false;
  }
  return true;
}

// Places in blocks of thirty-two, each block whose bytes are all ASCII
// counted at once: there a match is told by its bytes, and no two overlap,
// so each is counted whatever was matched before it. Other blocks, and the
// places whose bytes reach past those given, are decided one at a time.
std::size_t LiteralCounter::countIn(std::string_view bytes, std::size_t start, std::size_t length) const {
  const std::string_view text = bytes.substr(start, length);
  const std::size_t size = literal_.size();
  if (length < size) return 0;
  const std::size_t last = length - size;  // the last place a match can start
  std::size_t count = 0, from = 0, i = 0;
#if defined(__x86_64__)
  // With whole words a block reads the byte before it, which the first
  // block of the bytes has not.
  if (wholeWords_ && start == 0) {
    if (!countPlaces(text, 0, std::min<std::size_t>(32, last + 1), from, count)) return count;
    i = 32;
  }
  {
    const BlockCount piece{bytes.data(), bytes.size(), start, last, repeated_.data(), size, wholeWords_};
    for (;;) {
      i = countBlocks(piece, i, from, count);
      if (i > last || start + i + size + 32 > bytes.size()) break;
      if (!countPlaces(text, i, std::min(i + 32, last + 1), from, count)) return count;
      i += 32;
    }
  }
#endif
  if (i <= last) countPlaces(text, i, last + 1, from, count);
  return count;
}

void LiteralCounter::countEach(std::string_view bytes, std::span<const format::markdown::PlainLine> lines,
                               std::vector<std::size_t>& counts) const {
  counts.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const format::markdown::PlainLine& line = lines[i];
    counts[i] = !literal_.empty() && !repeated_.empty() ? countIn(bytes, line.start, line.length)
                                                        : count(bytes.substr(line.start, line.length));
  }
}

// Literals whose matches may overlap are counted from place to place, the
// places found thirty-two at a time.
std::size_t LiteralCounter::count(std::string_view text) const {
  if (literal_.empty()) return pattern_.countMatchesUtf8(text);
  if (!repeated_.empty()) return countIn(text, 0, text.size());
  const std::size_t length = literal_.size();
  if (text.size() < length) return 0;             // every character of a match is a byte at least
  const std::size_t last = text.size() - length;  // the last place a match can start
  std::size_t count = 0;
  std::size_t from = 0;  // where the next match may start
  std::size_t i = 0;
#if defined(__x86_64__)
  const auto first = static_cast<unsigned char>(literal_[0]);
  const bool single = length == 1;
  const auto second = static_cast<unsigned char>(single ? 0 : literal_[1]);
  const bool anyNonAscii = caseless_ && isAsciiLetter(first);
  // A letter's byte with 0x20 set is its lower case, when case is folded.
  // Without branches inside a step, whose outcome the text would make
  // random: a single character needs no second, and lead bytes count only
  // when they may fold.
  const auto foldBit = [&](unsigned char c) { return caseless_ && isAsciiLetter(c) ? 0x20 : 0; };
  PlaceBytes wanted;
  wanted.firstFold = Bytes32{} + static_cast<unsigned char>(foldBit(first));
  wanted.firstWanted = Bytes32{} + static_cast<unsigned char>(first | foldBit(first));
  wanted.secondFold = Bytes32{} + static_cast<unsigned char>(foldBit(second));
  wanted.secondWanted = Bytes32{} + static_cast<unsigned char>(second | foldBit(second));
  std::memset(&wanted.anySecond, single ? 0xff : 0, sizeof wanted.anySecond);
  std::memset(&wanted.leads, anyNonAscii ? 0xff : 0, sizeof wanted.leads);
  for (;;) {
    std::uint32_t places = 0;
    const std::size_t block = findPlaces(text.data(), text.size(), i, wanted, places);
    i = block;
    if (block + 33 > text.size()) break;
    for (; places != 0; places &= places - 1) {
      const std::size_t start = block + static_cast<std::size_t>(std::countr_zero(places));
      if (start < from) continue;  // inside the last match
      if (start > last || !decide(text, start, from, count)) return count;
    }
    i = block + 32;
  }
#endif
  if (i <= last) countPlaces(text, i, last + 1, from, count);
  return count;
}

}  // namespace tavro::data
