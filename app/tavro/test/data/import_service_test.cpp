#include "tavro/data/import_service.hpp"

#include "tavro/data/export_service.hpp"

#include "../generated_project.hpp"
#include "tool_support.hpp"
#include "zip_reader.hpp"

#include <tavro_export/docx.hpp>
#include <tavro_export/markdown.hpp>
#include <tavro_export/zip_writer.hpp>
#include <tavro_format/fountain_codec.hpp>
#include <tavro_format/markdown_codec.hpp>

#include <tavro_platform/testing/repeated_text.hpp>
#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/text/character_length.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <regex>

namespace tavro::data {
namespace {

using exporting::ExportBlock;
using exporting::ImportFormatError;
using format::ParagraphKind;
using testing::awaitTask;
namespace fs = std::filesystem;
using platform::testing::repeated;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

const std::string kThreeChapters = "# One\n\nFirst words.\n\n# Two\n\nSecond  \nline.\n\n# Three\n\nThird.\n";

TEST(ImportParsingTest, ReadersGoByTheExtensionInLowerCase) {
  auto documents = ImportService::parse("Notes.TXT", bytesOf("Plain words.\n"));
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].title, u"Notes");
  EXPECT_EQ(ImportService::parse("book.Markdown", bytesOf(kThreeChapters)).size(), 3u);
  EXPECT_EQ(ImportService::typeFor("Play.FOUNTAIN"), format::ProjectType::screenplay);
  EXPECT_EQ(ImportService::typeFor("Play.md"), format::ProjectType::novel);
  // Malformed UTF-8 is read, not refused.
  auto broken = ImportService::parse("broken.txt", bytesOf("caf\xC3\xA9 \xE9 au lait\n"));
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_NE(exporting::plainText(broken[0].blocks.at(0)).find(u'\uFFFD'), std::u16string::npos);
  try {
    ImportService::parse("story.odt", bytesOf("x"));
    ADD_FAILURE() << "read an .odt";
  } catch (const ImportFormatError& error) {
    EXPECT_STREQ(error.what(), "Tavro can import .md, .txt, .docx and .fountain files");
  }
}

// Each case once took memory and time without bound: gigabytes for a file of
// "*a", millions of documents for a file of headings.
TEST(ImportParsingTest, TooLargeTextAndTooManyDocumentsAreRefused) {
  struct Case {
    std::string name;
    std::string text;
    const char* message;
  };
  std::string headings;
  for (std::size_t i = 0; i <= exporting::kMaxImportedDocuments; ++i) headings += "# h\n\nx\n\n";
  std::string chapters;
  for (std::size_t i = 0; i <= exporting::kMaxImportedDocuments; ++i) chapters += "Chapter 1\n\nx\n\n";
  const std::string tooMany = "This file would make more than 10,000 documents, more than Tavro imports from one file.";
  const char* tooLarge = "This file is larger than 16 MB, more than Tavro imports as text.";
  const Case cases[] = {
      {"big.md", std::string(ImportService::kMaxTextBytes + 1, 'a'), tooLarge},
      {"big.txt", std::string(ImportService::kMaxTextBytes + 1, '\n'), tooLarge},
      {"big.fountain", std::string(ImportService::kMaxTextBytes + 1, ' '), tooLarge},
      {"headings.md", headings, tooMany.c_str()},
      {"chapters.txt", chapters, tooMany.c_str()},
  };
  for (const Case& c : cases) {
    try {
      ImportService::parse(c.name, bytesOf(c.text));
      ADD_FAILURE() << c.name << " was read";
    } catch (const ImportFormatError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.name;
    }
  }
  // At the limits the file is read.
  EXPECT_EQ(ImportService::parse("limit.md", bytesOf(headings.substr(headings.find("# h", 1)))).size(),
            exporting::kMaxImportedDocuments);
  EXPECT_TRUE(ImportService::parse("limit.txt", bytesOf(std::string(ImportService::kMaxTextBytes, '\n'))).empty());
}

// A DOCX is read into the sink as it is read, and the sink may stop the
// reading at its checkpoints long before the file's end, as an import that
// is cancelled does.
TEST(ImportParsingTest, ADocxIsReadIntoASinkThatMayStopIt) {
  struct Sink final : exporting::ImportSink {
    struct Stop {};
    void begin(std::u16string, int, bool) override { ++documents; }
    void add(ExportBlock) override { ++blocks; }
    void checkpoint() override {
      if (++checkpoints == stopAt) throw Stop{};
    }
    int documents = 0, blocks = 0, checkpoints = 0, stopAt = 0;
  };
  std::string body;
  for (int i = 0; i < 5000; ++i) body += "<w:p><w:r><w:t>Rain.</w:t></w:r></w:p>";
  exporting::ZipWriter zip(std::chrono::system_clock::time_point{});
  zip.add("word/document.xml",
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
              "</w:body></w:document>");
  const std::vector<std::uint8_t> docx = bytesOf(zip.finish());
  Sink whole;
  ImportService::read("Rain.docx", docx, whole);
  EXPECT_EQ(whole.documents, 1);
  EXPECT_EQ(whole.blocks, 5000);
  EXPECT_GE(whole.checkpoints, 5000 / 256);
  Sink stopped;
  stopped.stopAt = 2;
  EXPECT_THROW(ImportService::read("Rain.docx", docx, stopped), Sink::Stop);
  EXPECT_LT(stopped.blocks, 1000);
}

// A sink that keeps nothing, as a reader meets the import's own.
struct DroppingSink final : exporting::ImportSink {
  void begin(std::u16string, int, bool) override { ++documents; }
  void add(ExportBlock) override { ++paragraphs; }
  std::size_t documents = 0;
  std::size_t paragraphs = 0;
};

// A file of one-letter lines once made one document of millions of
// paragraphs, which no author can open: an import is bounded by the
// paragraphs it makes, in each document and in all, whether the file is
// read into documents or into the import's sink.
TEST(ImportParsingTest, TooManyParagraphsInADocumentOrInAllAreRefused) {
  constexpr std::size_t most = exporting::kMaxImportedDocumentParagraphs;
  // Chapters each within the bound of a document, past the bound of a file.
  std::string chapters;
  for (std::size_t made = 0; made <= exporting::kMaxImportedParagraphs; made += most - 1) {
    chapters += "# Part\n\n" + repeated("a\n\n", most - 1);
  }
  const std::string inOne =
      "This file would make a document of more than 100,000 paragraphs, more than Tavro imports as one document. "
      "A heading in the file starts a new document.";
  const std::string inAll = "This file would make more than 500,000 paragraphs, more than Tavro imports from one file.";
  const auto refusalOf = [](const std::function<void()>& reading) -> std::string {
    try {
      reading();
    } catch (const ImportFormatError& error) {
      return error.what();
    }
    return "read";
  };
  struct Case {
    std::string name;
    std::string text;
    const std::string& message;
    bool alsoWhole;  // read into documents as well as into a sink
  };
  const Case cases[] = {
      {"letters.txt", repeated("a\n", most + 1), inOne, true},
      {"letters.md", repeated("a\n\n", most + 1), inOne, false},
      {"letters.fountain", repeated("a\n\n", most + 1), inOne, false},
      {"chapters.md", chapters, inAll, false},
  };
  for (const Case& c : cases) {
    DroppingSink sink;
    EXPECT_EQ(refusalOf([&] { ImportService::read(c.name, bytesOf(c.text), sink); }), c.message) << c.name;
    EXPECT_LE(sink.paragraphs, exporting::kMaxImportedParagraphs) << c.name;
    if (c.alsoWhole) {
      EXPECT_EQ(refusalOf([&] { ImportService::parse(c.name, bytesOf(c.text)); }), c.message) << c.name;
    }
  }
  // At the bound of a document the file is read, every line a paragraph.
  DroppingSink sink;
  ImportService::read("letters.txt", bytesOf(repeated("a\n", most)), sink);
  EXPECT_EQ(sink.documents, 1u);
  EXPECT_EQ(sink.paragraphs, most);
}

