#pragma once

#include "tavro_editor_kit/attribution.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::editor_kit {

// One attribution over [start, end]; both ends are inclusive UTF-16 offsets.
struct AttributionSpan {
  AttributionPtr attribution;
  int start = 0;
  int end = 0;

  bool operator==(const AttributionSpan& other) const;
};

// A stretch of text [start, end] (inclusive) with every attribution over it.
struct CollapsedSpan {
  int start = 0;
  int end = 0;
  AttributionSet attributions;
};

using AttributionFilter = std::function<bool(const Attribution&)>;

// UTF-16 text with attribution spans. Text ranges ([start, end)) are end
// exclusive; attribution ranges are end inclusive. Text edits never split a
// surrogate pair: offsets inside a pair move to the pair's edge.
class AttributedText {
 public:
  AttributedText() = default;
  explicit AttributedText(std::u16string text);

  const std::u16string& text() const { return text_; }
  int length() const { return static_cast<int>(text_.size()); }
  bool empty() const { return text_.empty(); }
  // Sorted by start offset.
  const std::vector<AttributionSpan>& spans() const { return spans_; }

  // Adds over [start, end] unless a conflicting attribution (same id, not
  // equal) overlaps the range; such an add is skipped and logged. Gives
  // whether it was added. The range is clamped to the text.
  bool addAttribution(AttributionPtr attribution, int start, int end);
  // Removes the attributions equal to the given one from [start, end].
  void removeAttribution(const Attribution& attribution, int start, int end);
  // Removes every attribution the filter accepts from [start, end].
  void removeAttributions(const AttributionFilter& filter, int start, int end);

  AttributionSet attributionsAt(int offset) const;
  bool hasAttributionAt(const Attribution& attribution, int offset) const;
  // Whether every code unit of [start, end] carries the attribution.
  bool hasAttributionThroughout(const Attribution& attribution, int start, int end) const;
  // Whole spans that intersect [start, end], optionally filtered.
  std::vector<AttributionSpan> spansInRange(int start, int end, const AttributionFilter& filter = {}) const;
  // Consecutive stretches covering the whole text, each with its attributions.
  std::vector<CollapsedSpan> collapseSpans() const;

  // Inserts text carrying exactly the given attributions; spans across the
  // insertion point do not widen over it. Gives the offset actually used.
  int insertText(int offset, std::u16string_view text, const AttributionSet& attributions = {});
  // Removes [start, end) widened to whole characters; gives the range removed.
  std::pair<int, int> removeText(int start, int end);
  AttributedText copyText(int start, int end) const;
  AttributedText copyText(int start) const { return copyText(start, length()); }
  void append(const AttributedText& other);

  bool operator==(const AttributedText& other) const;

 private:
  void normalise();

  std::u16string text_;
  std::vector<AttributionSpan> spans_;
};

}  // namespace tavro::editor_kit
