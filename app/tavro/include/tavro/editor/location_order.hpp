#pragma once

#include "tavro/editor/changeset_model.hpp"

#include <cstddef>
#include <vector>

namespace tavro::editor {

// The items' indices in the order their groups show them (groupByLocation):
// by location, each location in change-set order. A review of many items
// walks them by index rather than copying every item into groups.
std::vector<std::size_t> locationOrder(const std::vector<ChangesetItem>& items);

}  // namespace tavro::editor
