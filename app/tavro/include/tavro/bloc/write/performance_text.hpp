#pragma once

#include <chrono>
#include <string>

// Times in the performances dialog: minutes and seconds ("12:30"), hours
// only when there are any ("1:02:03").
namespace tavro::bloc {

std::string clockText(std::chrono::milliseconds time);

}  // namespace tavro::bloc
