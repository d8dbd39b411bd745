#include "text/whitespace.h"

#include "lang/common/holds_span_white.h"
#include "lang/common/span_white.h"
#include "lang/common/unicode_white_space.h"
#include "text/utf8_ascii.h"

#include <gtest/gtest.h>
#include <tavro_testing/case_names.hpp>

namespace tavro::normaliser {
namespace {

struct CollapseCase {
    const char* input;
    const char* expected; // nullptr: no change
};

class Collapse : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(Collapse, EvensOutUnusualWhitespace)
{
    const auto result = collapse_whitespace_runs(GetParam().input);
    if (GetParam().expected == nullptr)
        EXPECT_EQ(result, std::nullopt);
    else
        EXPECT_EQ(result, std::optional<std::string>(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, Collapse,
                         ::testing::Values(CollapseCase{"a  b", nullptr}, CollapseCase{"a \t b", "a b"},
                                           CollapseCase{"a\u00A0b", "a b"}, CollapseCase{"\nab", " ab"},
                                           CollapseCase{"ab\t", "ab "}, CollapseCase{"a\x1c"
                                                                                     "b",
                                                                                     "a b"},
                                           CollapseCase{"a\u200Bb", nullptr}, CollapseCase{"a\u3000\u3000b", "a b"},
                                           CollapseCase{"x  \ty  z", "x y  z"},
                                           CollapseCase{"東京\u3000タワー", "東京 タワー"},
                                           CollapseCase{"東京タワー", nullptr}, CollapseCase{"a\u2028b", "a b"},
                                           CollapseCase{"a\u0085b", "a b"}, CollapseCase{"\xE3\xE3\x80\x80", "\xE3 "},
                                           CollapseCase{"\x80\xE3\x80\x80x", "\x80 x"}),
    [](const auto& info) { return tavro::test_rules::caseName(info.index, info.param.input); });

// Runs of the plain space become one, wherever they stand; other white
// space is kept.
TEST(CollapseSpaces, LeavesOneSpaceOfEachRun)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"a", "a"},         {"  a  b ", " a b "},      {"ü   ö", "ü ö"},
        {"a \t b", "a \t b"}, {"東京  タワー", "東京 タワー"}, {"a b c", "a b c"}, {"   ", " "},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(collapse_spaces(text), expected) << text;
}

// Only the five characters a reader steps over inside a span count, whole
// and wherever they stand; other Unicode white space does not.
TEST(SpanWhite, TextsHoldItWhereverItStands)
{
    struct Case {
        std::string_view text;
        bool holds;
    };
    for (const Case c : {Case{"", false}, Case{"abc", false}, Case{"a b", true}, Case{"a\tb", true},
                         Case{"\n", true}, Case{"ab\r", true}, Case{"a\u00A0b", true}, Case{"\u00A0", true},
                         Case{"a\u2009b", false}, Case{"a\u3000b", false}, Case{"\xC2", false},
                         Case{"\u00C2\u00A1", false}})
        EXPECT_EQ(holds_span_white(c.text), c.holds) << c.text;
}

// Only those five characters go from a span's ends, each whole: a no-break
// space by both its bytes, other Unicode white space not at all.
TEST(SpanWhite, IsTrimmedAtEitherEndAlone)
{
    struct Case {
        std::string_view text;
        std::string_view without_leading;
        std::string_view without_trailing;
    };
    for (const Case c : {Case{"", "", ""}, Case{"a", "a", "a"}, Case{" \t\r\n", "", ""},
                         Case{"\u00A0 a b \u00A0", "a b \u00A0", "\u00A0 a b"},
                         Case{"\u00A0\u00A0x", "x", "\u00A0\u00A0x"}, Case{"x\u00A0\u00A0", "x\u00A0\u00A0", "x"},
                         Case{"\u2009a\u3000", "\u2009a\u3000", "\u2009a\u3000"},
                         Case{"\u00C2\u00A1 ", "\u00C2\u00A1 ", "\u00C2\u00A1"}, Case{"a\xA0", "a\xA0", "a\xA0"}}) {
        EXPECT_EQ(trim_leading_span_white(c.text), c.without_leading) << c.text;
        EXPECT_EQ(trim_trailing_span_white(c.text), c.without_trailing) << c.text;
    }
}

// The White_Space property is the whitespace the Unicode data gives every
// stage but for the four information separators U+001C to U+001F.
TEST(Whitespace, TheWhiteSpacePropertyIsTheTableWithoutTheSeparators)
{
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const bool separator = c >= 0x1C && c <= 0x1F;
        if (is_unicode_white_space(c) != (is_whitespace(c) && !separator))
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c);
    }
}

TEST(Whitespace, TrimsAtBothEnds)
{
    EXPECT_EQ(trim_whitespace("\u3000 a b\t"), "a b");
    EXPECT_EQ(leading_whitespace(" \u00A0x "), " \u00A0");
    EXPECT_EQ(trailing_whitespace(" x\u2028 "), "\u2028 ");
    EXPECT_EQ(trim_whitespace("   "), "");
}

// The in-place reading and writing of ASCII gives what the general
// functions give for every kind of character, malformed bytes and values
// that are no scalar value included.
TEST(MostlyAscii, ReadsAndWritesAsTheGeneralFunctions)
{
    const std::string text = "a \x7F\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\x80\xC3 \xED\xA0\x80z\xF4\x90\x80\x80";
    std::size_t reads = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length, ++reads) {
        std::size_t general_length = 0;
        const char32_t general = decode_at(text, i, general_length);
        EXPECT_EQ(decode_mostly_ascii(text, i, length), general) << "at byte " << i;
        EXPECT_EQ(length, general_length) << "at byte " << i;
    }
    EXPECT_GT(reads, 10u);
    for (const char32_t cp : {U'\0', U'a', U'\x7F', U'\x80', U'\xE9', U'\x20AC', U'\x1D11E', char32_t{0xD800},
                              char32_t{0x110000}}) {
        std::string general = "x", fast = "x";
        append_utf8(general, cp);
        append_mostly_ascii(fast, cp);
        EXPECT_EQ(fast, general) << static_cast<std::uint32_t>(cp);
    }
}

} // namespace
} // namespace tavro::normaliser
