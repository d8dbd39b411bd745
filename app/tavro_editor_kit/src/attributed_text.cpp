/*
 * Keeps a string of UTF-16 code units together with a list of attribution spans, and moves, cuts
 * or joins the spans as the text changes. A span's start and end are both inside it, so a span
 * over one code unit has them equal; removeText and copyText instead take an end just past the
 * range. The editing methods rebuild the span list first and then call normalise, which sorts it
 * and joins equal spans that touch. The lookups lean on that: they stop early once spans start too
 * late, and take a single span as proof of full cover.
 */
#include "tavro_editor_kit/attributed_text.hpp"

#include "tavro_editor_kit/log.hpp"
#include "tavro_text/offsets.hpp"

#include <algorithm>
#include <set>

namespace tavro::editor_kit {

bool AttributionSpan::operator==(const AttributionSpan& other) const {
  return start == other.start && end == other.end && sameAttribution(attribution, other.attribution);
}

AttributedText::AttributedText(std::u16string text) : text_(std::move(text)) {}

// Clamps the range to the text, so nothing can be added to an empty one. A conflict anywhere in
// the range refuses the whole addition. True means the range now carries the attribution, even if
// it already did.
bool AttributedText::addAttribution(AttributionPtr attribution, int start, int end) {
  start = std::max(start, 0);
  end = std::min(end, length() - 1);
  if (!attribution || start > end) return false;
  for (const auto& span : spans_) {
    const bool overlaps = span.start <= end && start <= span.end;
    if (overlaps && span.attribution->id() == attribution->id() && !span.attribution->equals(*attribution)) {
      logWarning("skipped attribution \"" + attribution->id() + "\" over a conflicting span");
      return false;
    }
  }
  spans_.push_back({std::move(attribution), start, end});
  normalise();
  return true;
}

void AttributedText::removeAttribution(const Attribution& attribution, int start, int end) {
  removeAttributions([&](const Attribution& each) { return each.equals(attribution); }, start, end);
}

void AttributedText::removeAttributions(const AttributionFilter& filter, int start, int end) {
  std::vector<AttributionSpan> kept;
  kept.reserve(spans_.size());
  for (auto& span : spans_) {
    const bool overlaps = span.start <= end && start <= span.end;
    if (!overlaps || !filter(*span.attribution)) {
      kept.push_back(std::move(span));
      continue;
    }
    // What sticks out on either side survives: removing 3 to 5 from a span 0 to 9 leaves 0 to 2
    // and 6 to 9.
    if (span.start < start) kept.push_back({span.attribution, span.start, start - 1});
    if (span.end > end) kept.push_back({span.attribution, end + 1, span.end});
  }
  spans_ = std::move(kept);
  normalise();
}

AttributionSet AttributedText::attributionsAt(int offset) const {
  AttributionSet result;
  for (const auto& span : spans_) {
    if (span.start > offset) break;
    if (span.end >= offset) addToSet(result, span.attribution);
  }
  return result;
}

bool AttributedText::hasAttributionAt(const Attribution& attribution, int offset) const {
  return std::any_of(spans_.begin(), spans_.end(), [&](const AttributionSpan& span) {
    return span.start <= offset && offset <= span.end && span.attribution->equals(attribution);
  });
}

bool AttributedText::hasAttributionThroughout(const Attribution& attribution, int start, int end) const {
  // Equal spans never touch, so one span must cover the whole range.
  return std::any_of(spans_.begin(), spans_.end(), [&](const AttributionSpan& span) {
    return span.start <= start && end <= span.end && span.attribution->equals(attribution);
  });
}

std::vector<AttributionSpan> AttributedText::spansInRange(int start, int end, const AttributionFilter& filter) const {
  std::vector<AttributionSpan> result;
  for (const auto& span : spans_) {
    if (span.start > end) break;
    if (span.end >= start && (!filter || filter(*span.attribution))) result.push_back(span);
  }
  return result;
}

std::vector<CollapsedSpan> AttributedText::collapseSpans() const {
  if (text_.empty()) return {};
  std::set<int> edges{0, length()};
  for (const auto& span : spans_) {
    edges.insert(span.start);
    edges.insert(std::min(span.end + 1, length()));
  }
  std::vector<CollapsedSpan> result;
  // Each pair of neighbouring edges bounds a run with the same attributions throughout, so looking
  // at its first offset is enough. Six code units with bold on 1 to 3 give edges 0, 1, 4, 6 and
  // the runs 0 to 0, 1 to 3 and 4 to 5.
  for (auto it = edges.begin(); std::next(it) != edges.end(); ++it) {
    const int start = *it;
    result.push_back({start, *std::next(it) - 1, attributionsAt(start)});
  }
  return result;
}

// Gives the offset where the text really went, after snapping. The new text carries just the
// attributions passed in, never those of its neighbours.
int AttributedText::insertText(int offset, std::u16string_view inserted, const AttributionSet& attributions) {
  offset = text::snapBack(text_, offset);
  const int count = static_cast<int>(inserted.size());
  if (count == 0) return offset;
  std::vector<AttributionSpan> shifted;
  shifted.reserve(spans_.size() + 1);
  for (const auto& span : spans_) {
    if (span.start >= offset) {
      shifted.push_back({span.attribution, span.start + count, span.end + count});
    } else if (span.end >= offset) {
      // A span across the insertion point does not take the new text in.
      shifted.push_back({span.attribution, span.start, offset - 1});
      // Two units put at 3 into a span 0 to 5 leave 0 to 2 and 5 to 7; passing an equal
      // attribution joins them again as 0 to 7.
      shifted.push_back({span.attribution, offset + count, span.end + count});
    } else {
      shifted.push_back(span);
    }
  }
  spans_ = std::move(shifted);
  text_.insert(static_cast<std::size_t>(offset), inserted);
  normalise();
  // Comes after the text has grown, since addAttribution clamps to the current length.
  for (const auto& attribution : attributions) addAttribution(attribution, offset, offset + count - 1);
  return offset;
}

// Gives the range removed, in offsets from before the removal; it can be wider than asked because
// both ends snap outwards.
std::pair<int, int> AttributedText::removeText(int start, int end) {
  start = text::snapBack(text_, start);
  end = text::snapForward(text_, end);
  if (start >= end) return {start, start};
  const int count = end - start;
  // An end inside the removed range falls back to the unit before it, a start moves to the first
  // unit after it. Removing 2 up to 5 turns a span 3 to 7 into 2 to 4, while one of 2 to 4 becomes
  // 2 to 1 and is dropped.
  auto map = [&](int offset, bool isEnd) {
    if (offset < start) return offset;
    if (offset >= end) return offset - count;
    return isEnd ? start - 1 : start;
  };
  std::vector<AttributionSpan> kept;
  kept.reserve(spans_.size());
  for (const auto& span : spans_) {
    const int newStart = map(span.start, false);
    const int newEnd = map(span.end, true);
    if (newStart <= newEnd) kept.push_back({span.attribution, newStart, newEnd});
  }
  spans_ = std::move(kept);
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
  normalise();
  return {start, end};
}

AttributedText AttributedText::copyText(int start, int end) const {
  start = text::snapBack(text_, start);
  end = text::snapForward(text_, end);
  AttributedText copy;
  if (start >= end) return copy;
  copy.text_ = text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  for (const auto& span : spans_) {
    if (span.end < start || span.start >= end) continue;
    // Copying 2 up to 6 turns a span 4 to 9 into 2 to 3.
    copy.spans_.push_back({span.attribution, std::max(span.start, start) - start, std::min(span.end, end - 1) - start});
  }
  return copy;
}

void AttributedText::append(const AttributedText& other) {
  // Taken before the text grows, as it is the shift for the added spans.
  const int offset = length();
  text_ += other.text_;
  for (const auto& span : other.spans_) spans_.push_back({span.attribution, span.start + offset, span.end + offset});
  normalise();
}

bool AttributedText::operator==(const AttributedText& other) const {
  return text_ == other.text_ && spans_ == other.spans_;
}

namespace {
bool spanOrder(const AttributionSpan& a, const AttributionSpan& b) {
  if (a.start != b.start) return a.start < b.start;
  if (a.end != b.end) return a.end < b.end;
  // The id settles ties between spans over the same range, whichever was added first.
  return a.attribution->id() < b.attribution->id();
}
}  // namespace

void AttributedText::normalise() {
  std::sort(spans_.begin(), spans_.end(), spanOrder);
  std::vector<AttributionSpan> merged;
  merged.reserve(spans_.size());
  for (auto& span : spans_) {
    // Only the latest equal span can touch this one, as spans come by start.
    auto previous = std::find_if(merged.rbegin(), merged.rend(), [&](const AttributionSpan& each) {
      return each.attribution->equals(*span.attribution);
    });
    // The 1 is there because ends are inclusive: 0 to 2 and 3 to 5 touch and become 0 to 5.
    if (previous != merged.rend() && previous->end + 1 >= span.start) {
      // The later span may lie wholly inside the earlier one, so the end must not shrink.
      previous->end = std::max(previous->end, span.end);
    } else {
      merged.push_back(std::move(span));
    }
  }
  // Merging moved some ends; keep one order so equal texts compare equal.
  std::sort(merged.begin(), merged.end(), spanOrder);
  spans_ = std::move(merged);
}

}  // namespace tavro::editor_kit
