/*
 * Holds the library's normal forms, character classes, number values and case mappings against
 * answers that python3 scripts write to text files. The first test walks the code points in order
 * and reads dump line N as the answer for code point N. The second writes random sequences to a
 * temporary file, has the script normalise them and compares the rows in the same order.
 * Differences are counted and only a few are printed, so one wrong table gives a short report and
 * not a million failures.
 */
#include "python_oracle.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"

#include <unistd.h>
#include <charconv>
#include <fstream>
#include <random>
#include <sstream>

// Every code point against python3's own answers (its unicodedata is
// Unicode 14.0, the version of our tables).
namespace tavro::tinyvoca {
namespace {

using namespace test;

// Decodes one dump field: "=" stands for the code point itself, and anything else is hexadecimal
// numbers joined by dots. "41.30A" gives U+0041 and U+030A: the parts end at 2 and 6, then start
// becomes 7, past the size, and the loop stops.
std::u32string parseText(std::string_view field, char32_t cp) {
  if (field == "=") return std::u32string(1, cp);
  std::u32string out;
  std::size_t start = 0;
  while (start <= field.size()) {
    std::size_t end = field.find('.', start);
    if (end == std::string_view::npos) end = field.size();
    std::uint32_t value = 0;
    std::from_chars(field.data() + start, field.data() + end, value, 16);
    out.push_back(value);
    start = end + 1;
  }
  return out;
}

// Splits at each bar and keeps empty fields, so "a||b" gives three. The results are views into the
// line, which must outlive them.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find('|', start);
    out.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

std::string hex(std::u32string_view cps) {
  std::ostringstream out;
  out << std::hex;
  // The cast makes the stream print a number; C++20 deletes the overload that would take a
  // char32_t here.
  for (char32_t cp : cps) out << static_cast<std::uint32_t>(cp) << ' ';
  return out.str();
}

// Counts the code points where one answer differs and shows the first few.
struct Disagreements {
  std::string name;
  int count = 0;
  std::string examples;
  void note(char32_t cp, const std::string& ours, const std::string& python) {
    // The count goes on rising after the fifth example, so the final report still gives the full
    // total.
    if (++count <= 5) {
      std::ostringstream line;
      line << std::hex << "U+" << static_cast<std::uint32_t>(cp) << ": ours " << ours << ", python3 " << python << "\n";
      examples += line.str();
    }
  }
};

TEST(UnicodeOracle, EveryCodePointAgreesWithPython) {
  TAVRO_REQUIRE_TOOL(pythonAvailable("unicodedata"), "python3 is needed as the reference for Unicode 14.0");
  const auto dump = pythonDump("unicode_dump.py");
  ASSERT_FALSE(dump.empty()) << "the python3 dump failed";
  const std::string text = readWholeFile(dump);
  const auto lines = splitLines(text);
  // This length is what makes lines[cp] valid below: 0x110000 lines, one for each code point,
  // surrogates included.
  ASSERT_EQ(lines.size(), 0x110000u);

  // The order is that of the dump's columns, and names follows the same order. kCount is also the
  // number of fields a line must have.
  enum { kNfd, kNfkd, kNfkc, kClass, kDecimal, kDigit, kFlags, kLower, kUpper, kCount };
  const char* names[kCount] = {"nfd", "nfkd", "nfkc", "combining class", "decimal", "digit", "flags", "lower", "upper"};
  std::vector<Disagreements> found(kCount);
  for (int i = 0; i < kCount; ++i) found[i].name = names[i];
  auto compareText = [&](int field, char32_t cp, const std::u16string& ours, std::string_view python) {
    const std::u32string expected = parseText(python, cp);
    // Comparing code points and not UTF-16 units lets a character outside the basic plane count as
    // one.
    const std::u32string actual = codePoints(ours);
    if (actual != expected) found[field].note(cp, hex(actual), hex(expected));
  };

  for (char32_t cp = 0; cp < 0x110000; ++cp) {
    const auto f = fields(lines[cp]);
    ASSERT_EQ(f.size(), static_cast<std::size_t>(kCount)) << lines[cp];
    const std::u16string one = fromCodePoints(std::u32string(1, cp));
    compareText(kNfd, cp, nfd(one), f[kNfd]);
    compareText(kNfkd, cp, nfkd(one), f[kNfkd]);
    compareText(kNfkc, cp, nfkc(one), f[kNfkc]);
    if (std::to_string(combiningClass(cp)) != f[kClass]) {
      found[kClass].note(cp, std::to_string(combiningClass(cp)), std::string(f[kClass]));
    }
    const int decimal = decimalValue(cp);
    // A negative result means no decimal value, which the dump writes as "-".
    const std::string decimalText = decimal < 0 ? "-" : std::to_string(decimal);
    if (decimalText != f[kDecimal]) found[kDecimal].note(cp, decimalText, std::string(f[kDecimal]));
    // A digit value exists exactly for isdigit; its value is the decimal
    // one or the digit's own, which python3 gives and we do not keep.
    if (cpIsDigit(cp) != (f[kDigit] != "-"))
      found[kDigit].note(cp, cpIsDigit(cp) ? "digit" : "-", std::string(f[kDigit]));
    // Packs six answers into one number as the dump does. "A" is upper, alphabetic and
    // alphanumeric: 1 + 4 + 16 = 21.
    const int flags = isUpper(one) * 1 | isLower(one) * 2 | isAlpha(one) * 4 | isDigit(one) * 8 | isAlnum(one) * 16 |
                      isSpace(one) * 32;
    if (std::to_string(flags) != f[kFlags]) found[kFlags].note(cp, std::to_string(flags), std::string(f[kFlags]));
    for (int field : {kLower, kUpper}) {
      const std::u16string ours = field == kLower ? pyLower(one) : pyUpper(one);
      const std::u32string expected = parseText(f[field], cp);
      // Two mappings to several code points are still compared in full: U+0130 lowers to i and
      // U+0307, and U+00DF uppers to SS.
      const bool kept = expected.size() == 1 || (field == kLower && cp == 0x130) || (field == kUpper && cp == 0xDF);
      if (kept) {
        compareText(field, cp, ours, f[field]);
      } else if (codePoints(ours).size() != 1) {
        // Other special casings are left out on purpose: one code point
        // maps to one (the simple mapping).
        found[field].note(cp, hex(codePoints(ours)), "a single code point");
      }
    }
  }
  // EXPECT lets the loop go on, so every differing property is reported in one run.
  for (const auto& d : found) EXPECT_EQ(d.count, 0) << d.name << " differs at:\n" << d.examples;
}

// Four digits for each UTF-16 unit with nothing between them, so U+1D15E becomes "d834dd5e". Empty
// text becomes "-" so that a row split at spaces keeps its columns.
std::string hexUnits(std::u16string_view text) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (char16_t unit : text) {
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
  }
  return out.empty() ? "-" : out;
}

// Sequences where marks reorder and compose, Hangul jamo join, and
// compatibility forms meet composites: what a single code point never shows.
TEST(UnicodeOracle, SequencesNormaliseAsInPython) {
  TAVRO_REQUIRE_TOOL(pythonAvailable("unicodedata"), "python3 is needed as the reference for Unicode 14.0");
  const char32_t pool[] = {U'a',   U'e',   U'o',   U'A',   U'K',   U's',   0xE9,   0xC5,    0x212B,  0x1E9B,
                           0x17F,  0x300,  0x301,  0x302,  0x308,  0x323,  0x327,  0x345,   0x3B1,   0x3B9,
                           0x1F00, 0x1100, 0x1161, 0x11A8, 0xAC00, 0xD55C, 0x0915, 0x093C,  0x0958,  0x0CC6,
                           0x0CC2, 0x0CD5, 0xFB01, 0xFF21, 0x2460, 0xBD,   0x2044, 0x1D15E, 0x1D165, 0x1D16E,
                           0x0F73, 0x0F71, 0x0F72, 0x3099, 0x304B, 0x20,   0xA0};
  // The fixed seed gives the same texts on each run, and taking remainders keeps them the same
  // across standard libraries, which a standard distribution would not promise.
  std::mt19937 random(5);
  std::vector<std::u16string> texts;
  for (int i = 0; i < 3000; ++i) {
    std::u32string cps;
    const int length = 1 + static_cast<int>(random() % 7);
    for (int j = 0; j < length; ++j) cps.push_back(pool[random() % std::size(pool)]);
    texts.push_back(fromCodePoints(cps));
  }
  const auto input = std::filesystem::temp_directory_path() / ("tinyvoca-forms-" + std::to_string(getpid()) + ".txt");
  {
    // The enclosing block closes the stream, so the rows are on disk before python3 opens the
    // file.
    std::ofstream out(input);
    for (const auto& t : texts) out << hexUnits(t) << '\n';
  }
  const auto dump = pythonDump("normal_forms.py", {input.string()});
  // Removed before the assertion, which would leave the test early and the file behind.
  std::filesystem::remove(input);
  ASSERT_FALSE(dump.empty()) << "the python3 normal forms failed";
  const auto lines = splitLines(readWholeFile(dump));
  ASSERT_EQ(lines.size(), texts.size());
  int differences = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string ours = hexUnits(nfd(texts[i])) + " " + hexUnits(nfkd(texts[i])) + " " + hexUnits(nfkc(texts[i]));
    // The counter moves only on a difference because && stops first when the rows agree. Ten are
    // shown, and the check at the end gives the total.
    if (ours != lines[i] && ++differences <= 10) {
      ADD_FAILURE() << "text " << hexUnits(texts[i]) << ": ours " << ours << ", python3 " << lines[i];
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace tavro::tinyvoca
