// What a document's file holds reaches the editor as text it can show: a
// scene, a note or a codex entry saved by another program in UTF-16 or with
// a byte-order mark reads as its words, and a NUL, which no shown text may
// hold, is shown as U+FFFD in its place.
#include "tavro_format/codex_entry.hpp"
#include "tavro_format/errors.hpp"
#include "tavro_format/project_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::format {
namespace {

using namespace std::string_literals;

// Keeps only the words of each paragraph, so the comparisons below do not depend on ids, kinds or
// styles.
std::vector<std::u16string> plainTexts(const DocumentText& document) {
  std::vector<std::u16string> texts;
  for (const Paragraph& paragraph : document.paragraphs()) texts.push_back(paragraph.plainText());
  return texts;
}

// The text as UTF-16, little-endian or big-endian, with or without a mark.
std::string utf16(std::u16string_view text, bool littleEndian, bool marked) {
  // The mark is U+FEFF in the same byte order as the units that follow it.
  std::string bytes = marked ? (littleEndian ? "\xFF\xFE" : "\xFE\xFF") : "";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    // The braces build a string of exactly two bytes, so a zero byte is kept: "A" becomes 41 00 in
    // little-endian order and 00 41 in big-endian order.
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// The test field becomes part of the test's name, so it must be unique and use only characters
// GoogleTest accepts there.
struct DocumentCase {
  const char* test;
  std::string path;
  std::string bytes;
  std::vector<std::u16string> paragraphs;
};

class DocumentFile : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentFile, ReadsAsTextTheEditorCanShow) {
  const DocumentCase& file = GetParam();
  EXPECT_EQ(plainTexts(ProjectFolder::decodeText(file.path, file.bytes)), file.paragraphs);
  // Passing the bytes through rawText first must give the same paragraphs, so decodeText has to
  // accept both the file's own bytes and text already converted.
  EXPECT_EQ(plainTexts(ProjectFolder::decodeText(file.path, ProjectFolder::rawText(file.path, file.bytes))),
            file.paragraphs);
}

// The s suffix keeps the bytes after \0, where a plain literal would end at the NUL. In the
// unmarked case every second byte is zero, and these must be taken as halves of UTF-16 units, not
// shown as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Files, DocumentFile,
    ::testing::Values(
        DocumentCase{"NulInAScene",
                     "text/a.md",
                     "Call me Ishmael.\n\nSecond paragraph. j1\0 j2 j3\n\nThird one.\n"s,
                     {u"Call me Ishmael.", u"Second paragraph. j1\uFFFD j2 j3", u"Third one."}},
        DocumentCase{
            "NulInAScript", "text/a.fountain", "INT. HOUSE - DAY\n\nRain\0.\n"s, {u"INT. HOUSE - DAY", u"Rain\uFFFD."}},
        DocumentCase{"Utf16LittleEndianMarked",
                     "text/a.md",
                     utf16(u"One \u00E9.\n\nTwo.\n", true, true),
                     {u"One \u00E9.", u"Two."}},
        DocumentCase{"Utf16BigEndianMarked",
                     "notes/n.md",
                     utf16(u"One.\n\nTwo \u2019.\n", false, true),
                     {u"One.", u"Two \u2019."}},
        DocumentCase{"Utf16LittleEndianUnmarked", "text/a.md", utf16(u"Words here.\n", true, false), {u"Words here."}}),
    [](const auto& info) { return std::string(info.param.test); });

TEST(DocumentFileRead, Utf16ThatIsNotValidIsRefusedNamingTheFile) {
  // After the mark come "a" as 61 00 and then 00 D8, the high surrogate U+D800 with no low one
  // after it. The literal is in two pieces because "a" is a hex digit and would otherwise be read
  // as part of \xFE.
  const std::string lone =
      "\xFF\xFE"
      "a\0\x00\xD8"s;
  // Caught by hand because the message is checked too: it has to name the path that was passed in.
  try {
    ProjectFolder::rawText("text/a.md", lone);
    ADD_FAILURE() << "read a lone surrogate";
  } catch (const FormatException& error) {
    EXPECT_STREQ(error.what(), "text/a.md is not valid UTF-16.");
  }
  // E9 opens a three-byte sequence in UTF-8, and here nothing follows it.
  EXPECT_THROW(ProjectFolder::rawText("text/a.md", "caf\xE9"), FormatException);
}

TEST(DocumentFileRead, ACodexEntryWithAMarkOrANulReads) {
  const std::string entry = "---\nid: e1\nkind: character\nname: \"Nell\"\n---\n\nTall\0 and kind.\n"s;
  // decode is given the UTF-8 mark directly, while the UTF-16 bytes go through rawText first. The
  // entry is all ASCII, so widening each char to one UTF-16 unit gives the right text, NUL
  // included.
  for (const std::string& bytes :
       {"\xEF\xBB\xBF" + entry,
        ProjectFolder::rawText("codex/e1.md", utf16(std::u16string(entry.begin(), entry.end()), true, true))}) {
    const CodexEntry read = CodexEntry::decode(bytes, "codex/e1.md");
    EXPECT_EQ(read.id, "e1");
    EXPECT_EQ(read.name, "Nell");
    EXPECT_EQ(plainTexts(read.body), std::vector<std::u16string>{u"Tall\uFFFD and kind."});
  }
}

}  // namespace
}  // namespace tavro::format
