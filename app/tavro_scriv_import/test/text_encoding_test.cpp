/*
 * Encodes small documents with encodeImportedText and judges the result by what the bytes give
 * back. Styled prose is decoded again and compared with its source, a scene heading is looked for
 * in the encoded text, and a paragraph with a line feed in it must end in an exception. documentOf
 * builds the input for these tests, and the path ends in .md for body text and .fountain for the
 * scene heading.
 */
#include "tavro_scriv_import/text_encoding.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/markdown_codec.hpp>

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

using format::DocumentText;
using format::Paragraph;
using format::ParagraphKind;
using TextRun = format::Run;

DocumentText documentOf(std::vector<std::vector<TextRun>> paragraphs, ParagraphKind kind = ParagraphKind::body) {
  std::vector<Paragraph> out;
  // Paragraphs are numbered from 100000 in order, so the second gets "100001" and no two in a
  // document share a number.
  for (std::size_t i = 0; i < paragraphs.size(); ++i) out.emplace_back(std::to_string(100000 + i), paragraphs[i], kind);
  return DocumentText(std::move(out));
}

TEST(ImportedTextEncoding, KeepsStylesThatSurviveTheFormat) {
  const DocumentText document =
      documentOf({{TextRun{u"Plain "}, TextRun{u"bold", false, true}, TextRun{u" and "}, TextRun{u"soft", true, false}},
                  {TextRun{u"Second."}}});
  const EncodedText encoded = encodeImportedText("text/abc.md", document);
  EXPECT_FALSE(encoded.reducedToPlain);
  const DocumentText back = format::markdown::decode(format::stringOf(encoded.bytes));
  EXPECT_EQ(back.plainText(), document.plainText());
  // Equal plain text would not show a lost style, so the runs of the styled paragraph are compared
  // as well.
  EXPECT_EQ(back.paragraphs()[0].runs(), document.paragraphs()[0].runs());
}

TEST(ImportedTextEncoding, ScriptsUseFountainForTheirFiles) {
  const DocumentText script = documentOf({{TextRun{u"INT. KITCHEN - NIGHT"}}}, ParagraphKind::sceneHeading);
  const EncodedText encoded = encodeImportedText("text/abc.fountain", script);
  EXPECT_FALSE(encoded.reducedToPlain);
  EXPECT_NE(format::stringOf(encoded.bytes).find("INT. KITCHEN - NIGHT"), std::string::npos);
}

TEST(ImportedTextEncoding, TextThatCannotComeBackIsRefused) {
  // A raw line feed inside one paragraph reads back as a paragraph break,
  // with styles or without.
  const DocumentText document = documentOf({{TextRun{u"first", true, false}, TextRun{u"\nsecond"}}});
  try {
    encodeImportedText("text/abc.md", document);
    ADD_FAILURE() << "the text was accepted";
  } catch (const format::WriteVerificationException& refusal) {
    EXPECT_EQ(refusal.path(), "text/abc.md");
    EXPECT_EQ(refusal.reason(), "text mismatch");
  }
}

}  // namespace
}  // namespace tavro::scriv
