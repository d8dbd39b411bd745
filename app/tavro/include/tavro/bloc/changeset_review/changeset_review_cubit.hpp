#pragma once

#include "tavro/bloc/changeset_review/accepted_items.hpp"
#include "tavro/bloc/shared/editor_document_port.hpp"
#include "tavro/editor/changeset_applier.hpp"
#include "tavro/editor/changeset_describe.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

// The review of one change set: the author accepts or rejects each item,
// applies the accepted ones and may undo the application. The AI workflows
// use it without a screen to apply a change set whole.
namespace tavro::bloc {

using platform::Task;

enum class ReviewStatus { reviewing, applying, applied, failed, undone };

// The change set is shared by every state of its review, which never changes it.
struct ChangesetReviewState {
  std::shared_ptr<const editor::Changeset> changeset = std::make_shared<const editor::Changeset>();
  editor::DescribeContext describeContext{};
  AcceptedItems accepted{};
  ReviewStatus status = ReviewStatus::reviewing;
  std::optional<std::string> error{};
  std::optional<editor::AppliedChangeset> applied{};
  bool canUndo = false;
  // While applying, the per cent of the accepted items staged so far.
  int stagedPercent = 0;

  editor::ItemGroups groups() const { return editor::groupByLocation(changeset->items); }
  // The describe context takes no part.
  bool operator==(const ChangesetReviewState& other) const {
    return (changeset == other.changeset || *changeset == *other.changeset) && accepted == other.accepted &&
           status == other.status && error == other.error && applied == other.applied && canUndo == other.canUndo &&
           stagedPercent == other.stagedPercent;
  }
};

class ChangesetReviewCubit : public platform::Cubit<ChangesetReviewState> {
 public:
  using AppliedCallback = std::function<Task<void>(editor::AppliedChangeset)>;
  // Told true as applying begins and false when it ends without applying.
  using ApplyingCallback = std::function<void(bool applying)>;

  static constexpr const char* kUndoRefused =
      "A document changed since, so the changeset can only be undone from History.";

  // Every item starts accepted, except in an incomplete change set.
  ChangesetReviewCubit(editor::ChangesetApplier& applier, editor::Changeset changeset, std::function<void()> onReload,
                       EditorDocumentPort& editor, AppliedCallback onApplied = {}, AppliedCallback onUndone = {},
                       editor::DescribeContext describeContext = {}, ApplyingCallback onApplying = {});

  void toggle(const std::string& id);
  void acceptAll();
  void rejectAll();
  // Applies the accepted items; whatever fails, the review ends in a clear
  // state and never stays applying.
  Task<void> apply();
  // False when there is nothing to undo or a touched file changed since.
  Task<bool> undo();

 private:
  Task<void> afterApplying(editor::AppliedChangeset applied, bool undoable, std::optional<std::string> error,
                           WriterTurn& turn);
  Task<void> runCallback(const AppliedCallback& callback, editor::AppliedChangeset applied);
  // Gives the editor its text back, shown as the files now hold it.
  void reload(WriterTurn& turn);
  void update(const std::function<void(ChangesetReviewState&)>& change);

  editor::ChangesetApplier& applier_;
  std::function<void()> onReload_;
  EditorDocumentPort& editor_;
  AppliedCallback onApplied_;
  AppliedCallback onUndone_;
  ApplyingCallback onApplying_;
};

}  // namespace tavro::bloc
