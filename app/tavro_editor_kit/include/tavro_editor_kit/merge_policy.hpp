#pragma once

#include "tavro_editor_kit/command.hpp"
#include "tavro_editor_kit/edit_event.hpp"

#include <tavro_platform/async/clock.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace tavro::editor_kit {

using TimePoint = platform::TimePoint;

// One step of the undo history as the merge policy sees it.
struct HistoryTransaction {
  std::vector<CommandPtr> commands;
  std::vector<EditEvent> changes;
  TimePoint firstChangeAt{};
  TimePoint lastChangeAt{};

  bool holds(const auto& predicate) const {
    for (const auto& command : commands) {
      if (predicate(*command)) return true;
    }
    return false;
  }
  bool holdsUndoBoundary() const;
  // Whether every change only moved the selection.
  bool isSelectionOnly() const;
  // Whether its content changes are text insertions only (at least one).
  bool isTextInputOnly() const;
  // Whether it typed over text, as Insert's overwrite does: each deletion
  // no longer than the text typed in its place, where it was.
  bool isTypingOver() const;
};

enum class MergeDecision { merge, doNotMerge, noOpinion };

// Decides whether the newest history step joins the one before it.
class UndoMergePolicy {
 public:
  virtual ~UndoMergePolicy() = default;
  virtual MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const = 0;
};

using MergePolicyPtr = std::shared_ptr<const UndoMergePolicy>;

// Never merges across a step that holds an undo boundary.
class UndoBoundaryMergePolicy final : public UndoMergePolicy {
 public:
  MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const override;
};

// Repeated caret moves become one step.
class MergeRepeatSelectionChangesPolicy final : public UndoMergePolicy {
 public:
  MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const override;
};

// Typing that follows the previous typing within the window joins it.
class MergeRapidTextInputPolicy final : public UndoMergePolicy {
 public:
  explicit MergeRapidTextInputPolicy(std::chrono::milliseconds window = std::chrono::milliseconds(100))
      : window_(window) {}
  MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const override;

 private:
  std::chrono::milliseconds window_;
};

// A run of typing is one step, as an author thinks of it: typing joins the
// typing before it until a pause of `pause`, or the end of a sentence (the
// text after a full stop, question or exclamation mark starts a step of
// its own; closing marks typed straight after it stay with the sentence).
// A caret move between two runs is a step between them, so it ends a run
// too.
class MergeTypingRunPolicy final : public UndoMergePolicy {
 public:
  explicit MergeTypingRunPolicy(std::chrono::milliseconds pause = std::chrono::milliseconds(1000)) : pause_(pause) {}
  MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const override;

 private:
  std::chrono::milliseconds pause_;
};

// Asks each policy in order; the first opinion wins, else the fallback.
class ChainedMergePolicy final : public UndoMergePolicy {
 public:
  explicit ChainedMergePolicy(std::vector<MergePolicyPtr> policies, MergeDecision fallback = MergeDecision::doNotMerge)
      : policies_(std::move(policies)), fallback_(fallback) {}
  MergeDecision decide(const HistoryTransaction& newest, const HistoryTransaction& previous) const override;

 private:
  std::vector<MergePolicyPtr> policies_;
  MergeDecision fallback_;
};

// Undo boundaries first, then repeated caret moves, then rapid typing.
MergePolicyPtr standardMergePolicy();

}  // namespace tavro::editor_kit