// A sink that keeps the texts of the blocks it is given.
struct TextSink final : exporting::ImportSink {
  void begin(std::u16string, int, bool) override {}
  void add(ExportBlock block) override { texts.push_back(exporting::plainText(block)); }
  std::vector<std::u16string> texts;
};

// A Word file of one paragraph holding the text.
std::vector<std::uint8_t> docxOf(const std::string& text) {
  exporting::ZipWriter zip(std::chrono::system_clock::time_point{});
  zip.add("word/document.xml",
          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r>"
          "<w:t>" +
              text + "</w:t></w:r></w:p></w:body></w:document>");
  return bytesOf(zip.finish());
}

// A file of one-letter lines once imported as one paragraph of millions of
// characters, which no window lays out. A line longer than a paragraph may
// be is refused in a sentence; lines a file's own rule joins into one
// paragraph are joined up to that length, and past it kept as the lines
// they were written as, so the one-letter lines meet the bound of a
// document's paragraphs.
TEST(ImportParsingTest, AParagraphLongerThanOneLaidOutIsRefusedOrKeptAsItsLinesWere) {
  constexpr std::size_t longest = platform::kMaxParagraphLength;
  const std::string tooLong =
      "This file would make a paragraph of more than 40,000 characters, more than Tavro lays out as one paragraph.";
  const std::string tooManyInOne =
      "This file would make a document of more than 100,000 paragraphs, more than Tavro imports as one document. "
      "A heading in the file starts a new document.";
  std::string letters;
  for (std::size_t i = 0; i <= exporting::kMaxImportedDocumentParagraphs; ++i) letters += "z\n";
  // Two lines of one paragraph that joined hold `length` characters.
  const auto twoLines = [](std::size_t length) {
    return std::make_pair(std::string(length / 2, 'a'), std::string(length - length / 2 - 1, 'b'));
  };
  const auto [atFirst, atSecond] = twoLines(longest);
  const auto [pastFirst, pastSecond] = twoLines(longest + 1);
  const std::u16string atJoinedByLineFeed = platform::toUtf16(atFirst + "\n" + atSecond);
  const std::u16string atJoinedBySpace = platform::toUtf16(atFirst + " " + atSecond);
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::u16string> texts;  // when it is read
    std::string refusal;                // when it is not
  };
  const auto line = [](std::size_t length) { return std::string(length, 'a'); };
  // A letter with so many acute accents over it.
  const auto accented = [](std::size_t marks) { return "She said a" + repeated("\u0301", marks) + " and left."; };
  const std::string characterTooLong =
      "This file holds characters of more letters and marks than Tavro lays out in time: one of more than 1,000 (a "
      "letter with as many accents over it), or many of hundreds each.";
  const auto text = [](const std::string& t) { return platform::toUtf16(t); };
  const Case cases[] = {
      {"line.md", bytesOf(line(longest) + "\n"), {text(line(longest))}, ""},
      {"line.txt", bytesOf(line(longest) + "\n"), {text(line(longest))}, ""},
      {"line.fountain", bytesOf(line(longest) + "\n"), {text(line(longest))}, ""},
      {"line.docx", docxOf(line(longest)), {text(line(longest))}, ""},
      {"long.md", bytesOf(line(longest + 1) + "\n"), {}, tooLong},
      {"long.txt", bytesOf(line(longest + 1) + "\n"), {}, tooLong},
      {"long.fountain", bytesOf(line(longest + 1) + "\n"), {}, tooLong},
      {"long.docx", docxOf(line(longest + 1)), {}, tooLong},
      {"joined.md", bytesOf(atFirst + "\n" + atSecond + "\n"), {atJoinedBySpace}, ""},
      {"joined.txt", bytesOf(atFirst + "\n" + atSecond + "\n\nz\n"), {atJoinedBySpace, u"z"}, ""},
      {"joined.fountain", bytesOf(atFirst + "\n" + atSecond + "\n"), {atJoinedByLineFeed}, ""},
      {"lines.md", bytesOf(pastFirst + "\n" + pastSecond + "\n\nz\n"), {text(pastFirst), text(pastSecond), u"z"}, ""},
      {"lines.txt", bytesOf(pastFirst + "\n" + pastSecond + "\n\nz\n"), {text(pastFirst), text(pastSecond), u"z"}, ""},
      {"lines.fountain",
       bytesOf(pastFirst + "\n" + pastSecond + "\n\nz\n"),
       {text(pastFirst), text(pastSecond), u"z"},
       ""},
      {"accents.md", bytesOf("# Chapter\n\n" + accented(39'900) + "\n"), {}, characterTooLong},
      {"accents.txt", bytesOf(accented(platform::kLongestCharacter) + "\n"), {}, characterTooLong},
      {"accents.docx", docxOf(accented(platform::kLongestCharacter)), {}, characterTooLong},
      {"accents.fountain", bytesOf(accented(platform::kLongestCharacter) + "\n"), {}, characterTooLong},
      {"many accented.md", bytesOf(repeated("a" + repeated("\u0301", 159), 40) + "\n"), {}, characterTooLong},
      {"fewer accented.md",
       bytesOf(repeated("a" + repeated("\u0301", 159), 39) + "\n"),
       {text(repeated("a" + repeated("\u0301", 159), 39))},
       ""},
      {"fewer accents.md",
       bytesOf(accented(platform::kLongestCharacter - 1) + "\n"),
       {text(accented(platform::kLongestCharacter - 1))},
       ""},
      {"letters.md", bytesOf(letters), {}, tooManyInOne},
      {"letters.fountain", bytesOf(letters), {}, tooManyInOne},
      {"letters.txt", bytesOf(letters + "\n\nz\n"), {}, tooManyInOne},
  };
  for (const Case& c : cases) {
    TextSink sink;
    try {
      ImportService::read(c.name, c.bytes, sink);
      EXPECT_EQ(c.refusal, "") << c.name << " was read";
      EXPECT_EQ(sink.texts, c.texts) << c.name;
    } catch (const ImportFormatError& error) {
      EXPECT_EQ(error.what(), c.refusal) << c.name;
    }
  }
}

// A Word file of a few hundred kilobytes whose text inflates to tens of
// megabytes once made a scene the window took a gigabyte to hold. A file is
// bounded by the text it makes in all, headings or none, as a text file is
// by its size; at the bound it is read whole.
TEST(ImportParsingTest, AFileMakingMoreTextThanTheBoundIsRefused) {
  constexpr std::size_t line = 1024;
  constexpr std::size_t lines = exporting::kMaxImportedCharacters / line;
  static_assert(lines * line == exporting::kMaxImportedCharacters);
  // A Word file of the lines, a heading before every `part` of them, then
  // the extra characters as one paragraph more.
  const auto wordFile = [&](std::size_t part, std::size_t extra) {
    const std::string paragraph = "<w:p><w:r><w:t>" + std::string(line, 'a') + "</w:t></w:r></w:p>";
    std::string body;
    body.reserve((lines + lines / part + 1) * (paragraph.size() + 64));
    for (std::size_t i = 0; i < lines; ++i) {
      if (i % part == 0) body += "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Part</w:t></w:r></w:p>";
      body += paragraph;
    }
    if (extra > 0) body += "<w:p><w:r><w:t>" + std::string(extra, 'b') + "</w:t></w:r></w:p>";
    exporting::ZipWriter zip(std::chrono::system_clock::time_point{});
    zip.add("word/document.xml",
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + body +
                "</w:body></w:document>");
    return bytesOf(zip.finish());
  };
  const std::string refusal =
      "This file would make more than 16,777,216 characters of text, more than Tavro imports from one file.";
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string refusal;  // empty when it is read
  };
  const Case cases[] = {
      {"at.docx", wordFile(lines, 0), ""},
      {"past.docx", wordFile(lines, 1), refusal},
      {"chapters.docx", wordFile(1000, 1), refusal},
  };
  struct CountingSink final : exporting::ImportSink {
    void begin(std::u16string, int, bool) override {}
    void add(ExportBlock block) override { characters += exporting::plainText(block).size(); }
    std::size_t characters = 0;
  };
  for (const Case& c : cases) {
    CountingSink sink;
    try {
      ImportService::read(c.name, c.bytes, sink);
      EXPECT_EQ(c.refusal, "") << c.name << " was read";
      EXPECT_EQ(sink.characters, exporting::kMaxImportedCharacters) << c.name;
    } catch (const ImportFormatError& error) {
      EXPECT_EQ(error.what(), c.refusal) << c.name;
      EXPECT_LE(sink.characters, exporting::kMaxImportedCharacters) << c.name;
    }
  }
}

TEST(ImportParsingTest, BlocksBecomeParagraphs) {
  std::vector<ExportBlock> blocks = {
      exporting::ParagraphBlock{{{u"one\ntwo", true, false}, {u" three", false, true}}},
      exporting::HeadingBlock{2, u"Part"},
      exporting::kSceneBreak,
      exporting::ScriptBlock{exporting::ScriptElementKind::actHeading, u"ACT ONE"},
      exporting::ScriptBlock{exporting::ScriptElementKind::dialogue, u"Hello."},
  };
  auto text = ImportService::toText(blocks);
  ASSERT_EQ(text.paragraphs().size(), 5u);
  EXPECT_EQ(text.paragraphs()[0].runs(),
            (std::vector<format::Run>{{u"one\u2028two", true, false}, {u" three", false, true}}));
  const ParagraphKind kinds[] = {ParagraphKind::body, ParagraphKind::heading2, ParagraphKind::sceneBreak,
                                 ParagraphKind::heading1, ParagraphKind::dialogue};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(text.paragraphs()[i].kind(), kinds[i]) << i;
  EXPECT_EQ(text.ids().size(), 5u);
}

// Collects what a reader hands over, as the import's own sink takes it.
struct CollectingSink final : exporting::ImportSink {
  void begin(std::u16string title, int level, bool headed) override {
    documents.push_back({std::move(title), {}, level, headed});
  }
  void add(ExportBlock block) override { documents.back().blocks.push_back(std::move(block)); }
  std::vector<exporting::ImportedDocument> documents;
};

// A scene file copied out of a project reads as the project reads it,
// through each door of the import: its ids are no text, its scene break
// and headings stay what they were, and a paragraph added by hand without
// an id is read too.
TEST(ImportParsingTest, AProjectsOwnSceneFileReadsAsTheProjectReadsIt) {
  using format::Paragraph;
  using format::Run;
  const format::DocumentText scene({
      Paragraph("a1b2c3", {Run{u"Tom was here."}}),
      Paragraph("a1b2c4", {}, ParagraphKind::sceneBreak),
      Paragraph("a1b2c5", {Run{u"Tom "}, Run{u"ran", true}, Run{u", fast."}}),
      Paragraph("a1b2c6", {Run{u"Later"}}, ParagraphKind::heading2),
      Paragraph("a1b2c7", {Run{u"Tom left\u2028at dawn."}}),
  });
  const std::string file = format::markdown::encode(scene) + "\nAdded by hand.\n";
  const std::vector<ExportBlock> expected = {
      exporting::ParagraphBlock{{{u"Tom was here."}}},
      exporting::kSceneBreak,
      exporting::ParagraphBlock{{{u"Tom "}, {u"ran", true}, {u", fast."}}},
      exporting::HeadingBlock{2, u"Later"},
      exporting::ParagraphBlock{{{u"Tom left\nat dawn."}}},
      exporting::ParagraphBlock{{{u"Added by hand."}}},
  };
  std::string crlf;
  for (const char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  CollectingSink sink;
  ImportService::read("Scene.md", bytesOf(file), sink);
  CollectingSink crlfSink;
  ImportService::read("Scene.md", bytesOf(crlf), crlfSink);
  const std::pair<const char*, std::vector<exporting::ImportedDocument>> doors[] = {
      {"parse", ImportService::parse("Scene.md", bytesOf(file))},
      {"read", sink.documents},
      {"read with CRLF", crlfSink.documents},
  };
  for (const auto& [door, documents] : doors) {
    SCOPED_TRACE(door);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].title, u"Scene");
    EXPECT_EQ(documents[0].blocks, expected);
  }
}

