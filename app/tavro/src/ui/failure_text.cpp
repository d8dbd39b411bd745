/*
 * Gets an exception's message by rethrowing it; anything but a std::exception gives a fixed
 * phrase.
 */
#include "tavro/ui/failure_text.hpp"

#include <stdexcept>

namespace tavro::ui {

std::string failureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "an unknown error";
  }
}

}  // namespace tavro::ui
