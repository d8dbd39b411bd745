/*
 * Holds the find and replace form, runs the project search and turns its hits into a changeset. A
 * new query marks the results as out of date until search() runs again, while a new scope or
 * option repeats a search that is still current. buildChangeset() uses the hits already in the
 * state and does not search itself.
 */
#include "tavro/bloc/find_replace/find_replace_cubit.hpp"

#include "tavro/editor/find_replace_changeset.hpp"

#include <tavro_format/ids.hpp>
#include <tavro_platform/async/loop_slices.hpp>

#include <set>

namespace tavro::bloc {

// Adds up matches, while documentCount() counts distinct documents: hits of 3 and 2 in one
// document and 1 in another give 6 matches in 2 documents.
std::size_t FindReplaceState::total() const {
  std::size_t sum = 0;
  for (const data::SearchHit& hit : hits) sum += hit.count;
  return sum;
}

std::size_t FindReplaceState::documentCount() const {
  std::set<std::string> documents;
  for (const data::SearchHit& hit : hits) documents.insert(hit.docId);
  return documents.size();
}

FindReplaceCubit::FindReplaceCubit(data::ProjectSearch& search, std::function<Task<void>()> flush,
                                   std::optional<std::string> currentDocId)
    : Cubit(FindReplaceState{}), search_(search), flush_(std::move(flush)), currentDocId_(std::move(currentDocId)) {}

void FindReplaceCubit::setQuery(std::string query) {
  FindReplaceState next = state();
  next.query = std::move(query);
  // The old hits stay in the state; the cleared flag tells that they belong to an earlier query.
  next.searched = false;
  emit(std::move(next));
}

void FindReplaceCubit::setReplacement(std::string replacement) {
  FindReplaceState next = state();
  next.replacement = std::move(replacement);
  emit(std::move(next));
}

Task<void> FindReplaceCubit::setScope(data::SearchScope scope) {
  FindReplaceState next = state();
  next.scope = scope;
  emit(std::move(next));
  return searchAgainIfCurrent();
}

Task<void> FindReplaceCubit::setOptions(data::SearchOptions options) {
  FindReplaceState next = state();
  next.options = options;
  emit(std::move(next));
  return searchAgainIfCurrent();
}

Task<void> FindReplaceCubit::searchAgainIfCurrent() {
  if (!state().searched) co_return;
  Task<void> searching = search();
  co_await searching;
}

Task<void> FindReplaceCubit::search() {
  if (state().query.empty()) co_return;
  FindReplaceState started = state();
  started.searching = true;
  emit(std::move(started));
  std::exception_ptr failure;
  std::vector<data::SearchHit> hits;
  try {
    if (flush_) {
      Task<void> flushing = flush_();
      co_await flushing;
    }
    // Query, scope and options are read after the flush, so changes made while it ran are searched
    // for.
    Task<std::vector<data::SearchHit>> finding =
        search_.find(state().query, state().scope, currentDocId_, state().options);
    hits = co_await finding;
  } catch (...) {
    failure = std::current_exception();
  }
  // The searching flag is cleared before the failure is passed on. A failed search keeps the
  // earlier hits and leaves searched as it was.
  FindReplaceState done = state();
  done.searching = false;
  if (!failure) {
    done.hits = SearchHits(std::move(hits));
    done.searched = true;
  }
  emit(std::move(done));
  if (failure) std::rethrow_exception(failure);
}

Task<editor::Changeset> FindReplaceCubit::buildChangeset() const {
  // The state as it is now: the hits stay this call's while it runs.
  const FindReplaceState taken = state();
  editor::Changeset changeset =
      editor::findReplaceShell(format::newId(10), taken.query, taken.replacement, taken.scope);
  const editor::FindReplaceItems itemOf(taken.options, taken.query, taken.replacement);
  changeset.items.reserve(taken.hits.size());
  platform::LoopSlices slices;
  for (std::size_t i = 0; i < taken.hits.size(); ++i) {
    // Gives the loop a turn between slices, so a long list of hits doesn't hold it up in one
    // stretch.
    if (slices.spent()) co_await slices.next();
    changeset.items.push_back(itemOf(taken.hits[i], i));
  }
  co_return changeset;
}

}  // namespace tavro::bloc