// A script's scene file copied out of a project reads as the project reads
// it too, through each door: its id notes are no text, its scene break and
// its headings stay what they were inside the one document, and its
// elements keep their kinds, a shot among them, which only its note names.
TEST(ImportParsingTest, AProjectsOwnScriptFileReadsAsTheProjectReadsIt) {
  using exporting::ScriptBlock;
  using format::Paragraph;
  using format::Run;
  using K = exporting::ScriptElementKind;
  const format::DocumentText scene({
      Paragraph("b1c2d3", {Run{u"INT. HALL - DAY"}}, ParagraphKind::sceneHeading),
      Paragraph("b1c2d4", {Run{u"Anna waits."}}, ParagraphKind::action),
      Paragraph("b1c2d5", {Run{u"ANNA"}}, ParagraphKind::character),
      Paragraph("b1c2d6", {Run{u"quietly"}}, ParagraphKind::parenthetical),
      Paragraph("b1c2d7", {Run{u"Hello?"}}, ParagraphKind::dialogue),
      Paragraph("b1c2d8", {}, ParagraphKind::sceneBreak),
      Paragraph("b1c2d9", {Run{u"Later"}}, ParagraphKind::heading3),
      Paragraph("b1c2e1", {Run{u"CLOSE ON THE DOOR"}}, ParagraphKind::shot),
      Paragraph("b1c2e2", {Run{u"CUT TO:"}}, ParagraphKind::transition),
  });
  const std::string file = format::fountain::encode(scene);
  const std::vector<ExportBlock> expected = {
      ScriptBlock{K::sceneHeading, u"INT. HALL - DAY"},
      ScriptBlock{K::action, u"Anna waits."},
      ScriptBlock{K::character, u"ANNA"},
      ScriptBlock{K::parenthetical, u"quietly"},
      ScriptBlock{K::dialogue, u"Hello?"},
      exporting::kSceneBreak,
      exporting::HeadingBlock{3, u"Later"},
      ScriptBlock{K::shot, u"CLOSE ON THE DOOR"},
      ScriptBlock{K::transition, u"CUT TO:"},
  };
  CollectingSink sink;
  ImportService::read("Scene.fountain", bytesOf(file), sink);
  const std::pair<const char*, std::vector<exporting::ImportedDocument>> doors[] = {
      {"parse", ImportService::parse("Scene.fountain", bytesOf(file))},
      {"read", sink.documents},
  };
  for (const auto& [door, documents] : doors) {
    SCOPED_TRACE(door);
    ASSERT_EQ(documents.size(), 1u) << file;
    EXPECT_EQ(documents[0].title, u"Scene");
    EXPECT_EQ(documents[0].blocks, expected) << file;
  }
}

