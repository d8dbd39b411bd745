// The staged copy of a document that Apply changes paragraph by paragraph.
#include "../../src/editor/staged_document.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

format::Paragraph stagedParagraph(std::string id, std::u16string text) {
  return format::Paragraph(std::move(id), {format::Run{std::move(text)}});
}

// A paragraph id written twice (by hand, say) names its first paragraph, as
// a walk through the document would find it: the first takes the edit, and
// what is put in after it goes after the first.
TEST(StagedDocument, ARepeatedIdNamesItsFirstParagraph) {
  const format::DocumentText read({stagedParagraph("a00000", u"Tom left."), stagedParagraph("a00000", u"Tom stayed."),
                                   stagedParagraph("b00000", u"End.")});
  const std::pair<const char*, std::function<void(StagedDocument&)>> changes[] = {
      {"replaced", [](StagedDocument& staged) { staged.replace("a00000", stagedParagraph("a00000", u"Ann left.")); }},
      {"put in after",
       [](StagedDocument& staged) { staged.insert("a00000", {stagedParagraph("c00000", u"Ann came.")}); }},
  };
  const std::u16string expected[] = {u"Ann left.\nTom stayed.\nEnd.", u"Tom left.\nAnn came.\nTom stayed.\nEnd."};
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(changes[i].first);
    StagedDocument staged(read);
    ASSERT_NE(staged.find("a00000"), nullptr);
    EXPECT_EQ(staged.find("a00000")->plainText(), u"Tom left.");
    changes[i].second(staged);
    EXPECT_EQ(staged.document().plainText(), expected[i]);
  }
}

}  // namespace
}  // namespace tavro::editor
