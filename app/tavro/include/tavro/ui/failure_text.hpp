#pragma once

#include <exception>
#include <string>

// The sentence of an error for showing to the author.
namespace tavro::ui {

std::string failureText(std::exception_ptr failure);

}  // namespace tavro::ui
