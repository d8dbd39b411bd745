#include "tavro_editor_kit/merge_policy.hpp"

#include "tavro_editor_kit/requests.hpp"

#include <algorithm>

namespace tavro::editor_kit {

bool HistoryTransaction::holdsUndoBoundary() const {
  return holds([](const EditCommand& command) { return dynamic_cast<const UndoBoundaryCommand*>(&command) != nullptr; });
}

bool HistoryTransaction::isSelectionOnly() const {
  return !changes.empty() && std::all_of(changes.begin(), changes.end(), isSelectionChange);
}

bool HistoryTransaction::isTextInputOnly() const {
  bool inserted = false;
  for (const auto& change : changes) {
    if (std::holds_alternative<TextInsertion>(change)) {
      inserted = true;
    } else if (!isSelectionChange(change)) {
      return false;
    }
  }
  return inserted;
}

MergeDecision UndoBoundaryMergePolicy::decide(const HistoryTransaction& newest,
                                              const HistoryTransaction& previous) const {
  return newest.holdsUndoBoundary() || previous.holdsUndoBoundary() ? MergeDecision::doNotMerge
                                                                     : MergeDecision::noOpinion;
}

MergeDecision MergeRepeatSelectionChangesPolicy::decide(const HistoryTransaction& newest,
                                                        const HistoryTransaction& previous) const {
  return newest.isSelectionOnly() && previous.isSelectionOnly() ? MergeDecision::merge : MergeDecision::noOpinion;
}

MergeDecision MergeRapidTextInputPolicy::decide(const HistoryTransaction& newest,
                                                const HistoryTransaction& previous) const {
  if (!newest.isTextInputOnly() || !previous.isTextInputOnly()) return MergeDecision::noOpinion;
  return newest.firstChangeAt - previous.lastChangeAt <= window_ ? MergeDecision::merge : MergeDecision::noOpinion;
}

MergeDecision ChainedMergePolicy::decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const {
  for (const auto& policy : policies_) {
    const auto decision = policy->decide(newest, previous);
    if (decision != MergeDecision::noOpinion) return decision;
  }
  return fallback_;
}

MergePolicyPtr standardMergePolicy() {
  return std::make_shared<ChainedMergePolicy>(std::vector<MergePolicyPtr>{
      std::make_shared<UndoBoundaryMergePolicy>(),
      std::make_shared<MergeRepeatSelectionChangesPolicy>(),
      std::make_shared<MergeRapidTextInputPolicy>(),
  });
}

}  // namespace tavro::editor_kit