// What the tests see of a folder's text writes: each staged copy, each
// reading of a staged copy, how many staged copies were read and how many
// were put in place.
struct TextWrites {
  std::function<void()> staged;
  std::function<void()> stagedRead;
  int readsOfStaged = 0;
  int placed = 0;
};

// A folder whose text writes fail once `failing` is set.
class FailingBackend final : public format::LocalFsBackend {
 public:
  FailingBackend(std::string root, std::shared_ptr<bool> failing, std::shared_ptr<TextWrites> writes)
      : LocalFsBackend(std::move(root)), failing_(failing), writes_(writes) {}
  platform::Task<std::string> writeStaged(std::string path, format::Bytes bytes) override {
    if (*failing_ && path.starts_with("text/")) throw std::runtime_error("the disk is full");
    const bool text = path.starts_with("text/");
    std::string staged = co_await LocalFsBackend::writeStaged(std::move(path), std::move(bytes));
    if (text && writes_->staged) writes_->staged();
    co_return staged;
  }
  platform::Task<std::optional<format::Bytes>> read(std::string path) override {
    const bool staged = path.starts_with("text/") && format::isStagedPath(path);
    std::optional<format::Bytes> bytes = co_await LocalFsBackend::read(std::move(path));
    if (staged) {
      ++writes_->readsOfStaged;
      if (writes_->stagedRead) writes_->stagedRead();
    }
    co_return bytes;
  }
  platform::Task<void> commitStaged(std::string stagedPath, std::string path) override {
    if (path.starts_with("text/")) ++writes_->placed;
    return LocalFsBackend::commitStaged(std::move(stagedPath), std::move(path));
  }

 private:
  std::shared_ptr<bool> failing_;
  std::shared_ptr<TextWrites> writes_;
};

class ImportServiceTest : public ::testing::Test {
 protected:
  ImportService service() {
    return ImportService(*library.session, *library.projects,
                         [failing = failing, writes = writes](const std::string& path) {
                           return std::make_shared<FailingBackend>(path, failing, writes);
                         });
  }
  // The library refuses every project's change time: a failure after an
  // import's binder is written.
  void refuseChangeTimes() {
    awaitTask(
        library.database->custom("CREATE TRIGGER no_change_time BEFORE UPDATE OF last_change_at ON projects "
                                 "BEGIN SELECT RAISE(ABORT, 'the library is locked'); END"));
  }
  std::vector<std::string> projectFolders() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(library.root / "projects")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing::GeneratedLibrary library;
  std::shared_ptr<bool> failing = std::make_shared<bool>(false);
  std::shared_ptr<TextWrites> writes = std::make_shared<TextWrites>();
};

TEST_F(ImportServiceTest, ANewProjectHoldsExactlyTheFilesDocuments) {
  library.create("Existing", format::ProjectType::novel);
  ProjectSummary made =
      awaitTask(service().importAsNewProject("Road.md", bytesOf(kThreeChapters), format::ProjectType::novel));
  EXPECT_EQ(made.title, "Road");
  EXPECT_TRUE(made.lastDocId.has_value());

  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(made.path));
  auto structure = awaitTask(folder.readStructure());
  const auto& draft = structure.draft().children;
  ASSERT_EQ(draft.size(), 3u);
  EXPECT_EQ(draft[0].title, "One");
  EXPECT_EQ(made.lastDocId, draft[0].id);
  for (const auto& node : draft) {
    EXPECT_EQ(node.kind, format::NodeKind::text);
    EXPECT_TRUE(node.file->ends_with(".md"));
    EXPECT_EQ(node.status, "todo");
  }
  EXPECT_EQ(awaitTask(folder.readText(*draft[1].file)).plainText(), u"Second line.");
  // Only the imported texts are left under text/.
  std::size_t texts = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(made.path) / "text")) texts += entry.is_regular_file();
  EXPECT_EQ(texts, 3u);
}

// Names of files from elsewhere once made titles holding line feeds,
// escape sequences and marks that turn the text round or set its direction
// unseen, titles of dots alone, and folders hidden behind a leading dot. The title is the name made readable, the text
// it titles has the same, and the folder is one an author sees.
TEST_F(ImportServiceTest, OddFileNamesMakeReadableTitlesAndVisibleFolders) {
  struct Case {
    std::string name;
    std::string title;
    std::string folder;
  };
  const Case cases[] = {
      {"evil\nname.md", "evil name", "evil name.tavro"},
      {"x\x01y.md", "x y", "x y.tavro"},
      {"\x1b[31mred.md", "[31mred", "[31mred.tavro"},
      {"\u202egnp.md", "gnp", "gnp.tavro"},
      {"a\u200fb\u200erl\u061c.md", "abrl", "abrl.tavro"},
      {"..md", "Untitled", "Untitled.tavro"},
      {".tavro.md", ".tavro", "tavro.tavro"},
      {"\x7f\u2067.md", "Untitled", "Untitled (2).tavro"},
      {" . ..md", "Untitled", "Untitled (3).tavro"},
      // Names of marks drawn as nothing, alone or among dots.
      {"\u2060\u2061.md", "Untitled", "Untitled (4).tavro"},
      {"\u180e\u180e.md", "Untitled", "Untitled (5).tavro"},
      {"\U000E0041.md", "Untitled", "Untitled (6).tavro"},
      {".\u200b..md", "Untitled", "Untitled (7).tavro"},
      // Inside a word they stay: a joined emoji, a Persian word's non-joiner.
      {"\U0001F469\u200D\U0001F52C.md", "\U0001F469\u200D\U0001F52C", "\U0001F469\u200D\U0001F52C.tavro"},
      {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.md", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
       "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645.tavro"},
  };
  for (const Case& c : cases) {
    const ProjectSummary made =
        awaitTask(service().importAsNewProject(c.name, bytesOf("Rain.\n"), format::ProjectType::novel));
    EXPECT_EQ(made.title, c.title) << c.name;
    EXPECT_EQ(fs::path(made.path).filename().string(), c.folder) << c.name;
    format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(made.path));
    const auto structure = awaitTask(folder.readStructure());
    ASSERT_EQ(structure.draft().children.size(), 1u) << c.name;
    EXPECT_EQ(structure.draft().children[0].title, c.title) << c.name;
  }
  library.create("Open", format::ProjectType::novel);
  awaitTask(service().importIntoCurrent("\u202eevil\r\nname.md", bytesOf("Rain.\n")));
  EXPECT_EQ(library.structure().draft().children.back().title, "Imported: evil  name");
}

