#pragma once

#include <cstdint>
#include <string>

namespace tavro::ui {

// The digits with "," between groups of three from the right: 1,234,567,
// as the program writes every count it shows.
std::string groupedNumber(std::int64_t number);

}  // namespace tavro::ui
