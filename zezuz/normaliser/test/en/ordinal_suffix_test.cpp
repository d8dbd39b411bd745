// A written ordinal reads only with the suffix its last digits call for:
// 1st, 2nd, 3rd, 11th, 12th, 13th, 21st ... with and without thousands
// commas. The words of the one that reads are compared with ICU by the
// language checks (test/lang/en/checks.cpp).

#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

bool reads_whole(const std::string& written)
{
    for (const std::string& text : whole_texts(ordinal_member, written))
        if (text.starts_with("ordinal { integer: \""))
            return true;
    return false;
}

TEST(OrdinalSuffix, OnlyTheSuffixTheLastDigitsCallForReads)
{
    int failures = 0;
    for (std::uint64_t n = 1; n <= 10000 && failures < 20; ++n)
        for (const std::string& written : {std::to_string(n), with_commas(n)})
            for (const char* suffix : {"st", "nd", "rd", "th"}) {
                const bool right = suffix == ordinal_suffix(n);
                if (reads_whole(written + suffix) != right) {
                    ++failures;
                    ADD_FAILURE() << written << suffix << (right ? " was not read" : " was read");
                }
            }
}

} // namespace
} // namespace tavro::normaliser::en::test
