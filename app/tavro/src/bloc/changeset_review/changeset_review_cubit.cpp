/*
 * Lets the author choose items of a changeset, applies the accepted ones and can undo them, with
 * each stage published as a state. apply() takes the writer turn for the changeset's documents,
 * runs the applier and sorts failures by whether files were already written. When they were,
 * afterApplying() tells the listener, gives the documents back and shows the result. undo() relies
 * on the applied changeset that this leaves in the state.
 */
#include "tavro/bloc/changeset_review/changeset_review_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <glib.h>
#include <tavro_format/errors.hpp>

#include <system_error>

namespace tavro::bloc {
namespace {

ChangesetReviewState initialState(editor::Changeset changeset, editor::DescribeContext describeContext) {
  auto shared = std::make_shared<const editor::Changeset>(std::move(changeset));
  // An incomplete changeset starts with nothing accepted, a complete one with everything. The set
  // is built from *shared, so this has to come before shared is moved away.
  AcceptedItems accepted(*shared, !shared->incomplete);
  return ChangesetReviewState{
      .changeset = std::move(shared), .describeContext = std::move(describeContext), .accepted = std::move(accepted)};
}

std::string textOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "an unknown error";
  }
}

// The applier's messages end without a stop; the review adds a sentence after
// them, so each gets its stop first.
std::string thenNothingChanged(std::string reason) {
  if (!reason.empty() && reason.back() != '.' && reason.back() != '!' && reason.back() != '?') reason += '.';
  return reason + " Nothing was changed.";
}

// Something other than a readable file in a document's place, in the
// author's words rather than the system's, which name the machine's paths.
std::optional<std::string> whatIsInTheWay(std::exception_ptr cause) {
  try {
    // The empty handlers fall through to failureReason() below. Other causes return nothing, and
    // the caller then shows the applier's own message.
    std::rethrow_exception(cause);
  } catch (const std::system_error&) {
  } catch (const format::SymbolicLinkException&) {
  } catch (const format::NotAFileException&) {
  } catch (const format::FileTooLargeException&) {
  } catch (...) {
    return std::nullopt;
  }
  return failureReason(cause);
}

}  // namespace

ChangesetReviewCubit::ChangesetReviewCubit(editor::ChangesetApplier& applier, editor::Changeset changeset,
                                           std::function<void()> onReload, EditorDocumentPort& editor,
                                           AppliedCallback onApplied, AppliedCallback onUndone,
                                           editor::DescribeContext describeContext, ApplyingCallback onApplying)
    : Cubit(initialState(std::move(changeset), std::move(describeContext))),
      applier_(applier),
      onReload_(std::move(onReload)),
      editor_(editor),
      onApplied_(std::move(onApplied)),
      onUndone_(std::move(onUndone)),
      onApplying_(std::move(onApplying)) {}

void ChangesetReviewCubit::update(const std::function<void(ChangesetReviewState&)>& change) {
  ChangesetReviewState next = state();
  change(next);
  emit(std::move(next));
}

void ChangesetReviewCubit::toggle(const std::string& id) {
  update([&](ChangesetReviewState& next) { next.accepted.toggle(id); });
}

void ChangesetReviewCubit::acceptAll() {
  update([](ChangesetReviewState& next) { next.accepted.setAll(true); });
}

void ChangesetReviewCubit::rejectAll() {
  update([](ChangesetReviewState& next) { next.accepted.setAll(false); });
}

