#pragma once

#include <cstdint>
#include <string>

namespace tavro::platform::testing {

// A gzip stream of `inflatedBytes` zero bytes (a multiple of a megabyte),
// at about a thousandth of that size: the body a hostile server sends to
// make a client inflate it without end. Built from one compressed megabyte
// repeated, so a gigabyte's stream costs no more time than a few megabytes.
std::string gzipOfZeros(std::uint64_t inflatedBytes);

}  // namespace tavro::platform::testing
