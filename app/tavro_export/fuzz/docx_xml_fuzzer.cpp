#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.hpp"
#include "tavro_export/docx.hpp"
#include "tavro_export/zip_writer.hpp"

// The XML of a Word document reaches the reader unchanged: the input holds
// the main part, the styles, the footnotes, the endnotes, the numbering and
// the comments, apart by a line "@@part@@", and goes into a package of
// stored entries, so every mutation lands in the XML rather than in the zip
// around it. Parts the input does not reach are empty.
namespace {

constexpr std::string_view kSeparator = "\n@@part@@\n";

constexpr const char* kMainRelations =
    R"(<?xml version="1.0" encoding="UTF-8"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes" Target="footnotes.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes" Target="endnotes.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)"
    R"(</Relationships>)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::exporting;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::array<std::string, 6> parts;
  for (std::string& part : parts) {
    const std::size_t end = rest.find(kSeparator);
    part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
  }
  ZipWriter zip{std::chrono::system_clock::time_point()};
  zip.add("word/document.xml", std::move(parts[0]), ZipWriter::Method::stored);
  zip.add("word/styles.xml", std::move(parts[1]), ZipWriter::Method::stored);
  zip.add("word/footnotes.xml", std::move(parts[2]), ZipWriter::Method::stored);
  zip.add("word/endnotes.xml", std::move(parts[3]), ZipWriter::Method::stored);
  zip.add("word/numbering.xml", std::move(parts[4]), ZipWriter::Method::stored);
  zip.add("word/comments.xml", std::move(parts[5]), ZipWriter::Method::stored);
  zip.add("word/_rels/document.xml.rels", kMainRelations, ZipWriter::Method::stored);
  const std::string package = zip.finish();
  try {
    fuzz::checkDocuments(importDocx(package, u"fuzz"));
  } catch (const ImportFormatError&) {
  }
  return 0;
}