// A project made from outside text holds text no backup has, whatever
// file it came from; one made empty has nothing to back up.
TEST_F(ImportServiceTest, ANewProjectOfImportedTextIsNotBackedUp) {
  const ProjectSummary empty = library.create("Blank", format::ProjectType::novel);
  EXPECT_TRUE(empty.backedUp());
  struct Case {
    const char* name;
    std::string bytes;
    format::ProjectType type;
  };
  exporting::ZipWriter docx(std::chrono::system_clock::time_point{});
  docx.add("word/document.xml",
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
           "<w:p><w:r><w:t>Rain.</w:t></w:r></w:p></w:body></w:document>");
  const std::vector<Case> cases{
      {"Rain.docx", docx.finish(), format::ProjectType::novel},
      {"Road.md", kThreeChapters, format::ProjectType::novel},
      {"Notes.txt", "A line of notes.\n", format::ProjectType::novel},
      {"Play.fountain", "INT. HALL - DAY\n\nAnna waits.\n", format::ProjectType::screenplay},
  };
  for (const Case& imported : cases) {
    SCOPED_TRACE(imported.name);
    const ProjectSummary made =
        awaitTask(service().importAsNewProject(imported.name, bytesOf(imported.bytes), imported.type));
    EXPECT_FALSE(made.backedUp());
    EXPECT_FALSE(made.lastBackupAt);
    const std::optional<ProjectSummary> stored = awaitTask(library.projects->get(made.id));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->backedUp());
  }
}

// A folder whose binder cannot be read once it has been written.
class BinderUnreadableOnceWritten final : public format::LocalFsBackend {
 public:
  using LocalFsBackend::LocalFsBackend;
  platform::Task<void> commitStaged(std::string stagedPath, std::string path) override {
    const bool binder = path == format::ProjectFolder::structurePath;
    co_await LocalFsBackend::commitStaged(std::move(stagedPath), std::move(path));
    if (binder) written_ = true;
  }
  platform::Task<std::optional<format::Bytes>> read(std::string path) override {
    if (written_ && path == format::ProjectFolder::structurePath) throw std::runtime_error("the disk went away");
    return LocalFsBackend::read(std::move(path));
  }

 private:
  bool written_ = false;
};

// A binder that cannot be read back after a failed import might name the
// imported texts: none of them is deleted.
TEST_F(ImportServiceTest, AFailureWithTheBinderUnreadableDeletesNoFile) {
  const ProjectSummary play = library.create("Play", format::ProjectType::novel);
  library.session->close();
  const auto unreadable = [](const std::string& path) { return std::make_shared<BinderUnreadableOnceWritten>(path); };
  ProjectSession session(*library.projects, unreadable);
  awaitTask(session.open(play));
  refuseChangeTimes();
  const std::string texts = play.path + "/text";
  auto files = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(texts)) names.insert(entry.path().filename());
    return names;
  };
  const std::set<std::string> before = files();
  EXPECT_ANY_THROW(awaitTask(
      ImportService(session, *library.projects, unreadable).importIntoCurrent("Notes.md", bytesOf(kThreeChapters))));
  const std::set<std::string> after = files();
  EXPECT_EQ(after.size(), before.size() + 3) << "imported texts were deleted";
  EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end()));
  session.close();
}

TEST_F(ImportServiceTest, FountainMakesAScreenplay) {
  ProjectSummary made = awaitTask(service().importAsNewProject(
      "Play.fountain", bytesOf("INT. HALL - DAY\n\nAnna waits.\n"), format::ProjectType::screenplay));
  format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(made.path));
  EXPECT_EQ(awaitTask(folder.readMeta()).type, format::ProjectType::screenplay);
  auto structure = awaitTask(folder.readStructure());
  ASSERT_FALSE(structure.draft().children.empty());
  EXPECT_TRUE(structure.draft().children[0].file->ends_with(".fountain"));
}

TEST_F(ImportServiceTest, AFailedNewProjectLeavesNoFolderAndNoRow) {
  library.create("Existing", format::ProjectType::novel);
  auto before = projectFolders();
  *failing = true;
  EXPECT_ANY_THROW(
      awaitTask(service().importAsNewProject("Road.md", bytesOf(kThreeChapters), format::ProjectType::novel)));
  EXPECT_EQ(projectFolders(), before);
  auto rows = awaitTask(library.projects->list());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "Existing");

  EXPECT_THROW(awaitTask(service().importAsNewProject("Empty.md", bytesOf("  \n"), format::ProjectType::novel)),
               ImportFormatError);
  EXPECT_EQ(projectFolders(), before);
}

TEST_F(ImportServiceTest, IntoTheOpenProjectAsAFolderAtTheEndOfTheDraft) {
  library.create("Play", format::ProjectType::screenplay);
  ImportResult result = awaitTask(service().importIntoCurrent("Notes.md", bytesOf(kThreeChapters)));
  ASSERT_EQ(result.nodeIds.size(), 3u);
  const auto& structure = library.structure();
  const auto& imported = structure.draft().children.back();
  EXPECT_EQ(imported.title, "Imported: Notes");
  EXPECT_EQ(imported.kind, format::NodeKind::folder);
  ASSERT_EQ(imported.children.size(), 3u);
  EXPECT_EQ(imported.children[0].id, result.nodeIds[0]);
  EXPECT_TRUE(imported.children[0].file->ends_with(".fountain"));
  auto snapshots = awaitTask(library.folder().snapshots().list());
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(snapshots.front().reason, format::SnapshotReason::import_);
}

// Once the binder names the imported documents, their files are the
// project's: a failure after it was written, here the library refusing the
// project's change time, leaves every node it names with its text.
TEST_F(ImportServiceTest, AFailureAfterTheBinderIsWrittenKeepsTheFilesItNames) {
  library.create("Play", format::ProjectType::novel);
  refuseChangeTimes();
  EXPECT_ANY_THROW(awaitTask(service().importIntoCurrent("Notes.md", bytesOf(kThreeChapters))));
  const format::Structure written = awaitTask(library.folder().readStructure());
  const format::BinderNode& imported = written.draft().children.back();
  ASSERT_EQ(imported.title, "Imported: Notes");
  ASSERT_EQ(imported.children.size(), 3u);
  for (const format::BinderNode& document : imported.children) {
    ASSERT_TRUE(document.file.has_value()) << document.title;
    // A file that is gone reads as no text.
    EXPECT_FALSE(awaitTask(library.folder().readText(*document.file)).empty()) << document.title;
  }
}

