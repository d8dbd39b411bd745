#pragma once

// Parameterised cases of a step over a language's text: the language's
// code, the input and what the step must make of it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tavro::normaliser::testing {

struct TextCase {
    const char* code;
    const char* input;
    const char* expected;
};

inline void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.code << ": \"" << c.input << "\"";
}

// Names a parameterised case by its place in the list ("case3"): its value
// printed as bytes would hold heap addresses and change from build to build.
inline constexpr auto case_by_place = [](const auto& info) { return "case" + std::to_string(info.index); };

} // namespace tavro::normaliser::testing
