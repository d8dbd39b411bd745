#pragma once

#include "tavro/data/project_search.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <string>
#include <string_view>
#include <vector>

// Find and replace as a change set: one text edit per paragraph that a
// project search found, for the author to review before it is applied.
namespace tavro::editor {

// Where a searched document lives, as a change set records it.
ChangeLocation changeLocationOf(data::DocKind kind);

// Item i replaces every match in hit i's paragraph as it was read, each
// replacement taking the formatting where its match starts.
Changeset projectSearchChangeset(const std::vector<data::SearchHit>& hits, std::string id,
                                 data::SearchOptions options, std::string_view query, std::string_view replacement,
                                 data::SearchScope scope);

}  // namespace tavro::editor
