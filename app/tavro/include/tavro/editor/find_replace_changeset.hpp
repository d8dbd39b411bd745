#pragma once

#include "tavro/data/project_search.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <tavro_platform/text/regex.hpp>

#include <string>
#include <vector>

// A replacement over search hits as a change set for the author to review.
namespace tavro::editor {

ChangeLocation locationOf(data::DocKind kind);

// A replacement's change set without its items.
Changeset findReplaceShell(std::string id, const std::string& query, const std::string& replacement,
                           data::SearchScope scope);

// The text edit of a hit, its paragraph's matches replaced as the search
// found them, made one at a time for a caller that paces them.
class FindReplaceItems {
 public:
  FindReplaceItems(data::SearchOptions options, const std::string& query, const std::string& replacement);
  // The edit of the index-th hit, id "i<index>".
  ChangesetItem operator()(const data::SearchHit& hit, std::size_t index) const;

 private:
  platform::Regex pattern_;
  std::u16string replacement_;
};

// One text edit per hit, ids "i0", "i1", ... in hit order.
Changeset findReplaceChangeset(const std::vector<data::SearchHit>& hits, std::string id, data::SearchOptions options,
                               const std::string& query, const std::string& replacement, data::SearchScope scope);

}  // namespace tavro::editor
