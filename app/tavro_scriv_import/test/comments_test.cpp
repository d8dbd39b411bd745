#include "tavro_scriv_import/comments.hpp"

#include <gtest/gtest.h>

namespace tavro::scriv {
namespace {

std::optional<Bytes> fileOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(CommentsFile, ReadsEveryCommentByUpperCaseIdentifier) {
  const ScrivComments comments =
      parseComments(fileOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Comments><Group>"
                           "<Comment ID=\"a1\">  first  </Comment></Group>"
                           "<Comment ID=\"B2\" Footnote=\"Yes\">a source</Comment>"
                           "<Comment ID=\"c3\" Footnote=\"yes\">split<![CDATA[ by ]]>parts</Comment>"
                           "<Comment>no identifier</Comment>"
                           "<Comment ID=\"r4\"><![CDATA[{\\rtf1\\ansi First\\par Second}]]></Comment>"
                           "<Comment ID=\"A1\">later</Comment></Comments>"));
  ASSERT_EQ(comments.size(), 4u);
  EXPECT_EQ(comments.at(u"A1"), (ScrivComment{u"A1", u"later", false}));
  EXPECT_EQ(comments.at(u"B2"), (ScrivComment{u"B2", u"a source", true}));
  EXPECT_EQ(comments.at(u"C3"), (ScrivComment{u"c3", u"split by parts", false}));
  EXPECT_EQ(comments.at(u"R4").text, u"First Second");
}

TEST(CommentsFile, MissingEmptyOrBrokenFilesHaveNoComments) {
  EXPECT_TRUE(parseComments(std::nullopt).empty());
  EXPECT_TRUE(parseComments(Bytes{}).empty());
  EXPECT_TRUE(parseComments(fileOf("not xml at all <Comment ID=\"x\">")).empty());
  EXPECT_EQ(parseComments(fileOf("<Comments><Comment ID=\"x\">caf\xE9</Comment></Comments>")).at(u"X").text,
            u"caf\uFFFD");
}

}  // namespace
}  // namespace tavro::scriv
