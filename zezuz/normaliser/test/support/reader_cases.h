#pragma once

// A table of texts and what one reader makes of each, checked row by row.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::testing {

using Reader = std::function<std::optional<std::string>(std::string_view)>;

struct ReaderCase {
    std::string_view written;
    std::optional<std::string_view> spoken; // none: no reading
};

// A written text, the words it must read as (none: no reading) and the
// weight of that reading.
struct WeightedCase {
    std::string_view written;
    std::optional<std::string_view> words;
    std::int64_t weight = 0;
};

inline void expect_cases(const Reader& read, std::initializer_list<ReaderCase> cases)
{
    for (const ReaderCase& c : cases) {
        const auto got = read(c.written);
        if (c.spoken)
            EXPECT_EQ(got, std::optional<std::string>(*c.spoken)) << '"' << c.written << '"';
        else
            EXPECT_EQ(got, std::nullopt) << '"' << c.written << "\" read as " << got.value_or("");
    }
}

} // namespace tavro::normaliser::testing
