#pragma once
// A fuzz target's report of a checked run's problems before it aborts. Each
// problem is written whole, with its length in bytes: a problem quotes the
// fuzzed text, which may hold NUL bytes that a C string would end at.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavro::normaliser::fuzz {

[[noreturn]] inline void abort_with_problems(const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "problem of %zu bytes: ", problem.size());
        std::fwrite(problem.data(), 1, problem.size(), stderr);
        std::fputc('\n', stderr);
    }
    std::abort();
}

} // namespace tavro::normaliser::fuzz
