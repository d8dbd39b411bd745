/*
 * Checks the table of languages from its list of codes: each code leads to one shared object that
 * reports the same code and sits in the slot of its place in the list. Further tests pin
 * segmentation profiles, word separators and the behaviour of a language that changes nothing.
 */
#include "registry.h"

#include <gtest/gtest.h>

#include <set>

namespace tavro::normaliser {
namespace {

TEST(Registry, KnowsExactlyTheCodesOfItsList)
{
    std::set<std::string_view> seen;
    for (std::size_t slot = 0; slot < language_codes().size(); ++slot) {
        const std::string_view code = language_codes()[slot];
        const Language* language = language_for_code(code);
        ASSERT_NE(language, nullptr) << code;
        EXPECT_EQ(language->code(), code);
        EXPECT_EQ(language_for_code(code), language); // built once, shared
        EXPECT_EQ(language_slot(code), slot) << code;
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), language_slot_count); // no code twice
    EXPECT_GE(language_slot_count, 43u);
    EXPECT_EQ(language_slot("en"), 0u);
    // Lookup is exact: case, length, a trailing space and a region suffix all matter, and a miss
    // gives a null pointer.
    for (std::string_view bad : {"EN", "e", "eng", "", "xx", "en ", "en-US"})
        EXPECT_EQ(language_for_code(bad), nullptr) << bad;
}

TEST(Registry, ProfilesAndWordSeparatorsFollowTheLanguage)
{
    const std::vector<std::pair<std::string_view, int>> profiles{
        {"en", 0}, {"ur", 0}, {"de", 1}, {"vi", 1}, {"fi", 2}, {"uk", 2}, {"ar", 3}, {"ru", 3}, {"bg", 4},
        {"ro", 4}, {"da", 5}, {"fr", 6}, {"ko", 7}, {"th", 8}, {"pt", 9}, {"ja", 10}, {"zh", 10}};
    for (const auto& [code, profile] : profiles)
        EXPECT_EQ(language_for_code(code)->segmentation_profile().number, profile) << code;
    EXPECT_EQ(language_for_code("ar")->segmentation_profile().whitespace_weight, 1100000);
    EXPECT_EQ(language_for_code("ru")->segmentation_profile().whitespace_weight, 1100000);
    for (std::string_view code : language_codes()) {
        // Korean is not among these: it has a profile of its own but still joins words with a
        // space.
        const bool joined = code == "ja" || code == "th" || code == "zh";
        EXPECT_EQ(language_for_code(code)->word_separator(), joined ? "" : " ") << code;
    }
}

// The two defaults differ in form: preprocess answers with no value, postprocess with the text
// itself, its spaces untouched.
TEST(Registry, DefaultsKeepInputsUnchanged)
{
    const Language& pa = *language_for_code("pa");
    const CodePoints chars{'a', 'b'};
    EXPECT_EQ(pa.preprocess(chars), std::nullopt);
    EXPECT_EQ(pa.postprocess("a  b "), "a  b ");
}

} // namespace
} // namespace tavro::normaliser