// A Word or Markdown file's headings, which title its documents, reach its
// exports: each opens its text at its level, with no scene break before it,
// where a new project's export printed none of them.
TEST_F(ImportServiceTest, AFilesHeadingsReachItsExports) {
  using exporting::HeadingBlock;
  const auto para = [](std::u16string text) { return exporting::ParagraphBlock{{exporting::ExportRun{text}}}; };
  exporting::ExportManuscript book;
  book.title = u"Book";
  const auto title = [](int level, std::u16string text) { return HeadingBlock{level, std::move(text), {}, true}; };
  book.documents = {{u"Opening", false, 0, {para(u"Before.")}},
                    {u"One", false, 0, {title(1, u"One"), para(u"First.")}},
                    {u"Two", false, 0, {title(2, u"Two")}},
                    {u"Three", false, 0, {title(1, u"Three"), para(u"Third.")}}};
  const std::pair<std::string, std::string> files[] = {
      {"Book.md", "Before.\n\n# One\n\nFirst.\n\n## Two\n\n# Three\n\nThird.\n"},
      {"Book.docx", exporting::exportDocx(book, std::chrono::system_clock::from_time_t(0))},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    ProjectSummary made = awaitTask(service().importAsNewProject(name, bytesOf(bytes), format::ProjectType::novel));
    awaitTask(library.session->open(made));
    std::vector<std::optional<std::string>> roles;
    for (const auto& node : library.structure().draft().children) roles.push_back(node.role);
    EXPECT_EQ(roles, (std::vector<std::optional<std::string>>{std::nullopt, "heading1", "heading2", "heading1"}));
    ExportService exports(*library.session, PdfFontSource{}, [] { return std::chrono::system_clock::from_time_t(0); });
    const std::string markdown =
        awaitTask(exports.exportFile(ExportFormat::markdown, false, {library.structure().draft().id}));
    EXPECT_TRUE(markdown.ends_with("\n\nBefore.\n\n# One\n\nFirst.\n\n## Two\n\n# Three\n\nThird.\n")) << markdown;
  }
}

// Each match's group in the text, in order.
std::vector<std::string> matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str() + ((*it).size() > 2 ? " " + (*it)[2].str() : ""));
  }
  return found;
}

// A book of chapters whose headings ("##") start its texts, with sections
// ("###") in them, one of which opens its chapter's text: its EPUB lists
// each chapter once, the EPUB and Word files keep each section below its
// chapter, and its Markdown export read again makes the same texts.
TEST_F(ImportServiceTest, AnImportedBooksChaptersExportOnceWithTheirSectionsBelowThem) {
  const std::string book =
      exporting::testing::readFile(std::string(TAVRO_MARKDOWN_FIXTURES) + "/chapters-with-sections.md");
  ProjectSummary made = awaitTask(service().importAsNewProject("Guide.md", bytesOf(book), format::ProjectType::novel));
  awaitTask(library.session->open(made));
  std::vector<std::string> texts;
  for (const auto& node : library.structure().draft().children) texts.push_back(node.title);
  ASSERT_EQ(texts, (std::vector<std::string>{"Data Types", "Functions"}));
  ExportService exports(*library.session, PdfFontSource{}, [] { return std::chrono::system_clock::from_time_t(0); });
  const auto exported = [&](ExportFormat format) {
    return awaitTask(exports.exportFile(format, true, {library.structure().draft().id}));
  };

  const std::string epub = exported(ExportFormat::epub);
  const exporting::ZipReader entries(epub);
  const std::string nav = entries.read("OEBPS/nav.xhtml").value_or("");
  EXPECT_EQ(matches(nav.substr(0, nav.find("</nav>")), "<a href=\"[^\"]*\">([^<]*)</a>"), texts) << nav;
  const std::string chapters =
      entries.read("OEBPS/chapter-001.xhtml").value_or("") + entries.read("OEBPS/chapter-002.xhtml").value_or("");
  EXPECT_EQ(matches(chapters, "<(h[1-6])>([^<]*)</h"),
            (std::vector<std::string>{"h2 Data Types", "h3 Scalar Types", "h3 Compound Types", "h2 Functions"}))
      << chapters;

  const std::string docx = exported(ExportFormat::docx);
  const std::string document = exporting::ZipReader(docx).read("word/document.xml").value_or("");
  EXPECT_EQ(matches(document, "<w:pStyle w:val=\"(Heading[1-6])\"/>(?:<[^>]*>)*([^<]*)</w:t>"),
            (std::vector<std::string>{"Heading2 Data Types", "Heading3 Scalar Types", "Heading3 Compound Types",
                                      "Heading2 Functions"}))
      << document;

  const std::string markdown = exported(ExportFormat::markdown);
  std::vector<std::string> readAgain;
  for (const auto& text : exporting::importMarkdown(platform::toUtf16(markdown), u"Guide")) {
    readAgain.push_back(platform::toUtf8(text.title));
  }
  EXPECT_EQ(readAgain, texts) << markdown;
}

// A file of chapters long enough for its reading to report progress, in
// Markdown or, by its name, in plain text.
std::string longChapters(std::string_view name = "Long.md") {
  std::string text;
  for (int chapter = 0; chapter < 3; ++chapter) {
    text += (name.ends_with(".txt") ? "Chapter " : "# Chapter ") + std::to_string(chapter) + "\n\n";
    for (int line = 0; line < 6000; ++line) text += "Rain on the glass.\n\n";
  }
  return text;
}

// A stopped import leaves nothing of itself, whenever it is stopped: no
// project folder or row, no document, no change to the open project. One
// stopped while a document's written copy is staged or checked puts none in
// place, and one stopped while it is staged reads nothing back.
TEST_F(ImportServiceTest, AStoppedImportLeavesNothingWheneverItIsStopped) {
  enum class Staging { untouched, stoppedWhileStaged, stoppedWhileChecked };
  struct Case {
    const char* when;
    std::function<bool(double)> stopsAt;  // given each progress report
    Staging staging = Staging::untouched;
  };
  const Case cases[] = {
      {"before it starts", nullptr},
      {"while the file is read", [](double done) { return done < 0.5; }},
      {"while the first document is staged", nullptr, Staging::stoppedWhileStaged},
      {"while the first document is checked", nullptr, Staging::stoppedWhileChecked},
      {"once the first document is written", [](double done) { return done >= 0.5; }},
  };
  library.create("Existing", format::ProjectType::novel);
  const auto texts = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(library.session->current()->summary.path) / "text")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  for (const std::string name : {"Long.md", "Long.txt"}) {
    const std::vector<std::uint8_t> file = bytesOf(longChapters(name));
    for (const Case& c : cases) {
      for (const bool intoCurrent : {false, true}) {
        // The open project's writes go through the session's own folder,
        // which tells nothing of its staging.
        const bool whileWritten = c.staging != Staging::untouched;
        if (whileWritten && intoCurrent) continue;
        SCOPED_TRACE(name + ", " + c.when + (intoCurrent ? ", into the open project" : ", as a new project"));
        const auto folders = projectFolders();
        const auto draft = library.structure().draft();
        const auto textsBefore = texts();
        platform::CancellationSource stop;
        if (!c.stopsAt && !whileWritten) stop.cancel();
        writes->placed = 0;
        writes->readsOfStaged = 0;
        const std::function<void()> stopping = [&] { stop.cancel(); };
        writes->staged = c.staging == Staging::stoppedWhileStaged ? stopping : nullptr;
        writes->stagedRead = c.staging == Staging::stoppedWhileChecked ? stopping : nullptr;
        std::vector<double> reported;
        ImportProgress progress = [&](double done) {
          reported.push_back(done);
          if (c.stopsAt && c.stopsAt(done)) stop.cancel();
        };
        ImportService imports = service();
        if (intoCurrent) {
          EXPECT_THROW(awaitTask(imports.importIntoCurrent(name, file, stop.token(), progress)),
                       platform::CancelledError);
        } else {
          EXPECT_THROW(
              awaitTask(imports.importAsNewProject(name, file, format::ProjectType::novel, stop.token(), progress)),
              platform::CancelledError);
        }
        if (c.stopsAt) {
          EXPECT_TRUE(std::any_of(reported.begin(), reported.end(), c.stopsAt));
        }
        EXPECT_EQ(projectFolders(), folders);
        EXPECT_EQ(awaitTask(library.projects->list()).size(), 1u);
        EXPECT_EQ(library.structure().draft(), draft);
        EXPECT_EQ(texts(), textsBefore);
        if (whileWritten) {
          EXPECT_EQ(writes->placed, 0);
          EXPECT_EQ(writes->readsOfStaged, c.staging == Staging::stoppedWhileChecked ? 1 : 0);
        }
      }
    }
  }
  writes->staged = nullptr;
  writes->stagedRead = nullptr;
}

