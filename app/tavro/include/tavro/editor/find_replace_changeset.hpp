#pragma once

#include "tavro/data/project_search.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <string>
#include <vector>

// A replacement over search hits as a change set for the author to review.
namespace tavro::editor {

ChangeLocation locationOf(data::DocKind kind);

// One text edit per hit, ids "i0", "i1", ... in hit order, each paragraph's
// matches replaced as the search found them.
Changeset findReplaceChangeset(const std::vector<data::SearchHit>& hits, std::string id, data::SearchOptions options,
                               const std::string& query, const std::string& replacement, data::SearchScope scope);

}  // namespace tavro::editor
