#pragma once

#include <tavro_format/structure.hpp>

#include <string>

// Stepping between the draft's documents in reading order: the text nodes
// under the draft root, depth first, each before its children.
namespace tavro::bloc {

// The document `step` places from docId in the draft's reading order; null
// when docId is not a document of the draft or the step leaves the draft.
const format::BinderNode* sceneNeighbour(const format::Structure& structure, const std::string& docId, int step);

}  // namespace tavro::bloc
