#pragma once

#include <cstddef>
#include <string_view>

// Finding a few ASCII characters in UTF-16 or UTF-8 text: the document
// readers look at every unit of a file for their marks and line ends, so
// the search looks at several units in each step.
namespace tavro::text {

// The first offset at or after from where text holds one of units (ASCII
// characters); text.size() when there is none.
std::size_t findAsciiUnit(std::u16string_view text, std::size_t from, std::string_view units);
// The same for UTF-8 text, sixteen bytes in each step: the first offset at
// or after from where text holds one of bytes (ASCII), else text.size().
std::size_t findAsciiByte(std::string_view text, std::size_t from, std::string_view bytes);
// Likewise, stopping also at any byte above 0x7f.
std::size_t findAsciiByteOrNonAscii(std::string_view text, std::size_t from, std::string_view bytes);

}  // namespace tavro::text
