/*
 * Turns the XML of a comments file into a map that the converter looks up by identifier. The bytes
 * are decoded, parsed into a tree and walked from the root. A comment whose text is itself RTF
 * goes through ScrivRtfConverter, with no comments of its own to look up.
 */
#include "tavro_scriv_import/comments.hpp"

#include "tavro_scriv_import/convert.hpp"
#include "unicode_space.hpp"

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_scriv/text_decoding.hpp>
#include <tavro_scriv/xml_tree.hpp>

namespace tavro::scriv {
namespace {

// A comment written as a whole RTF document: its paragraphs on one line.
std::u16string rtfCommentText(const std::string& rtf) {
  // Notes inside the comment stay in its text as brackets; as carried notes they would be lost,
  // since just the paragraphs are read here.
  ConvertOptions options;
  options.notesInline = true;
  const ConvertedText converted = ScrivRtfConverter::convert(Bytes(rtf.begin(), rtf.end()), options);
  std::u16string text;
  for (std::size_t i = 0; i < converted.paragraphs.size(); ++i) {
    if (i > 0) text += u' ';
    for (const format::Run& run : converted.paragraphs[i].second) text += run.text;
  }
  return trimmed(text);
}

void collect(const SpanElement& element, ScrivComments& comments) {
  if (element.name() == "Comment") {
    if (const auto id = element.attr("ID")) {
      const std::u16string inner = trimmed(platform::toUtf16(element.text()));
      ScrivComment comment;
      comment.identifier = platform::toUtf16(*id);
      comment.text = inner.starts_with(u"{\\rtf") ? rtfCommentText(platform::toUtf8(inner)) : inner;
      comment.footnote = element.attr("Footnote") == "Yes";
      // The converter upper-cases a link's target before its lookup, so the key must be upper case
      // too. When two identifiers give the same key, the later comment wins.
      comments[platform::toUpperCase(comment.identifier)] = std::move(comment);
    }
  }
  for (const SpanElementPtr& child : element.elements()) collect(*child, comments);
}

}  // namespace

ScrivComments parseComments(const std::optional<Bytes>& bytes) {
  ScrivComments comments;
  if (!bytes || bytes->empty()) return comments;
  try {
    const SpanDocument document = SpanDocument::parse(decodeUtf8Lossy(*bytes));
    collect(*document.root, comments);
  } catch (const SpanXmlException&) {
    return {};
  }
  return comments;
}

}  // namespace tavro::scriv
