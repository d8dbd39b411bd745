/*
 * Works out the comparisons of a list of changeset items on a worker and hands them back one at a
 * time, in list order. The constructor starts a detached coroutine, compareAll, which sends the
 * items to the worker in batches bounded by text size and calls onCompared after each batch
 * returns. The object and the coroutine share a Run, so destroying the object only cancels, and
 * the coroutine still closes the worker and reports its end.
 */
#include "tavro/ui/changeset_review/review_comparisons.hpp"

#include "tavro/ui/changeset_review/changeset_item_card.hpp"
#include "tavro/ui/diff_text.hpp"

#include <tavro_platform/async/worker.hpp>

#include <exception>
#include <utility>

namespace tavro::ui {

using editor::ChangesetItem;
using platform::CancellationSource;
using platform::CancellationToken;
using platform::Task;

// The pieces, the spoken text and the accept name all come from the same diff, so what is seen and
// what is read out agree.
ItemComparison compareItem(const ChangesetItem& item) {
  ItemComparison comparison;
  comparison.diff = itemDiff(item);
  comparison.pieces = diffPieces(comparison.diff);
  comparison.spoken = DiffText::spokenText(comparison.diff);
  comparison.acceptName = acceptName(item, comparison.diff);
  return comparison;
}

namespace {

// A side that is absent, as in an insertion or a deletion, counts as 0 bytes.
std::size_t textBytes(const ChangesetItem& item) {
  const ItemTexts texts = itemTexts(item);
  return texts.oldText.value_or("").size() + texts.newText.value_or("").size();
}

}  // namespace

struct ReviewComparisons::Run {
  std::vector<ChangesetItem> items;
  OnCompared onCompared;
  std::function<void()> onEnded;
  ReviewComparisons::Compare compare;
  CancellationSource stopped;
  std::shared_ptr<platform::Worker> worker = std::make_shared<platform::Worker>("review-compare");
};

namespace {

using Batch = std::vector<std::pair<std::size_t, ItemComparison>>;

// The batch sits behind a shared pointer, so copying the job does not copy the texts. Either token
// ends the loop early, and the items finished so far are still returned.
Task<Batch> compareOnWorker(platform::Worker& worker, std::vector<std::pair<std::size_t, ChangesetItem>> batch,
                            ReviewComparisons::Compare compare, CancellationToken stopped) {
  auto shared = std::make_shared<std::vector<std::pair<std::size_t, ChangesetItem>>>(std::move(batch));
  return worker.run([shared, compare, stopped](const CancellationToken& closing) {
    Batch out;
    for (const auto& [index, item] : *shared) {
      if (stopped.isCancelled() || closing.isCancelled()) break;
      out.emplace_back(index, compare(item));
    }
    return out;
  });
}

Task<void> compareAll(std::shared_ptr<ReviewComparisons::Run> run) {
  const CancellationToken stopped = run->stopped.token();
  try {
    for (std::size_t next = 0; next < run->items.size() && !stopped.isCancelled();) {
      std::vector<std::pair<std::size_t, ChangesetItem>> batch;
      // The size is tested before an item is added, so the last one may overshoot: with a limit
      // of, say, 100 bytes, items of 60, 60 and 10 go as two and then one. The first item is
      // always taken, so every round moves on.
      for (std::size_t bytes = 0; next < run->items.size() && (batch.empty() || bytes < ReviewComparisons::kBatchBytes);
           ++next) {
        bytes += textBytes(run->items[next]);
        batch.emplace_back(next, run->items[next]);
      }
      // Named, not a temporary of the co_await: the compiler frees such
      // temporaries twice.
      Task<Batch> comparing = compareOnWorker(*run->worker, std::move(batch), run->compare, stopped);
      Batch compared = co_await comparing;
      for (auto& [index, comparison] : compared) {
        // Checked before each callback, as the owner may have gone during the wait or in the
        // callback before.
        if (stopped.isCancelled()) break;
        run->onCompared(index, std::move(comparison));
      }
    }
  } catch (const std::exception&) {
    // A worker that could not take the job leaves the rest uncompared; the
    // review still lists every item.
  }
  // Reached after a full run, a cancelled one or a caught failure alike, so onEnded can be called
  // after the ReviewComparisons object is destroyed.
  co_await run->worker->close();
  if (run->onEnded) run->onEnded();
}

}  // namespace

ReviewComparisons::ReviewComparisons(std::vector<ChangesetItem> items, OnCompared onCompared,
                                     std::function<void()> onEnded, Compare compare)
    : run_(std::make_shared<Run>()) {
  run_->compare = std::move(compare);
  run_->items = std::move(items);
  run_->onCompared = std::move(onCompared);
  run_->onEnded = std::move(onEnded);
  // Started last, because the coroutine reads the fields set above.
  platform::detach(compareAll(run_));
}

ReviewComparisons::~ReviewComparisons() { run_->stopped.cancel(); }

}  // namespace tavro::ui
