#pragma once
// What a language's test supplies the shared checks (harness/*_tests.cpp):
// its code and object, and the adapter through which its number words meet
// the oracles. Each language defines language_checks() in
// test/lang/<code>/checks.cpp; tn_language_checks(<code>) builds the rest.

#include "harness/oracle_compare.h"
#include "language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro::normaliser::harness {

struct LanguageChecks {
    std::string code;
    const Language& (*language)();
    OracleAdapter oracles;
};

const LanguageChecks& language_checks();

// The language's data folder, test/lang/<code>.
std::string data_path(const std::string& file);

inline void expect_no_problems(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems)
        ADD_FAILURE() << problem;
}

} // namespace tavro::normaliser::harness
