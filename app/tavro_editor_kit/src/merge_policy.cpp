/*
 * Decides whether a new edit joins the previous undo step. The HistoryTransaction methods classify
 * an edit by its events and commands, and each policy turns that into merge, do not merge or no
 * opinion. A chain asks its policies in order and takes the first opinion, so an earlier policy
 * overrules a later one.
 */
#include "tavro_editor_kit/merge_policy.hpp"

#include "tavro_editor_kit/requests.hpp"

#include <algorithm>

namespace tavro::editor_kit {

bool HistoryTransaction::holdsUndoBoundary() const {
  return holds(
      [](const EditCommand& command) { return dynamic_cast<const UndoBoundaryCommand*>(&command) != nullptr; });
}

bool HistoryTransaction::isSelectionOnly() const {
  // all_of is true for an empty list, so an edit without events has to be ruled out separately.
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

// True for one deletion followed by one insertion at the same place and at least as long, with
// selection changes allowed between. Replacing "a" at 4 with "b" at 4 qualifies; replacing a
// five-letter word with one letter does not.
bool HistoryTransaction::isTypingOver() const {
  const TextDeletion* deleted = nullptr;
  bool typed = false;
  for (const auto& change : changes) {
    if (const auto* deletion = std::get_if<TextDeletion>(&change)) {
      if (deleted != nullptr) return false;
      deleted = deletion;
    } else if (const auto* insertion = std::get_if<TextInsertion>(&change)) {
      if (deleted == nullptr || typed || insertion->nodeId != deleted->nodeId || insertion->offset != deleted->offset ||
          insertion->text.size() < deleted->text.size()) {
        return false;
      }
      typed = true;
    } else if (!isSelectionChange(change)) {
      return false;
    }
  }
  return typed;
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
  // The pause runs from the end of the previous step, which moves on with each merge, so steady
  // typing can go on merging for longer than the window.
  return newest.firstChangeAt - previous.lastChangeAt <= window_ ? MergeDecision::merge : MergeDecision::noOpinion;
}

namespace {

bool endsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026'; }

// Closing quotes and brackets, which belong to the sentence they follow.
bool closesQuote(char16_t c) {
  return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'\u201D' || c == u'\u2019' || c == u'\u00BB';
}

// The first character the step typed, or 0.
char16_t firstTyped(const HistoryTransaction& step) {
  for (const auto& change : step.changes) {
    if (const auto* inserted = std::get_if<TextInsertion>(&change); inserted && !inserted->text.empty()) {
      return inserted->text.front();
    }
  }
  return 0;
}

// Whether what the step typed ends a sentence, closing quotes and brackets
// after its mark included.
bool typedSentenceEnd(const HistoryTransaction& step) {
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
    const auto* inserted = std::get_if<TextInsertion>(&*change);
    if (inserted == nullptr) continue;
    for (auto c = inserted->text.rbegin(); c != inserted->text.rend(); ++c) {
      // Goes back past closing characters, even into earlier insertions, and the first other
      // character decides. For a full stop followed by a quote typed separately, the full stop is
      // found.
      if (!closesQuote(*c)) return endsSentence(*c);
    }
  }
  return false;
}

}  // namespace

MergeDecision MergeTypingRunPolicy::decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const {
  // Typing over text with Insert is typing too.
  const auto typing = [](const HistoryTransaction& step) { return step.isTextInputOnly() || step.isTypingOver(); };
  if (!typing(newest) || !typing(previous)) return MergeDecision::noOpinion;
  if (newest.firstChangeAt - previous.lastChangeAt > pause_) return MergeDecision::noOpinion;
  const char16_t next = firstTyped(newest);
  // After "Stop." a space gets no merge from this policy, but a closing quote or another mark, as
  // in "?!", still joins the sentence.
  if (typedSentenceEnd(previous) && !endsSentence(next) && !closesQuote(next)) return MergeDecision::noOpinion;
  return MergeDecision::merge;
}

MergeDecision ChainedMergePolicy::decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const {
  for (const auto& policy : policies_) {
    const auto decision = policy->decide(newest, previous);
    if (decision != MergeDecision::noOpinion) return decision;
  }
  // Reached when no policy had an opinion, or when the chain is empty.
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
