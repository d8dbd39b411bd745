#pragma once
// The marks around a Portuguese address set off from it by a space, so that
// the lattice, which takes a Portuguese word whole, reads the address alone
// and the marks as the sentence's ("(www.a.pt)," is "( www.a.pt ),"); the
// sentence's finishing takes the spaces out again.

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::pt {

std::optional<CodePoints> pt_set_off_address_marks(std::span<const char32_t> chars);

} // namespace tavro::normaliser::pt
