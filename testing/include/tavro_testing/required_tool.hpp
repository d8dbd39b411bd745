#pragma once

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

// A test that needs an outside program (a sound server, a reference tool)
// fails when the program is missing or will not run: scripts/setup-deps
// installs every one of them, so their absence is a fault of the machine,
// which CI and `./tavro test` must report instead of passing quietly. A
// developer without the tool may skip such tests by hand with
// TAVRO_ALLOW_SKIPS=1; under CI (CI=true) nothing skips.
namespace tavro::test_rules {

inline bool skipsAllowed() {
  const char* ci = std::getenv("CI");
  if (ci && std::string_view(ci) == "true") return false;
  const char* allowed = std::getenv("TAVRO_ALLOW_SKIPS");
  return allowed && std::string_view(allowed) == "1";
}

}  // namespace tavro::test_rules

// TAVRO_REQUIRE_TOOL(available, what): when `available` is false, ends the
// test, as a failure naming `what` (what is missing and why), or as a skip
// where skips are allowed. For the test body or a fixture's SetUp.
#define TAVRO_REQUIRE_TOOL(available, what)                                  \
  do {                                                                       \
    if (!(available)) {                                                      \
      if (::tavro::test_rules::skipsAllowed()) GTEST_SKIP() << (what);       \
      GTEST_FAIL() << (what) << " (TAVRO_ALLOW_SKIPS=1 skips this by hand)"; \
    }                                                                        \
  } while (false)
