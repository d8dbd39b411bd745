#pragma once

#include <tavro_editor_kit/document.hpp>

#include <set>
#include <string>

namespace tavro::editor {

// The ids of every node of the document: a new paragraph's id must be none of them.
std::set<std::string> nodeIds(const editor_kit::Document& document);

}  // namespace tavro::editor