Task<void> ChangesetReviewCubit::apply() {
  // Pressed again while applying, or once applied, it applies nothing more.
  const ReviewStatus status = state().status;
  // A failed status is not in this list, so the author can try again after a failure.
  if (state().accepted.empty() || status == ReviewStatus::applying || status == ReviewStatus::applied ||
      status == ReviewStatus::undone) {
    co_return;
  }
  update([](ChangesetReviewState& next) {
    next.status = ReviewStatus::applying;
    next.error.reset();
    next.stagedPercent = 0;
  });
  if (onApplying_) onApplying_(true);
  std::exception_ptr failure;
  std::optional<editor::AppliedChangeset> applied;
  // Declared outside the try block because afterApplying() still needs the turn to give the
  // documents back.
  WriterTurn turn(editor_, DocumentSet(state().changeset->documentIds()));
  try {
    Task<void> taking = turn.take();
    co_await taking;
    // Told between slices of the loop, so the holder is there to hear it.
    const auto onStaged = [this](std::size_t staged, std::size_t accepted) {
      // Rounded down and published only when it changes: with 150,000 accepted items, 2,999 staged
      // still shows 1 and 3,000 shows 2, so the state is not emitted for each item.
      const int percent = static_cast<int>(staged * 100 / accepted);
      if (percent != state().stagedPercent) update([&](ChangesetReviewState& next) { next.stagedPercent = percent; });
    };
    // The accepted items as they are now, asked of each item in the
    // applier's slices: a set of 150,000 ids held the window.
    const auto accepted = [taken = state().accepted](const editor::ChangesetItem& item) {
      return taken.contains(item.id);
    };
    Task<editor::AppliedChangeset> applying = applier_.apply(state().changeset, accepted, onStaged);
    applied = co_await applying;
  } catch (...) {
    // Kept and sorted out below, as nothing can be awaited inside a handler.
    failure = std::current_exception();
  }
  bool undoable = true;
  std::optional<std::string> message;
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const editor::ChangesetApplyException& error) {
      // When a plainer reason is found the author sees that one, and the applier's full message
      // goes to the log instead.
      const std::optional<std::string> inTheWay = error.cause() ? whatIsInTheWay(error.cause()) : std::nullopt;
      if (inTheWay) g_warning("%s", error.what());
      message = thenNothingChanged(inTheWay ? "Could not apply \"" + error.item().title + "\": " + *inTheWay
                                            : std::string(error.what()));
    } catch (const editor::ChangesetAftermathException& error) {
      // The files are written: the review shows them applied and says
      // whether undoing is still possible here.
      applied = error.applied();
      undoable = error.recorded();
      message = error.recorded()
                    ? "The changes were applied, but something went wrong afterwards: " + error.cause()
                    : "The changes were applied, but they can only be undone from History (" + error.cause() + ").";
    } catch (...) {
      // The applier fails this way only before it writes: no project open,
      // the editor could not save, no snapshot could be taken.
      message = thenNothingChanged("Couldn\u2019t apply the changes: " + textOf(failure));
    }
  }
  // Set by a normal return and also by an aftermath failure, so both end as applied, the latter
  // with a message.
  if (applied) {
    Task<void> finishing = afterApplying(*applied, undoable, message, turn);
    co_await finishing;
    co_return;
  }
  update([&](ChangesetReviewState& next) {
    next.status = ReviewStatus::failed;
    next.error = message;
  });
  // Reached only when nothing was applied; success is announced through onApplied_.
  if (onApplying_) onApplying_(false);
}

// The callback and the reload have separate try blocks, so the editor gets its documents back even
// when the callback throws. Neither failure leaves the status at applying.
Task<void> ChangesetReviewCubit::afterApplying(editor::AppliedChangeset applied, bool undoable,
                                               std::optional<std::string> error, WriterTurn& turn) {
  std::exception_ptr failure;
  try {
    Task<void> notifying = runCallback(onApplied_, applied);
    co_await notifying;
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    reload(turn);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  // A message that apply() already prepared wins over a later failure, and of two failures here
  // the first is told.
  if (failure && !error) error = "The changes were applied, but something went wrong afterwards: " + textOf(failure);
  update([&](ChangesetReviewState& next) {
    next.status = ReviewStatus::applied;
    next.applied = applied;
    next.canUndo = undoable;
    next.error = error;
  });
}

// Returns false when nothing was applied or the applier refuses; a refusal keeps the status and
// only withdraws the undo. Exceptions pass to the caller, with the state not yet updated.
Task<bool> ChangesetReviewCubit::undo() {
  if (!state().applied) co_return false;
  // Copied, because the state it comes from can be replaced while this waits.
  const editor::AppliedChangeset applied = *state().applied;
  WriterTurn turn(editor_, DocumentSet(state().changeset->documentIds()));
  Task<void> taking = turn.take();
  co_await taking;
  Task<bool> undoing = applier_.undo(applied.id);
  const bool undone = co_await undoing;
  if (undone) {
    Task<void> notifying = runCallback(onUndone_, applied);
    co_await notifying;
    reload(turn);
    update([](ChangesetReviewState& next) {
      next.status = ReviewStatus::undone;
      next.canUndo = false;
    });
  } else {
    update([](ChangesetReviewState& next) {
      next.canUndo = false;
      next.error = kUndoRefused;
    });
  }
  co_return undone;
}

// The callback is taken by reference and must outlive the wait; both callers pass a member of this
// object.
Task<void> ChangesetReviewCubit::runCallback(const AppliedCallback& callback, editor::AppliedChangeset applied) {
  if (!callback) co_return;
  Task<void> running = callback(std::move(applied));
  co_await running;
}

void ChangesetReviewCubit::reload(WriterTurn& turn) {
  // The documents go back to the editor before onReload_ is told.
  turn.giveBack(turn.documents());
  if (onReload_) onReload_();
}

}  // namespace tavro::bloc
