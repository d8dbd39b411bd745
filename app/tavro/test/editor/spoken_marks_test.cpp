#include "tavro/editor/spoken_marks.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;

std::vector<SpokenSpan> spokenSpansOf(OpenEditor& open) {
  DocumentMapping mapping(u"\u2042");
  return SpokenOps(open.ops).collectSpoken(mapping);
}

TEST(SpeakableTest, marksAreSpokenAsTheirReplacements) {
  const std::u16string text = u"Dr Lee met me";
  struct Case {
    int from;
    std::vector<SpokenText> marks;
    std::u16string spoken;
  };
  const Case cases[] = {
      {0, {{0, 2, u"Doctor"}}, u"Doctor Lee met me"},
      {3, {{0, 2, u"Doctor"}}, u"Lee met me"},
      {3, {{2, 6, u"Leigh"}}, u" met me"},  // begins before the range: neither spoken nor read
      {0, {{7, 10, u"greeted"}, {0, 2, u"Doctor"}}, u"Doctor Lee greeted me"},
  };
  for (const auto& c : cases) EXPECT_EQ(speakable(text, c.from, 13, c.marks), c.spoken);
  // A mark that reaches past the end is spoken whole.
  EXPECT_EQ(speakable(text, 0, 8, {{7, 10, u"greeted"}}), u"Dr Lee greeted");
}

TEST(SpokenMarksTest, settingAMarkReplacesOverlappingMarksWholeAndBlankFormsClear) {
  OpenEditor open({paragraph("aaaa", u"Dr Lee met me")});
  SpokenOps spoken(open.ops);
  const SpokenTarget whole{"aaaa", 0, 6, u"Dr Lee", std::nullopt, {}};
  spoken.setSpoken(whole, u" Doctor Lee ", SpeechStyle{SpeechEmotion::tender, std::nullopt});
  EXPECT_EQ(spokenSpansOf(open),
            (std::vector<SpokenSpan>{{"aaaa", 0, 6, u"Doctor Lee", SpeechEmotion::tender, std::nullopt}}));
  spoken.setSpoken({"aaaa", 4, 10, u"ee met", std::nullopt, {}}, u"x");
  EXPECT_EQ(spokenSpansOf(open), (std::vector<SpokenSpan>{{"aaaa", 4, 10, u"x", std::nullopt, std::nullopt}}));
  spoken.setSpoken({"aaaa", 4, 10, u"ee met", std::nullopt, {}}, u"   ");
  EXPECT_TRUE(spokenSpansOf(open).empty());
}

TEST(SpokenMarksTest, theTargetAtACaretIsTheMarkAtOrJustBeforeIt) {
  OpenEditor open({paragraph("aaaa", u"Dr Lee met me")});
  SpokenOps spoken(open.ops);
  spoken.setSpoken({"aaaa", 0, 2, u"Dr", std::nullopt, {}}, u"Doctor", SpeechStyle{std::nullopt, "zezuz"});
  open.caretAt("aaaa", 2);
  const SpokenTarget mark{"aaaa", 0, 2, u"Dr", u"Doctor", SpeechStyle{std::nullopt, "zezuz"}};
  EXPECT_EQ(spoken.spokenTarget(), mark);
  open.caretAt("aaaa", 4);
  EXPECT_FALSE(spoken.spokenTarget());
  open.select({"aaaa", 7}, {"aaaa", 1});
  EXPECT_EQ(spoken.spokenTarget(),
            (SpokenTarget{"aaaa", 1, 7, u"r Lee ", u"Doctor", SpeechStyle{std::nullopt, "zezuz"}}));
}

TEST(SpokenMarksTest, spokenInCarriesTheStyleMarkerOnlyWhenThereIsAStyle) {
  OpenEditor open({paragraph("aaaa", u"Dr Lee met me")});
  SpokenOps spoken(open.ops);
  spoken.setSpoken({"aaaa", 0, 2, u"Dr", std::nullopt, {}}, u"Doctor");
  spoken.setSpoken({"aaaa", 7, 10, u"met", std::nullopt, {}}, u"greeted", SpeechStyle{SpeechEmotion::sad, "qwen"});
  EXPECT_EQ(spoken.spokenIn("aaaa", 0, 13),
            (std::vector<SpokenText>{{0, 2, u"Doctor"}, {7, 10, u"\uE000e=sad;g=qwen\uE001greeted"}}));
  EXPECT_EQ(spoken.spokenMarksIn("aaaa", 1, 2).size(), 1u);
  EXPECT_TRUE(spoken.spokenMarksIn("aaaa", 4, 4).empty());
}

TEST(SpokenMarksTest, storedSpansLoadIntoTheEditorAndComeBack) {
  DocumentMapping mapping(u"\u2042");
  const std::vector<SpokenSpan> spans{{"aaaa", 0, 2, u"Doctor", SpeechEmotion::happy, "zezuz"},
                                      {"aaaa", 11, 40, u"myself", std::nullopt, std::nullopt}};
  const auto loaded = withSpoken(kit::Document::ofNodes({paragraph("aaaa", u"Dr Lee met me")}), spans, mapping);
  OpenEditor open({*loaded.nodes()[0]});
  EXPECT_EQ(spokenSpansOf(open),
            (std::vector<SpokenSpan>{spans[0], {"aaaa", 11, 13, u"myself", std::nullopt, std::nullopt}}));
}

TEST(SpokenSpanJsonTest, optionalKeysOnlyWhenSetAndUnknownEmotionsReadAsNone) {
  const SpokenSpan tender{"aaaa", 1, 3, u"say", SpeechEmotion::tender, std::nullopt};
  EXPECT_EQ(tender.toJson(),
            nlohmann::json::parse(R"({"para":"aaaa","start":1,"end":3,"say":"say","emotion":"tender"})"));
  const auto read = SpokenSpan::fromJson(
      nlohmann::json::parse(R"({"para":"aaaa","start":1.9,"end":3,"say":"say","emotion":"bored","engine":"x"})"));
  EXPECT_EQ(read, (SpokenSpan{"aaaa", 1, 3, u"say", std::nullopt, "x"}));
  EXPECT_THROW(SpokenSpan::fromJson(nlohmann::json::parse(R"({"para":"aaaa","start":"1","end":3,"say":"s"})")),
               std::invalid_argument);
  EXPECT_THROW(SpokenSpan::fromJson(nlohmann::json::parse(R"({"para":"aaaa","start":1,"end":3})")),
               std::invalid_argument);
}

}  // namespace
}  // namespace tavro::editor
