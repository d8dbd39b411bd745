#pragma once

#include <tavro/bloc/shared/read_aloud_holder.hpp>

#include <string>
#include <vector>

namespace tavro::data {
class ProjectSession;
}

namespace tavro::bloc {

// The documents of a binder node (the node itself when it has text, then
// everything under it in binder order) as pages to read one after another.
// Each page is read from the project folder when its turn comes; one that
// is gone or in the trash by then, or the project closed, is skipped.
std::vector<PageLoader> readingPagesOf(data::ProjectSession& session, const std::string& nodeId);

}  // namespace tavro::bloc
