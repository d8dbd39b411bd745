#pragma once

#include "tavro/editor/changeset_model.hpp"
#include "tavro/editor/word_diff.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the review shows of each item's change, made on a worker thread: a
// review of many paragraphs as long as a paragraph may be takes seconds to
// compare, and the window answers meanwhile.
namespace tavro::ui {

// One item's comparison: its diff (none where the item shows none), that
// diff cut into the pieces it is drawn in, what screen readers hear of it,
// and the name of the item's accept switch.
struct ItemComparison {
  std::vector<editor::DiffSegment> diff;
  std::vector<std::vector<editor::DiffSegment>> pieces;
  std::string spoken;
  std::string acceptName;
};
ItemComparison compareItem(const editor::ChangesetItem& item);

// Compares items in their order on a worker, a batch of at most about
// kBatchBytes of text at a time, and hands each comparison to onCompared on
// the main loop. The next batch is asked for only once the last one was
// handed over, so that dropping this stops the work after the batch under
// way, and nothing is handed over after. onEnded runs on the main loop once
// the worker has ended, whether every item was compared or not. Dropping
// this also ends the batch under way at the item being compared; compare
// runs on the worker (compareItem but in the tests that hold it there).
class ReviewComparisons {
 public:
  static constexpr std::size_t kBatchBytes = 400'000;
  using OnCompared = std::function<void(std::size_t index, ItemComparison comparison)>;
  using Compare = std::function<ItemComparison(const editor::ChangesetItem& item)>;

  ReviewComparisons(std::vector<editor::ChangesetItem> items, OnCompared onCompared,
                    std::function<void()> onEnded = nullptr, Compare compare = compareItem);
  ~ReviewComparisons();
  ReviewComparisons(const ReviewComparisons&) = delete;
  ReviewComparisons& operator=(const ReviewComparisons&) = delete;

  struct Run;  // the work under way, which outlives this until its batch ends

 private:
  std::shared_ptr<Run> run_;
};

}  // namespace tavro::ui
