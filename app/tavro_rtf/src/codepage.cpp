#include "tavro_rtf/codepage.hpp"

#include <tavro_text/utf.hpp>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>

namespace tavro::rtf {
namespace {

// Bytes 0x80 to 0x9F of windows-1252 (WHATWG index); the five bytes it leaves
// undefined map to the C1 controls of the same value.
constexpr char16_t kCp1252Upper[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80 to 0xFF of Mac OS Roman in its current form (euro at 0xDB).
constexpr char16_t kMacRomanUpper[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Bytes 0xA0 to 0xBF of ISO 8859-15; the rest is as in ISO 8859-1.
constexpr char16_t kIso8859_15Upper[32] = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AC, 0x00A5, 0x0160, 0x00A7, 0x0161, 0x00A9, 0x00AA,
    0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x017D, 0x00B5,
    0x00B6, 0x00B7, 0x017E, 0x00B9, 0x00BA, 0x00BB, 0x0152, 0x0153, 0x0178, 0x00BF,
};

// The RTF character sets that name a code page of their own.
constexpr std::pair<std::int64_t, std::int64_t> kCharsetPages[] = {
    {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {83, 10005}, {84, 10004},
    {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007}, {128, 932},  {129, 949},
    {130, 1361}, {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
    {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

// The C library's name for a code page number, where it has one.
std::optional<std::string> converterName(std::int64_t number) {
  switch (number) {
    case 10007: return "MAC-CYRILLIC";
    case 10029: return "MAC-CENTRALEUROPE";
    case 10079: return "MAC-IS";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    default: break;
  }
  if (number >= 28591 && number <= 28606) return "ISO-8859-" + std::to_string(number - 28590);
  if (number > 0 && number < 10000) return "CP" + std::to_string(number);
  return std::nullopt;
}

enum class Outcome { character, incomplete, invalid };

struct Converted {
  Outcome outcome = Outcome::invalid;
  char32_t character = text::kReplacementCharacter;
};

// Converts one character's bytes from the start state; anything but exactly
// one character out is invalid.
Converted convert(iconv_t converter, std::span<const char> bytes) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  unsigned char out[16];
  char* outAt = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  if (iconv(converter, &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
    return {errno == EINVAL ? Outcome::incomplete : Outcome::invalid, text::kReplacementCharacter};
  }
  iconv(converter, nullptr, nullptr, &outAt, &outLeft);  // a page may hold back a base letter
  if (sizeof out - outLeft != 4) return {};
  return {Outcome::character, static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24)};
}

}  // namespace

std::unique_ptr<CodePage> CodePage::throughConverter(const std::string& name) {
  const iconv_t converter = iconv_open("UTF-32LE", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return nullptr;
  std::unique_ptr<CodePage> page(new CodePage());
  bool asciiKept = true;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const Converted single = convert(converter, std::span(&byte, 1));
    if (b >= 0x20 && b < 0x7F) asciiKept = asciiKept && single.character == static_cast<char32_t>(b);
    page->table_[b] = single.outcome == Outcome::character && single.character <= 0xFFFF
                          ? static_cast<char16_t>(single.character)
                          : static_cast<char16_t>(text::kReplacementCharacter);
    if (single.outcome != Outcome::incomplete) continue;
    page->table_[b] = static_cast<char16_t>(text::kReplacementCharacter);
    std::vector<char32_t>& row = page->pairs_[b];
    row.resize(256);
    for (int trail = 0; trail < 256; ++trail) {
      const char pair[2] = {byte, static_cast<char>(trail)};
      const Converted both = convert(converter, pair);
      row[trail] = both.outcome == Outcome::character ? both.character : text::kReplacementCharacter;
    }
  }
  iconv_close(converter);
  // Pages that move ASCII (EBCDIC and the like) would break RTF's own syntax.
  if (!asciiKept) return nullptr;
  return page;
}

CodePage::CodePage(std::uint8_t upperFrom, std::span<const char16_t> upper) {
  for (std::size_t b = 0; b < table_.size(); ++b) table_[b] = static_cast<char16_t>(b);
  for (std::size_t i = 0; i < upper.size() && upperFrom + i < table_.size(); ++i) table_[upperFrom + i] = upper[i];
}

const CodePage& CodePage::cp1252() {
  static const CodePage page(0x80, kCp1252Upper);
  return page;
}

const CodePage& CodePage::macRoman() {
  static const CodePage page(0x80, kMacRomanUpper);
  return page;
}

const CodePage& CodePage::iso8859_15() {
  static const CodePage page(0xA0, kIso8859_15Upper);
  return page;
}

const CodePage* CodePage::forNumber(std::int64_t number) {
  if (number == 1252) return &cp1252();
  if (number == 10000) return &macRoman();
  const auto name = converterName(number);
  if (!name) return nullptr;
  // Built on first use and kept, failures included, for the life of the
  // process; there are only so many names to try.
  static std::mutex mutex;
  static std::map<std::int64_t, std::unique_ptr<CodePage>> built;
  const std::lock_guard lock(mutex);
  auto it = built.find(number);
  if (it == built.end()) it = built.emplace(number, throughConverter(*name)).first;
  return it->second.get();
}

const CodePage* CodePage::forCharset(std::int64_t charset, const CodePage* ansiPage) {
  if (charset == 0 && ansiPage && ansiPage->hasPairs()) return &cp1252();
  if (charset == 0 || charset == 1) return ansiPage;
  for (const auto& [set, number] : kCharsetPages) {
    if (set == charset) return forNumber(number);
  }
  return nullptr;
}

bool CodePage::hasPairs() const {
  return std::any_of(pairs_.begin(), pairs_.end(), [](const std::vector<char32_t>& row) { return !row.empty(); });
}

char32_t CodePage::lookupPair(std::uint8_t lead, std::uint8_t trail) const {
  const std::vector<char32_t>& row = pairs_[lead];
  return row.empty() ? text::kReplacementCharacter : row[trail];
}

}  // namespace tavro::rtf
