#include "tavro/bloc/write/inspector_opening.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro/bloc/shared/failure_sentence.hpp>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

namespace {

using Report = InspectorOpening::SaveFailedReport;

// The title the author knows the node by: as typed, else as stored.
std::string shownTitle(const InspectorState& state) {
  std::string title = trimmedText(state.title);
  if (title.empty() && state.node) title = state.node->title;
  return title;
}

std::string failedSentence(const InspectorState& state, std::exception_ptr failure) {
  return failureSentence("save the changes to", shownTitle(state), failure);
}

// A closing save that failed holds the state holder, with the edits, until
// a retry writes them; only then does it close.
platform::Task<void> retryClosingSave(std::shared_ptr<InspectorCubit> cubit, Report report) {
  std::exception_ptr failure;
  try {
    platform::Task<void> saving = cubit->save();
    co_await saving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    report(failedSentence(cubit->state(), failure),
           [cubit, report] { platform::detach(retryClosingSave(cubit, report)); });
    co_return;
  }
  platform::Task<> closing = cubit->close();
  co_await closing;
}

}  // namespace

InspectorOpening::InspectorOpening(data::BinderRepository& repository, data::ProjectSession& session,
                                   std::string nodeId, platform::Clock& clock, SaveFailedReport report)
    : session_(session), nodeId_(std::move(nodeId)), report_(std::move(report)) {
  // The timer's save tells the author; its retry saves the kept edits again.
  auto self = std::make_shared<std::weak_ptr<InspectorCubit>>();
  auto onTimerFailure = [self, report = report_](std::exception_ptr failure) {
    auto cubit = self->lock();
    if (!cubit || !report) return;
    report(failedSentence(cubit->state(), failure), [weak = std::weak_ptr<InspectorCubit>(cubit)] {
      if (auto alive = weak.lock()) platform::detach(alive->save());
    });
  };
  cubit_ = std::make_shared<InspectorCubit>(repository, session_, nodeId_, clock, std::move(onTimerFailure));
  *self = cubit_;
}

platform::Task<void> InspectorOpening::load() {
  platform::Task<void> loading = cubit_->load();
  co_await loading;
}

platform::Task<void> InspectorOpening::finish() {
  auto cubit = cubit_;
  std::exception_ptr failure;
  try {
    platform::Task<void> saving = cubit->save();
    co_await saving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (report_) {
      report_(failedSentence(cubit->state(), failure),
              [cubit, report = report_] { platform::detach(retryClosingSave(cubit, report)); });
    }
    co_return;
  }
  platform::Task<> closing = cubit->close();
  co_await closing;
}

}  // namespace tavro::bloc
