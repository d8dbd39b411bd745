/*
 * Keeps decoded UTF-16 units beside two run lists, one for their source bytes and one for their
 * styles. Appending lengthens the last run or opens another, so both lists stay sorted by first
 * unit. Reading finds a unit's run by binary search and computes its byte range from the run's
 * start and step.
 */
#include "tavro_rtf/model.hpp"

#include <algorithm>

namespace tavro::rtf {
namespace {

// The last element whose first unit is at or before index.
template <typename Runs>
auto runHolding(const Runs& runs, std::size_t index) {
  const auto after = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](std::size_t i, const auto& run) { return i < run.firstUnit; });
  // Needs a run at or before index; the first append opens both lists at unit 0.
  return after - 1;
}

}  // namespace

void DecodedUnits::append(char16_t unit, std::int32_t style, std::int64_t start, std::int64_t end) {
  const std::size_t index = text_.size();
  text_.push_back(unit);
  const std::int64_t step = end - start;
  bool continues = false;
  if (!stretches_.empty()) {
    const Stretch& last = stretches_.back();
    const auto count = static_cast<std::int64_t>(index - last.firstUnit);
    // Units at bytes 10-11 and 11-12 share a stretch of step 1; one at 12-16 opens another.
    continues = last.step == step && last.start + count * step == start;
  }
  if (!continues) stretches_.push_back(Stretch{index, start, step});
  if (styleRuns_.empty() || styleRuns_.back().style != style) styleRuns_.push_back(StyleRun{index, style});
}

// One byte becomes one unit, so the bytes must be below 0x80.
void DecodedUnits::appendAscii(std::string_view bytes, std::int32_t style, std::int64_t start) {
  if (bytes.empty()) return;
  append(static_cast<char16_t>(bytes.front()), style, start, start + 1);
  // The rest continue the stretch and the style run the first one is in.
  text_.append(bytes.begin() + 1, bytes.end());
}

void DecodedUnits::extendLast(std::int64_t end) {
  if (text_.empty()) return;
  const std::size_t index = text_.size() - 1;
  const DecodedUnit unit = (*this)[index];
  // Changing a shared step would move earlier units' ranges, so the last unit first gets its own
  // stretch.
  if (stretches_.back().firstUnit != index) stretches_.push_back(Stretch{index, unit.start, 0});
  stretches_.back().step = end - unit.start;
}

DecodedUnit DecodedUnits::operator[](std::size_t index) const {
  const auto stretch = runHolding(stretches_, index);
  const std::int64_t start = stretch->start + static_cast<std::int64_t>(index - stretch->firstUnit) * stretch->step;
  return DecodedUnit{text_[index], runHolding(styleRuns_, index)->style, start, start + stretch->step};
}

std::pair<std::int32_t, std::size_t> DecodedUnits::styleRunAt(std::size_t index) const {
  const auto run = runHolding(styleRuns_, index);
  const auto next = run + 1;
  // The end is exclusive; the last run reaches the text's end.
  return {run->style, next == styleRuns_.end() ? text_.size() : next->firstUnit};
}

}  // namespace tavro::rtf
