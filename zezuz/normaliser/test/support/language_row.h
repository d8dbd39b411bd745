#pragma once

// What a language object says of itself, checked alike for every language:
// it is one object, the registry's row for its code, with its profile and,
// where a test names them, its taggers, its span matcher and the separator
// it joins words with.

#include "language.h"
#include "registry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::normaliser::testing {

struct LanguageRow {
    std::string_view code;
    int profile; // the segmentation profile's number
    std::optional<std::size_t> taggers = std::nullopt; // how many the lattice asks
    std::optional<bool> span_matcher = std::nullopt; // whether it holds one
    std::optional<std::string_view> word_separator = std::nullopt;
};

// A test goes on to read the taggers and the matcher after it only through
// ASSERT_NO_FATAL_FAILURE: a count or a matcher that is not the row's stops it.
inline void expect_language_row(const Language& (*language)(), const LanguageRow& row)
{
    const Language& object = language();
    EXPECT_EQ(&object, &language()) << row.code << " is made again";
    EXPECT_EQ(language_for_code(row.code), &object) << row.code;
    EXPECT_EQ(object.code(), row.code);
    EXPECT_EQ(object.segmentation_profile().number, row.profile) << row.code;
    if (row.word_separator) {
        EXPECT_EQ(object.word_separator(), *row.word_separator) << row.code;
    }
    if (row.taggers) {
        ASSERT_EQ(object.taggers().size(), *row.taggers) << row.code;
    }
    if (row.span_matcher) {
        ASSERT_EQ(object.span_matcher() != nullptr, *row.span_matcher) << row.code;
    }
}

} // namespace tavro::normaliser::testing
