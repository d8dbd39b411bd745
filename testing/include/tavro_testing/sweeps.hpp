#pragma once

#include <cstdlib>
#include <string_view>

// A test that compares a long run of numbers with a reference (ICU's or
// num2words' number words) compares a sample of them in the test suite, and
// every one of them when run by hand with TAVRO_WHOLE_SWEEPS=1.
namespace tavro::test_rules {

inline bool wholeSweeps() {
  const char* whole = std::getenv("TAVRO_WHOLE_SWEEPS");
  return whole != nullptr && std::string_view(whole) == "1";
}

}  // namespace tavro::test_rules
