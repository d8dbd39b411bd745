#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <unordered_set>

// Ids of the project files: lower-case hexadecimal digits drawn from the
// secure random source. 12 digits for projects; 8 for binder nodes, notes,
// codex entries and mind map nodes; 6 for paragraphs.
namespace tavro::format {

std::string newId(std::size_t count);
// Six digits that are not among taken.
std::string newParagraphId(const std::set<std::string>& taken = {});
// The same for a long document's ids, which a hash set looks up in constant time.
std::string newParagraphId(const std::unordered_set<std::string>& taken);

}  // namespace tavro::format
