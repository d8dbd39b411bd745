/*
 * Checks how attribution spans are added, removed, looked up and carried through edits of the text
 * beneath them. Most comparisons go through spansOf(), which reduces spans to id, start and end.
 * Two conventions meet in the numbers: a span's end is its last letter, while the end given to
 * removeText() and copyText() lies one past the last letter.
 */
#include "support.hpp"

#include "tavro_editor_kit/attributed_text.hpp"

#include <gtest/gtest.h>

namespace tavro::editor_kit {
namespace {

using testing::CapturedLog;

// An attribution that carries a value, like a speaker mark: same id, equal
// only when the values match.
class Tagged final : public Attribution {
 public:
  explicit Tagged(std::string value) : value_(std::move(value)) {}
  const std::string& id() const override { return id_; }
  // tagged("anna") and tagged("ben") share an id without being equal, which is what makes them
  // conflict on the same letter.
  bool equals(const Attribution& other) const override {
    const auto* tagged = dynamic_cast<const Tagged*>(&other);
    return tagged != nullptr && tagged->value_ == value_;
  }

 private:
  std::string id_ = "tagged";
  std::string value_;
};

AttributionPtr tagged(std::string value) { return std::make_shared<Tagged>(std::move(value)); }

// Leaves out an attribution's value, so spans of "anna" and "ben" would look alike here; the
// conflict test calls equals() instead.
struct Span {
  std::string id;
  int start;
  int end;
  bool operator==(const Span&) const = default;
};

std::vector<Span> spansOf(const AttributedText& text) {
  std::vector<Span> spans;
  for (const auto& span : text.spans()) spans.push_back({span.attribution->id(), span.start, span.end});
  return spans;
}

TEST(AttributedText, equalAttributionsMergeWhenTheyTouchOrOverlap) {
  AttributedText text(u"abcdefghij");
  text.addAttribution(styles::bold(), 0, 2);
  text.addAttribution(styles::bold(), 3, 4);  // adjacent
  text.addAttribution(styles::bold(), 7, 8);
  text.addAttribution(styles::italics(), 1, 8);
  // 0..2 and 3..4 touch, as no letter lies between them, and become 0..4. Letters 5 and 6 keep
  // 7..8 apart. Spans are listed by start, so italics comes between the two bold ones.
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{"bold", 0, 4}, {"italics", 1, 8}, {"bold", 7, 8}}));
  // Overlaps 0..4 at letter 4 and 7..8 at letter 7, so all three become 0..8.
  text.addAttribution(styles::bold(), 4, 7);  // bridges the gap
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{"bold", 0, 8}, {"italics", 1, 8}}));
}

TEST(AttributedText, conflictingAddIsSkippedAndLoggedWithoutThrowing) {
  // Has to exist before the refused add to catch its message.
  CapturedLog log;
  AttributedText text(u"abcdefghij");
  ASSERT_TRUE(text.addAttribution(tagged("anna"), 2, 5));
  // Letter 5 already belongs to an unequal attribution with the same id, so the whole add is
  // refused, including the free letters 6 and 7.
  EXPECT_FALSE(text.addAttribution(tagged("ben"), 5, 7));
  EXPECT_EQ(log.messages.size(), 1u);
  EXPECT_TRUE(text.addAttribution(tagged("ben"), 6, 8));   // touching is no conflict
  EXPECT_TRUE(text.addAttribution(tagged("anna"), 0, 3));  // equal: merges
  const auto spans = text.spansInRange(0, 9);
  ASSERT_EQ(spans.size(), 2u);
  // The spans 2..5 and 0..3 of "anna" have merged, and the refused 5..7 left no trace.
  EXPECT_EQ(spans[0].start, 0);
  EXPECT_EQ(spans[0].end, 5);
  EXPECT_TRUE(spans[0].attribution->equals(*tagged("anna")));
  EXPECT_EQ(spans[1].start, 6);
  EXPECT_EQ(spans[1].end, 8);
}

TEST(AttributedText, removingFromTheMiddleSplitsTheSpan) {
  AttributedText text(u"abcdefghij");
  text.addAttribution(styles::bold(), 0, 9);
  text.addAttribution(styles::italics(), 0, 9);
  text.removeAttribution(*styles::bold(), 3, 5);
  // Bold 0..9 loses 3..5 and falls into 0..2 and 6..9, while italics over the same letters stays
  // whole.
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{"bold", 0, 2}, {"italics", 0, 9}, {"bold", 6, 9}}));
  text.removeAttributions([](const Attribution&) { return true; }, 0, 9);
  EXPECT_TRUE(text.spans().empty());
}

TEST(AttributedText, lookupsAtOffsetsAndInRanges) {
  AttributedText text(u"abcdefghij");
  text.addAttribution(styles::bold(), 2, 4);
  text.addAttribution(tagged("anna"), 4, 6);
  EXPECT_TRUE(text.attributionsAt(1).empty());
  // Letter 4 is the last of one span and the first of the other, and both count.
  EXPECT_EQ(text.attributionsAt(4).size(), 2u);
  EXPECT_TRUE(text.hasAttributionAt(*styles::bold(), 2));
  EXPECT_FALSE(text.hasAttributionAt(*styles::bold(), 5));
  EXPECT_TRUE(text.hasAttributionThroughout(*styles::bold(), 2, 4));
  EXPECT_FALSE(text.hasAttributionThroughout(*styles::bold(), 2, 5));
  // Whole spans that intersect, filtered by id.
  const auto marks = text.spansInRange(6, 9, [](const Attribution& a) { return a.id() == "tagged"; });
  ASSERT_EQ(marks.size(), 1u);
  // The range 6..9 meets only the last letter of 4..6, yet the span is returned from its own
  // start, not trimmed to 6.
  EXPECT_EQ(marks[0].start, 4);
  EXPECT_EQ(text.spansInRange(7, 9).size(), 0u);
}

