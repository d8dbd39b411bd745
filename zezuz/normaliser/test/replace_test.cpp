// Replacing every occurrence of a string in a text.

#include "text/replace.h"

#include <gtest/gtest.h>

namespace tavro::normaliser {
namespace {

TEST(ReplaceAll, ReplacesLeftToRightWithoutReadingWhatItBringsIn)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* replaced;
    };
    const Case cases[] = {
        {"a @-@ b @-@ c", " @-@ ", "-", "a-b-c"},
        {"aaa", "aa", "b", "ba"},                // never overlapping
        {"ab", "a", "aa", "aab"},                // what to holds is not searched again
        {"snedstreck snedstreck", "snedstreck snedstreck", "dubbla snedstreck", "dubbla snedstreck"},
        {"un medio", "un ", "una ", "una medio"},
        {"\u00A0x\u00A0", "\u00A0", " ", " x "}, // several bytes a match
        {"nothing here", "@", "-", "nothing here"},
        {"", "a", "b", ""},
        {"abc", "", "-", "abc"},                 // an empty string to find changes nothing
        {"abcabc", "abc", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        replace_all(text, c.from, c.to);
        EXPECT_EQ(text, c.replaced) << c.text << " / " << c.from;
    }
}

} // namespace
} // namespace tavro::normaliser
