// Text files as other programs write them reach the import as the text
// their author wrote, or are named: the byte-order marks, UTF-16 with and
// without one, Windows-1252, bytes that are not of the file's encoding and
// the NUL that no shown text may hold.
#include "tavro/data/import_service.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::data {
namespace {

using namespace std::string_literals;

// Writes down what the import hands over, as UTF-8 and in the order it comes. The suffix on a
// headed title tells a title taken from a heading, as One (heading) from be.md, from one made of
// the file's name, as le from le.txt.
struct Told final : exporting::ImportSink {
  void begin(std::u16string title, int, bool headed) override {
    titles.push_back(platform::toUtf8(title) + (headed ? " (heading)" : ""));
  }
  void add(exporting::ExportBlock block) override {
    paragraphs.push_back(platform::toUtf8(exporting::plainText(block)));
  }
  void leftOut(std::u16string notice) override { notices.push_back(platform::toUtf8(notice)); }
  std::vector<std::string> titles, paragraphs, notices;
};

struct FileCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* test;
  std::string name;
  // A std::string, as the bytes may hold NULs. A case with NULs needs the s suffix on its literal,
  // or the string would end at the first one.
  std::string bytes;
  std::vector<std::string> titles;
  std::vector<std::string> paragraphs;
  std::vector<std::string> notices;
};

class ImportedTextFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(ImportedTextFile, ReadsAsWrittenOrIsNamed) {
  const FileCase& file = GetParam();
  Told sink;
  ImportService::read(file.name, std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()), sink);
  EXPECT_EQ(sink.titles, file.titles);
  EXPECT_EQ(sink.paragraphs, file.paragraphs);
  // Compared even when the case lists none, so a file that reads without loss must raise no
  // notice.
  EXPECT_EQ(sink.notices, file.notices);
}

// U+FFFD in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

// After the mark FF FE the pair E9 00 is U+00E9, which is C3 A9 in UTF-8. In win.txt the byte E9
// stands alone, and 93 and 94 are curly quotes in Windows-1252. That file holds no valid
// multi-byte UTF-8 sequence, whereas bad.txt holds one, C3 A9; it is expected to stay UTF-8, with
// its two stray bytes replaced and counted one by one. The literals around bien are split because
// a hex escape would take the b as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportedTextFile,
    ::testing::Values(
        FileCase{"Nul",
                 "nul.txt",
                 "First line.\nShe said j1\0 j2 here.\n"s,
                 {"nul"},
                 {"First line.", "She said j1" + kReplacement + " j2 here."},
                 {"“nul.txt” holds a NUL character (U+0000), the first on line 2, which no text can show: each was "
                  "imported as “" +
                  kReplacement + "”."}},
        FileCase{"Utf16LittleEndianMarked", "le.txt", "\xFF\xFEH\0i\0 \0\xE9\0.\0"s, {"le"}, {"Hi \xC3\xA9."}, {}},
        FileCase{"Utf16LittleEndianUnmarked", "plain.txt", "W\0o\0r\0d\0s\0.\0\n\0"s, {"plain"}, {"Words."}, {}},
        FileCase{"Utf16BigEndianMarkdown",
                 "be.md",
                 "\xFE\xFF\0#\0 \0O\0n\0e\0\n\0\n\0W\0o\0r\0d\0s\0.\0\n"s,
                 {"One (heading)"},
                 {"Words."},
                 {}},
        FileCase{"Windows1252",
                 "win.txt",
                 "Qu\xE9 va \x93"
                 "bien\x94.\n",
                 {"win"},
                 {"Qu\xC3\xA9 va \xE2\x80\x9C"
                  "bien\xE2\x80\x9D."},
                 {"“win.txt” is not UTF-8 text, so it was read as Windows-1252 (Western European) text."}},
        FileCase{"MalformedUtf8",
                 "bad.txt",
                 "Caf\xC3\xA9 \xFF\xFE ok.\n",
                 {"bad"},
                 {"Caf\xC3\xA9 " + kReplacement + kReplacement + " ok."},
                 {"2 characters of “bad.txt” are not valid UTF-8 and were imported as “" + kReplacement + "”."}},
        FileCase{"Utf8MarkBeforeAHeading",
                 "bom.md",
                 "\xEF\xBB\xBF# Chapter One\n\nWords.\n",
                 {"Chapter One (heading)"},
                 {"Words."},
                 {}},
        FileCase{"Utf8MarkBeforeAFountainScene",
                 "bom.fountain",
                 "\xEF\xBB\xBFINT. HOUSE - DAY\n\nRain.\n",
                 {"INT. HOUSE - DAY"},
                 {"INT. HOUSE - DAY", "Rain."},
                 {}}),
    [](const auto& info) { return std::string(info.param.test); });

}  // namespace
}  // namespace tavro::data
