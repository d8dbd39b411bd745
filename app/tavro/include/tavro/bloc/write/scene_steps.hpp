#pragma once

#include <tavro_format/structure.hpp>

#include <string>

// Stepping between the draft's documents in reading order: the text nodes
// under the draft root, depth first, each before its children.
namespace tavro::bloc {

// The document `step` places from docId in the draft's reading order; null
// when docId is not a document of the draft or the step leaves the draft.
const format::BinderNode* sceneNeighbour(const format::Structure& structure, const std::string& docId, int step);

// What the way back to the previously open document is called: the
// binder document's title, led by its parent's ("Arrival › Scene 1") when
// it has the same title as the open one; "Note" for a note not in the
// binder, else "Previous". structure is null without an open project.
std::string previousDocLabel(const format::Structure* structure, const std::string& previousId,
                             const std::string& openTitle);

}  // namespace tavro::bloc
