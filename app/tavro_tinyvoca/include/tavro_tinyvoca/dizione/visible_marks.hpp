#pragma once

#include <string>
#include <string_view>

namespace tavro::tinyvoca {

// The rewritten text with the private-use marks shown for a reader: a
// spelled run as [AB], the end of an inline formula as "$" and an inline
// item as |#k|. Rewriting turns square brackets into round ones, so "[" and
// "]" in the result are always marks.
std::u16string visibleMarks(std::u16string_view rewritten);

}  // namespace tavro::tinyvoca