TEST_F(ImportServiceTest, ProgressRisesToTheWholeAsTheFileIsReadAndWritten) {
  for (const std::string name : {"Long.md", "Long.txt"}) {
    SCOPED_TRACE(name);
    std::vector<double> reported;
    awaitTask(service().importAsNewProject(name, bytesOf(longChapters(name)), format::ProjectType::novel, {},
                                           [&](double done) { reported.push_back(done); }));
    ASSERT_FALSE(reported.empty());
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GT(reported.front(), 0.0);
    EXPECT_LT(reported.front(), 0.5);  // the reading reports too
    EXPECT_EQ(reported.back(), 1.0);
  }
}

// A script of every element that may run over several lines, as other
// screenwriting programs write them.
const std::string kLongElements =
    "Title: Ping\n\nINT. HALL - DAY #4#\n\nHe runs.\nHe falls.\n\nPING\nline one\nline two\n(beat)\nline three\n\n"
    "> THE END <\n";

TEST_F(ImportServiceTest, ScriptElementsOverSeveralLinesAreWrittenAndExportedWhole) {
  library.create("Play", format::ProjectType::screenplay);
  ImportResult result = awaitTask(service().importIntoCurrent("Ping.fountain", bytesOf(kLongElements)));
  ASSERT_EQ(result.nodeIds.size(), 1u);
  const format::BinderNode* node = library.structure().find(result.nodeIds[0]);
  ASSERT_NE(node, nullptr);
  const format::DocumentText stored = awaitTask(library.folder().readText(*node->file));
  std::vector<std::pair<ParagraphKind, std::u16string>> paragraphs;
  for (const auto& paragraph : stored.paragraphs()) paragraphs.emplace_back(paragraph.kind(), paragraph.plainText());
  using P = ParagraphKind;
  EXPECT_EQ(paragraphs, (std::vector<std::pair<P, std::u16string>>{{P::sceneHeading, u"INT. HALL - DAY #4#"},
                                                                   {P::action, u"He runs.\u2028He falls."},
                                                                   {P::character, u"PING"},
                                                                   {P::dialogue, u"line one\u2028line two"},
                                                                   {P::parenthetical, u"beat"},
                                                                   {P::dialogue, u"line three"},
                                                                   {P::heading1, u"THE END"}}));
  // Exported and read again, the same elements come back.
  ExportService exports(*library.session, PdfFontSource{}, [] { return std::chrono::system_clock::from_time_t(0); });
  const std::string imported = library.structure().draft().children.back().id;
  const std::string fountain = awaitTask(exports.exportFile(ExportFormat::fountain, false, {imported}));
  const auto again = ImportService::parse("Again.fountain", bytesOf(fountain));
  ASSERT_EQ(again.size(), 1u) << fountain;
  std::vector<std::pair<P, std::u16string>> readBack;
  const format::DocumentText read = ImportService::toText(again[0].blocks);
  for (const auto& paragraph : read.paragraphs()) {
    readBack.emplace_back(paragraph.kind(), paragraph.plainText());
  }
  EXPECT_EQ(readBack, paragraphs) << fountain;
}

