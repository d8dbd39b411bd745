// RTF written by LibreOffice from documents made here decodes to the same
// text as LibreOffice's own text conversion, apart from white space.
#include "office_support.hpp"
#include "tavro_rtf/document.hpp"
#include "tavro_rtf/utf.hpp"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstring>

namespace tavro::rtf {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::withoutWhiteSpace;

// Stored in each package as Pictures/p.png, the path the picture case's draw:image links to. The
// array holds zero bytes, so its length has to come from sizeof and not from strlen.
constexpr unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
    0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
    0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,
};

// Opens the document and leaves office:text open for a case's body; kContentTail closes the same
// elements in reverse order. A namespace prefix used in a body must be declared here, and a
// text:style-name such as "B" or "I" must match a style defined here.
constexpr const char* kContentHead =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.2">
<office:automatic-styles>
<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
<style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
</office:automatic-styles><office:body><office:text>)";
constexpr const char* kContentTail = "</office:text></office:body></office:document-content>";

// Lists content.xml and the picture under the paths writeOdt stores them at, so a part that is
// renamed or added there has to change here too.
constexpr const char* kManifest = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">
<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
<manifest:file-entry manifest:full-path="Pictures/p.png" manifest:media-type="image/png"/>
</manifest:manifest>)";

struct OfficeCase {
  // Also the stem of the case's .odt, .rtf and .txt files, so two cases must not share a name. It
  // ends up between single quotes in a shell command and must not contain one.
  const char* name;
  const char* body;  // the office:text content
};

// A row added here needs no other code: SetUp writes and converts it and the test compares it.
// Each body is whole block elements, since it is placed directly inside office:text.
const OfficeCase kCases[] = {
    {"formatting",
     "<text:p>Plain <text:span text:style-name=\"B\">bold</text:span> and "
     "<text:span text:style-name=\"I\">italic</text:span> words.</text:p><text:p>Second paragraph.</text:p>"},
    {"footnotes",
     "<text:p>Main text<text:note text:id=\"n1\" "
     "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
     "<text:note-body><text:p>The note.</text:p></text:note-body></text:note> goes on.</text:p>"},
    {"table",
     "<text:p>Before.</text:p><table:table table:name=\"T\"><table:table-column table:number-columns-repeated=\"2\"/>"
     "<table:table-row><table:table-cell><text:p>a1</text:p></table:table-cell><table:table-cell><text:p>b1</text:p>"
     "</table:table-cell></table:table-row><table:table-row><table:table-cell><text:p>a2</text:p></table:table-cell>"
     "<table:table-cell><text:p>b2</text:p></table:table-cell></table:table-row></table:table><text:p>After.</text:p>"},
    {"nonlatin", "<text:p>Ελληνικά, русский, 日本語, עברית, café, “quotes” – dash € and 😀.</text:p>"},
    {"picture",
     "<text:p>Before<draw:frame draw:name=\"img\" text:anchor-type=\"as-char\" svg:width=\"1cm\" svg:height=\"1cm\">"
     "<draw:image xlink:href=\"Pictures/p.png\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/>"
     "</draw:frame>after.</text:p>"},
};

// libzip keeps only the pointer to the data, and the last argument of 0 leaves ownership with the
// caller. The bytes are read when the archive is closed, so they must stay alive and unchanged
// until zip_close returns.
void addFile(zip_t* archive, const char* name, const void* data, std::size_t size, bool stored) {
  zip_source_t* source = zip_source_buffer(archive, data, size, 0);
  ASSERT_NE(source, nullptr);
  const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  ASSERT_GE(index, 0);
  // OpenDocument wants its mimetype entry uncompressed, so that a program can recognise the type
  // from the first bytes of the file without inflating anything.
  if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
}

void writeOdt(const fs::path& path, const std::string& content) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  const std::string mimetype = "application/vnd.oasis.opendocument.text";
  // The mimetype has to be the first entry in the package, so this call stays ahead of the others.
  addFile(archive, "mimetype", mimetype.data(), mimetype.size(), true);
  addFile(archive, "META-INF/manifest.xml", kManifest, std::strlen(kManifest), false);
  addFile(archive, "content.xml", content.data(), content.size(), false);
  addFile(archive, "Pictures/p.png", kOnePixelPng, sizeof kOnePixelPng, false);
  // The archive is written only here, from buffers that include the local mimetype and the
  // caller's content, both still in scope.
  ASSERT_EQ(zip_close(archive), 0);
}

// One test for every document: each LibreOffice start costs over a second,
// its conversion of a few small files next to nothing.
class OfficeRoundTrip : public ::testing::Test {
 protected:
  // The two members tell the test which step failed: an empty folder_ means soffice was not found,
  // while a set folder_ with converted_ still false means a conversion did not succeed.
  void SetUp() override {
    if (!test::officeInstalled()) return;
    folder_ = test::officeFolder("office");
    std::vector<fs::path> files;
    for (const OfficeCase& c : kCases) {
      files.push_back(folder_ / (std::string(c.name) + ".odt"));
      writeOdt(files.back(), std::string(kContentHead) + c.body + kContentTail);
    }
    // Both conversions start from the .odt files, so the expected text never passes through RTF.
    // Each call takes the whole list, which makes two soffice runs however many cases there are;
    // the second is skipped if the first fails.
    converted_ = test::officeConvert(folder_, "rtf", files) && test::officeConvert(folder_, test::kOfficeText, files);
  }

  void TearDown() override {
    // Runs after a failed assertion in the test as well. The LibreOffice profile lies inside this
    // folder and goes with it.
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  fs::path folder_;
  bool converted_ = false;
};

// Compares characters and their order only. The line feed put after each paragraph is stripped
// again with all other white space, so the table case decodes to "Before.a1b1a2b2After." and a
// lost paragraph break would not show here. A byte-order mark in the .txt file is dropped the same
// way.
void expectOfficeText(const fs::path& folder, const OfficeCase& c) {
  const std::string name = c.name;
  const auto document = RtfDocument::parse(readFile(folder / (name + ".rtf")));
  ASSERT_FALSE(document->refusal().has_value()) << document->refusal()->toString();
  std::u16string decoded;
  for (const RtfParagraph& paragraph : document->paragraphs()) decoded += paragraph.plainText() + u"\n";
  const std::u16string expected = withoutWhiteSpace(fromUtf8(readFile(folder / (name + ".txt"))));
  EXPECT_EQ(toUtf8(withoutWhiteSpace(decoded)), toUtf8(expected));
}

TEST_F(OfficeRoundTrip, PlainTextMatchesOfficeTextConversion) {
  // The setup installs LibreOffice, so its absence is a fault of the machine, not a reason to pass.
  ASSERT_FALSE(folder_.empty()) << "LibreOffice (soffice) is not installed; scripts/setup-deps installs it";
  ASSERT_TRUE(converted_) << "LibreOffice failed to convert the documents";
  for (const OfficeCase& c : kCases) {
    // A fatal failure inside expectOfficeText ends that call alone, so the remaining cases still
    // run, and the trace says which one failed.
    SCOPED_TRACE(c.name);
    expectOfficeText(folder_, c);
  }
}

}  // namespace
}  // namespace tavro::rtf