TEST(AttributedText, collapsedSpansCoverTheWholeText) {
  AttributedText text(u"abcdefghij");
  text.addAttribution(styles::bold(), 2, 4);
  text.addAttribution(styles::italics(), 4, 6);
  const auto stretches = text.collapseSpans();
  std::vector<std::tuple<int, int, std::size_t>> shape;
  for (const auto& stretch : stretches) shape.emplace_back(stretch.start, stretch.end, stretch.attributions.size());
  // Each triple holds start, end and number of attributions. A new stretch begins wherever the set
  // changes: 2..4 and 4..6 share letter 4, which gives 2..3, 4..4 and 5..6, and the bare letters
  // around them form stretches with none.
  EXPECT_EQ(shape,
            (std::vector<std::tuple<int, int, std::size_t>>{{0, 1, 0}, {2, 3, 1}, {4, 4, 2}, {5, 6, 1}, {7, 9, 0}}));
  EXPECT_TRUE(AttributedText().collapseSpans().empty());
}

TEST(AttributedText, insertedTextCarriesExactlyItsOwnAttributions) {
  struct Case {
    const char* name;
    int offset;
    AttributionSet attributions;
    std::vector<Span> expected;
  };
  // Each case inserts two letters into seven, with bold on 1..4. A plain insertion at 3 cuts the
  // span into 1..2 and 5..6. The edges pass nothing on either: offset 1 pushes the span to 3..6,
  // and offset 5 leaves it at 1..4.
  const std::vector<Case> cases = {
      {"inside a span, plain", 3, {}, {{"bold", 1, 2}, {"bold", 5, 6}}},
      {"inside a span, same style", 3, {styles::bold()}, {{"bold", 1, 6}}},
      {"at the span's start", 1, {}, {{"bold", 3, 6}}},
      {"right after the span", 5, {}, {{"bold", 1, 4}}},
      {"just before the span's last letter", 4, {}, {{"bold", 1, 3}, {"bold", 6, 6}}},
      {"other style inside", 3, {styles::italics()}, {{"bold", 1, 2}, {"italics", 3, 4}, {"bold", 5, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AttributedText text(u"abcdefg");
    text.addAttribution(styles::bold(), 1, 4);
    text.insertText(c.offset, u"XY", c.attributions);
    EXPECT_EQ(text.length(), 9);
    EXPECT_EQ(spansOf(text), c.expected);
  }
}

TEST(AttributedText, removingTextShrinksAndMergesSpans) {
  AttributedText text(u"abcdefghij");
  text.addAttribution(styles::bold(), 0, 2);
  text.addAttribution(styles::bold(), 6, 8);
  text.addAttribution(styles::italics(), 4, 4);
  text.removeText(3, 6);  // the italic letter goes, the bold spans meet
  EXPECT_EQ(text.text(), u"abcghij");
  // Losing three letters moves bold 6..8 to 3..5, where it touches 0..2 and merges with it.
  EXPECT_EQ(spansOf(text), (std::vector<Span>{{"bold", 0, 5}}));
}

TEST(AttributedText, editsNeverSplitASurrogatePair) {
  // "a" + U+1F600 (two code units) + "b"
  AttributedText text(u"a\U0001F600b");
  ASSERT_EQ(text.length(), 4);
  // Offset 2 lies between the two units of the emoji, so the text goes in before it and the call
  // returns 1.
  EXPECT_EQ(text.insertText(2, u"x"), 1);
  EXPECT_EQ(text.text(), u"ax\U0001F600b");
  const auto removed = text.removeText(3, 4);  // the middle of the pair
  // The pair now sits at 2 and 3, so the start widens from 3 to 2. The returned range tells the
  // caller what was really removed.
  EXPECT_EQ(removed, std::make_pair(2, 4));
  EXPECT_EQ(text.text(), u"axb");
  AttributedText pair(u"\U0001F600\U0001F600");
  // Offsets 1 and 3 each fall inside a pair; the start goes back to 0 and the end forward to 4.
  EXPECT_EQ(pair.copyText(1, 3).text(), u"\U0001F600\U0001F600");
}

TEST(AttributedText, copyAndAppendKeepAttributions) {
  AttributedText text(u"abcdef");
  text.addAttribution(styles::bold(), 1, 4);
  const AttributedText tail = text.copyText(3);
  EXPECT_EQ(tail.text(), u"def");
  // A copy's spans count from its own start: of bold 1..4, letters 3 and 4 remain and become 0..1.
  EXPECT_EQ(spansOf(tail), (std::vector<Span>{{"bold", 0, 1}}));
  AttributedText head = text.copyText(0, 3);
  // Shifts the tail's span by the head's three letters, back to 3..4, right behind the head's
  // 1..2.
  head.append(tail);
  EXPECT_EQ(head, text);  // the bold pieces merge again
}

}  // namespace
}  // namespace tavro::editor_kit