// A script's emphasis is stored with its elements, and written back as
// Fountain marks, the author's own asterisks escaped.
// A screenplay among the export library's fixtures.
std::string fountainFixture(const std::string& name) {
  std::ifstream in(std::string(TAVRO_FOUNTAIN_FIXTURES) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Emphasis opened at a line's end inside a speech and closed on the next
// line once stayed as literal marks and was exported escaped: it is kept
// in the scene and written back as marks.
TEST_F(ImportServiceTest, FountainEmphasisOverALineEndIsKeptAndExportedAsMarks) {
  library.create("Play", format::ProjectType::screenplay);
  const std::string source = fountainFixture("emphasis-across-lines.fountain");
  ASSERT_FALSE(source.empty());
  ImportResult result = awaitTask(service().importIntoCurrent("Fire.fountain", bytesOf(source)));
  ASSERT_EQ(result.nodeIds.size(), 1u);
  const format::DocumentText stored =
      awaitTask(library.folder().readText(*library.structure().find(result.nodeIds[0])->file));
  ASSERT_EQ(stored.paragraphs().size(), 4u);
  using R = format::Run;
  EXPECT_EQ(stored.paragraphs()[2].runs(), (std::vector<R>{{u"And the fire came down, "},
                                                           {u"all\u2028of it", true},
                                                           {u", on the "},
                                                           {u"hill\u2028and the town", false, true},
                                                           {u".\u2028A lone * star stays."}}));
  ExportService exports(*library.session, PdfFontSource{}, [] { return std::chrono::system_clock::from_time_t(0); });
  const std::string fountain =
      awaitTask(exports.exportFile(ExportFormat::fountain, false, {library.structure().draft().children.back().id}));
  for (const char* line : {"And the fire came down, *all*\n*of it*, on the **hill**\n**and the town**.\n",
                           "A lone \\* star stays.\n", "The *crowd*\n*waits*.\n"}) {
    EXPECT_NE(fountain.find(line), std::string::npos) << line << "\n" << fountain;
  }
}

TEST_F(ImportServiceTest, FountainEmphasisIsKeptAndExportedAgain) {
  library.create("Play", format::ProjectType::screenplay);
  const std::string source = fountainFixture("emphasis.fountain");
  ASSERT_FALSE(source.empty());
  ImportResult result = awaitTask(service().importIntoCurrent("Marks.fountain", bytesOf(source)));
  ASSERT_EQ(result.nodeIds.size(), 1u);
  const format::BinderNode* node = library.structure().find(result.nodeIds[0]);
  ASSERT_NE(node, nullptr);
  const format::DocumentText stored = awaitTask(library.folder().readText(*node->file));
  ASSERT_EQ(stored.paragraphs().size(), 6u);
  using R = format::Run;
  EXPECT_EQ(stored.paragraphs()[1].runs(), (std::vector<R>{{u"She "},
                                                           {u"waits", true},
                                                           {u", "},
                                                           {u"long", false, true},
                                                           {u", "},
                                                           {u"underlined", true},
                                                           {u", "},
                                                           {u"both", true, true},
                                                           {u"."}}));
  EXPECT_EQ(stored.paragraphs()[3].runs(), (std::vector<R>{{u"softly", true}}));
  EXPECT_EQ(stored.paragraphs()[5].runs(), (std::vector<R>{{u"THE END", false, true}}));
  ExportService exports(*library.session, PdfFontSource{}, [] { return std::chrono::system_clock::from_time_t(0); });
  const std::string imported = library.structure().draft().children.back().id;
  const std::string fountain = awaitTask(exports.exportFile(ExportFormat::fountain, false, {imported}));
  for (const char* line :
       {"INT. **HOUSE** - DAY\n", "She *waits*, **long**, *underlined*, ***both***.\n", "(*softly*)\n",
        "It is *you*. Two \\* stars\\*, 5 \\* 3 and snake\\_case.\n", ">**THE END**<\n"}) {
    EXPECT_NE(fountain.find(line), std::string::npos) << line << "\n" << fountain;
  }
  // Centred text prints in its emphasis in DOCX, and reads back so.
  const std::string docx = awaitTask(exports.exportFile(ExportFormat::docx, false, {imported}));
  std::vector<exporting::ExportBlock> read;
  for (const exporting::ImportedDocument& document : exporting::importDocx(docx, u"f")) {
    read.insert(read.end(), document.blocks.begin(), document.blocks.end());
  }
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.back(), exporting::ExportBlock(exporting::scriptBlock(exporting::ScriptElementKind::actHeading,
                                                                       {{u"THE END", false, true}})));
}

// A Word file of two paragraphs without headings: one document, named after the file.
std::string smallDocx() {
  exporting::ZipWriter zip(std::chrono::system_clock::time_point{});
  zip.add("word/document.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
          "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
          "<w:p><w:r><w:t>The road bent.</w:t></w:r></w:p><w:p><w:r><w:t>Rain.</w:t></w:r></w:p>"
          "</w:body></w:document>");
  return zip.finish();
}

class ImportReadingTest : public ImportServiceTest {
 protected:
  struct Case {
    std::string name;
    std::string bytes;
    bool intoCurrent;
    std::string outcome;
  };

  // What the import left: the new project's or the new folder's title and
  // its documents' titles, or the failure's words.
  platform::Task<std::string> outcomeOf(ImportService& imports, Case c) {
    try {
      if (c.intoCurrent) {
        platform::Task<ImportResult> importing = imports.importIntoCurrent(c.name, bytesOf(c.bytes));
        const ImportResult result = co_await importing;
        for (const auto& folder : library.structure().draft().children) {
          if (!folder.children.empty() && folder.children.front().id == result.nodeIds.at(0))
            co_return titlesIn(folder);
        }
        co_return "no folder holds the imported documents";
      }
      platform::Task<ProjectSummary> importing =
          imports.importAsNewProject(c.name, bytesOf(c.bytes), ImportService::typeFor(c.name));
      const ProjectSummary made = co_await importing;
      format::ProjectFolder folder(std::make_shared<format::LocalFsBackend>(made.path));
      platform::Task<format::Structure> reading = folder.readStructure();
      const format::Structure structure = co_await reading;
      format::BinderNode draft = structure.draft();
      draft.title = made.title;
      co_return titlesIn(draft);
    } catch (const std::exception& failure) {
      co_return failure.what();
    }
  }

  static std::string titlesIn(const format::BinderNode& node) {
    std::string titles = node.title + ":";
    for (const auto& child : node.children) titles += " " + child.title;
    return titles;
  }
};

// The file is read into documents on the service's reader: while the reader
// is held no import gets past reading, nothing is made and the open project
// stays as it was; once it is free every import ends as it always did,
// refusals word for word.
TEST_F(ImportReadingTest, ReadsTheFileOnTheWorkerItIsGiven) {
  library.create("Open", format::ProjectType::novel);
  const std::size_t draftBefore = library.structure().draft().children.size();
  const std::vector<std::string> foldersBefore = projectFolders();
  const Case cases[] = {
      {"Road.docx", smallDocx(), false, "Road: Road"},
      {"Notes.md", kThreeChapters, true, "Imported: Notes: One Two Three"},
      {"Letters.docx", smallDocx(), true, "Imported: Letters: Letters"},
      {"Broken.docx", "PK but no zip", false, "Not a DOCX (zip) file: Not a zip archive"},
      {"Blank.md", "  \n", false, "Nothing to import in this file"},
      {"story.odt", "x", true, "Tavro can import .md, .txt, .docx and .fountain files"},
  };
  const auto reader = std::make_shared<platform::Worker>("import-test");
  std::promise<void> release;
  auto holding =
      reader->run([gate = release.get_future().share()](const platform::CancellationToken&) { gate.wait(); });
  ImportService imports(*library.session, *library.projects, {}, reader);
  std::vector<platform::Task<std::string>> outcomes;
  for (const Case& c : cases) outcomes.push_back(outcomeOf(imports, c));
  platform::testing::runUntilIdle();
  for (std::size_t i = 0; i < outcomes.size(); ++i) EXPECT_FALSE(outcomes[i].isDone()) << cases[i].name;
  EXPECT_EQ(projectFolders(), foldersBefore);
  EXPECT_EQ(library.structure().draft().children.size(), draftBefore);

  release.set_value();
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_EQ(platform::testing::waitUntilDone(outcomes[i]), cases[i].outcome) << cases[i].name;
  }
  EXPECT_EQ(projectFolders().size(), foldersBefore.size() + 1);
  EXPECT_EQ(library.structure().draft().children.size(), draftBefore + 2);
  platform::testing::waitUntilDone(holding);
}

}  // namespace
}  // namespace tavro::data

namespace tavro::data {
namespace {

// Runs a shell command in folder; false when it fails.
bool run(const fs::path& folder, const std::string& command) {
  return std::system(("cd '" + folder.string() + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a document reads as: its blocks' texts, emphasis marked *like this*
// for italic and **like this** for bold.
std::u16string marked(const exporting::ImportedDocument& document) {
  std::u16string text;
  for (const auto& block : document.blocks) {
    if (const auto* paragraph = std::get_if<exporting::ParagraphBlock>(&block)) {
      for (const auto& run : paragraph->runs) {
        std::u16string mark = run.bold ? u"**" : run.italic ? u"*" : u"";
        text += mark + run.text + mark;
      }
    } else {
      text += exporting::plainText(block);
    }
    text += u"|";
  }
  return text;
}

TEST(ImportOtherWritersTest, DocxFromPandocAndLibreOfficeKeepsHeadingsEmphasisAndFootnotes) {
  platform::testing::TempFolder folder;
  std::ofstream(folder.path() / "source.md")
      << "# One\n\nThe *sea* was **loud**.[^1]\n\n[^1]: Tides turn.\n\n# Two\n\nSecond.\n";
  std::ofstream(folder.path() / "source.html")
      << "<html><body><h1>One</h1><p>The <i>sea</i> was <b>loud</b>.</p><h1>Two</h1><p>Second.</p></body></html>";
  ASSERT_TRUE(run(folder.path(), "pandoc source.md -o pandoc.docx"));
  ASSERT_TRUE(run(folder.path(), "soffice -env:UserInstallation=file://" + (folder.path() / "profile").string() +
                                     " --headless --convert-to 'docx:MS Word 2007 XML' source.html"));

  for (const char* name : {"pandoc.docx", "source.docx"}) {
    auto documents = ImportService::parse(name, fileBytes(folder.path() / name));
    ASSERT_EQ(documents.size(), 2u) << name;
    EXPECT_EQ(documents[0].title, u"One") << name;
    EXPECT_EQ(documents[1].title, u"Two") << name;
    const std::u16string first = marked(documents[0]);
    EXPECT_NE(first.find(u"*sea*"), std::u16string::npos) << name << ": " << platform::toUtf8(first);
    EXPECT_NE(first.find(u"**loud**"), std::u16string::npos) << name << ": " << platform::toUtf8(first);
    if (std::string(name) == "pandoc.docx") {
      EXPECT_NE(first.find(u"Tides turn."), std::u16string::npos) << platform::toUtf8(first);
    }
  }
}

}  // namespace
}  // namespace tavro::data
