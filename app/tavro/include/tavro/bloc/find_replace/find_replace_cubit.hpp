#pragma once

#include "tavro/data/project_search.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Find and replace: a search over the open project and the change set that
// a replacement makes. Nothing here changes the project.
namespace tavro::bloc {

using platform::Task;

// A search's hits, shared by every state that shows them: a long search's
// hundreds of thousands are copied by no state that follows, and equal
// only to themselves (a search again gives hits of their own).
class SearchHits {
 public:
  SearchHits() = default;
  explicit SearchHits(std::vector<data::SearchHit> hits)
      : hits_(std::make_shared<const std::vector<data::SearchHit>>(std::move(hits))) {}

  std::size_t size() const { return hits_ ? hits_->size() : 0; }
  bool empty() const { return size() == 0; }
  const data::SearchHit& operator[](std::size_t index) const { return (*hits_)[index]; }
  std::vector<data::SearchHit>::const_iterator begin() const { return all().begin(); }
  std::vector<data::SearchHit>::const_iterator end() const { return all().end(); }
  bool operator==(const SearchHits& other) const { return hits_ == other.hits_ || (empty() && other.empty()); }

 private:
  const std::vector<data::SearchHit>& all() const {
    static const std::vector<data::SearchHit> none;
    return hits_ ? *hits_ : none;
  }

  std::shared_ptr<const std::vector<data::SearchHit>> hits_;
};

struct FindReplaceState {
  std::string query{};
  std::string replacement{};
  data::SearchScope scope = data::SearchScope::draft;
  data::SearchOptions options{};
  bool searching = false;
  SearchHits hits{};
  bool searched = false;  // the hits belong to the current query

  std::size_t total() const;
  // Distinct documents among the hits.
  std::size_t documentCount() const;
  bool operator==(const FindReplaceState&) const = default;
};

class FindReplaceCubit : public platform::Cubit<FindReplaceState> {
 public:
  // flush saves the editor's text so that the search reads it from the files;
  // currentDocId is the document open when the screen opened.
  FindReplaceCubit(data::ProjectSearch& search, std::function<Task<void>()> flush,
                   std::optional<std::string> currentDocId);

  void setQuery(std::string query);
  void setReplacement(std::string replacement);
  // Search again at once when the hits are current.
  Task<void> setScope(data::SearchScope scope);
  Task<void> setOptions(data::SearchOptions options);
  // Nothing for an empty query. A failed search ends searching and passes
  // its error on.
  Task<void> search();
  // Built in slices of the main loop: tens of thousands of hits take it
  // far longer than a frame.
  Task<editor::Changeset> buildChangeset() const;
  // Searches again when the hits are current, as after the project changed.
  Task<void> searchAgainIfCurrent();

 private:
  data::ProjectSearch& search_;
  std::function<Task<void>()> flush_;
  std::optional<std::string> currentDocId_;
};

}  // namespace tavro::bloc
