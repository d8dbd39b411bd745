#pragma once

#include "tavro/data/project_search.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Find and replace: a search over the open project and the change set that
// a replacement makes. Nothing here changes the project.
namespace tavro::bloc {

using platform::Task;

struct FindReplaceState {
  std::string query{};
  std::string replacement{};
  data::SearchScope scope = data::SearchScope::draft;
  data::SearchOptions options{};
  bool searching = false;
  std::vector<data::SearchHit> hits{};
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
  editor::Changeset buildChangeset() const;
  // Searches again when the hits are current, as after the project changed.
  Task<void> searchAgainIfCurrent();

 private:
  data::ProjectSearch& search_;
  std::function<Task<void>()> flush_;
  std::optional<std::string> currentDocId_;
};

}  // namespace tavro::bloc
