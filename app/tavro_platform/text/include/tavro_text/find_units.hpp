#pragma once

#include <cstddef>
#include <string_view>

// Finding a few ASCII characters in UTF-16 text: the document readers look
// at every unit of a file for their marks and line ends, so the search
// looks at eight units in each step.
namespace tavro::text {

// The first offset at or after from where text holds one of units (ASCII
// characters); text.size() when there is none.
std::size_t findAsciiUnit(std::u16string_view text, std::size_t from, std::string_view units);

}  // namespace tavro::text
