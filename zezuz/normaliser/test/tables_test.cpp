/*
 * Checks the Unicode classes, the shared tables and the build-once holder. The table tests pair
 * exact sizes with a few sampled members, so that a lost or added row shows in the count and a
 * wrong boundary shows in a sample. The holder tests count how often a build function runs, once
 * with threads racing for the first use and once with a build that throws; their counters live
 * outside the tests because the build functions take no arguments.
 */
#include "built_once.h"
#include "shared_tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace tavro::normaliser {
namespace {

std::size_t code_point_count(const CharRanges& ranges)
{
    // Both ends of a range belong to it, hence the + 1: 0x1FBF0 to 0x1FBF9 counts as 10.
    std::size_t total = 0;
    for (const auto& [first, last] : ranges)
        total += last - first + 1;
    return total;
}

TEST(UnicodeTables, HaveTheCountsOfUnicode15)
{
    EXPECT_EQ(unicode_whitespace_points().size(), 29u);
    EXPECT_EQ(unicode_digit_ranges().size(), 64u);
    // 64 ranges of ten would make 640, so some ranges hold more than one run of ten digits.
    // Checking ranges and points together also tells a range merely split or merged from a
    // character lost.
    EXPECT_EQ(code_point_count(unicode_digit_ranges()), 680u);
    EXPECT_EQ(unicode_digit_ranges().back(), CharRange(0x1FBF0, 0x1FBF9));
    EXPECT_EQ(unicode_word_ranges().size(), 748u);
    EXPECT_EQ(code_point_count(unicode_word_ranges()), 137936u);
    EXPECT_EQ(unicode_punctuation_ranges().size(), 191u);
    EXPECT_EQ(code_point_count(unicode_punctuation_ranges()), 842u);
    EXPECT_EQ(unicode_punctuation_ranges().front(), CharRange(0x21, 0x23));
    EXPECT_EQ(unicode_punctuation_ranges().back(), CharRange(0x1E95E, 0x1E95F));
    EXPECT_EQ(unicode_alphabetic_ranges().size(), 732u);
    EXPECT_EQ(code_point_count(unicode_alphabetic_ranges()), 137765u);
    EXPECT_EQ(unicode_numeric_ranges().size(), 137u);
    EXPECT_EQ(code_point_count(unicode_numeric_ranges()), 1831u);
}

// The Alphabetic property takes in marks and letter numbers that the letter
// categories miss; the numeric categories take in more than decimal digits.
TEST(UnicodeTables, AlphabeticAndNumericClasses)
{
    struct Case {
        char32_t cp;
        bool alphabetic;
        bool numeric;
    };
    const Case cases[] = {
        {U'a', true, false},     {U'Z', true, false},    {U'7', false, true},   {U'_', false, false},
        {0x00DF, true, false},   {0x00E4, true, false},  {0x0345, true, false}, // ß, ä, combining ypogegrammeni
        {0x0301, false, false},  {0x2160, true, true},   {0x00B2, false, true}, // acute, Roman one, superscript two
        {0x00BD, false, true},   {0x0663, false, true},  {0x00A0, false, false}, // ½, Arabic-Indic three
        {0x4E00, true, false},   {0x1F600, false, false},
    };
    for (const Case& c : cases) {
        // The cast prints the code point as a hex number, since C++20 deletes writing a char32_t
        // to a narrow stream.
        EXPECT_EQ(is_alphabetic(c.cp), c.alphabetic) << std::hex << static_cast<std::uint32_t>(c.cp);
        EXPECT_EQ(is_numeric(c.cp), c.numeric) << std::hex << static_cast<std::uint32_t>(c.cp);
    }
}

TEST(UnicodeTables, ClassifyCharacters)
{
    EXPECT_TRUE(is_word_char(U'_'));
    EXPECT_FALSE(is_word_char(0x0301)); // combining acute accent
    // Superscript two and one half are word characters through being numeric, though superscript
    // two is no decimal digit, as checked below.
    EXPECT_TRUE(is_word_char(0x00B2));
    EXPECT_TRUE(is_word_char(0x00BD));
    const auto& punct = unicode_punctuation_ranges();
    EXPECT_TRUE(in_ranges(punct, U'¿'));
    EXPECT_TRUE(in_ranges(punct, U'¡'));
    // Unicode files $ and + under symbols, not punctuation.
    EXPECT_FALSE(in_ranges(punct, U'$'));
    EXPECT_FALSE(in_ranges(punct, U'+'));
    EXPECT_TRUE(is_decimal_digit(0x0967)); // Devanagari one
    EXPECT_EQ(digit_value(0x0967), 1u);
    EXPECT_FALSE(is_decimal_digit(0x00B2));
    EXPECT_TRUE(is_whitespace(0x3000));
    // The zero-width space is a format character in Unicode, not a space, despite its name.
    EXPECT_FALSE(is_whitespace(0x200B));
    EXPECT_EQ(lowercase_of(U'Á'), U'á');
    EXPECT_EQ(lowercase_of(0x0130), std::nullopt); // lower-cases to two characters
    EXPECT_TRUE(is_lowercase_letter(U'ő'));
    EXPECT_FALSE(is_lowercase_letter(U'Ő'));
}

TEST(SharedTables, CurrencySignsAndLetters)
{
    const auto& currency = currency_sign_set();
    EXPECT_EQ(currency.size(), 52u);
    EXPECT_TRUE(in_char_list(currency, U'₽'));
    // The set is narrower than Unicode's currency signs: these two are left out of it.
    EXPECT_FALSE(in_char_list(currency, U'₿'));
    EXPECT_FALSE(in_char_list(currency, U'₾'));
    const auto& letters = alphabetic_char_set();
    EXPECT_TRUE(in_char_list(letters, U'a'));
    EXPECT_TRUE(in_char_list(letters, 0x25CC)); // marks are carried on a dotted circle
    EXPECT_TRUE(in_char_list(letters, 0x0301));
    EXPECT_FALSE(in_char_list(letters, 0x4E2D)); // CJK ideograph
    EXPECT_FALSE(in_char_list(letters, 0xAC01)); // Hangul syllable
    EXPECT_FALSE(in_char_list(letters, U'5'));
}

TEST(SharedTables, SymbolNamesAndWordTables)
{
    const auto& symbols = symbol_name_pairs();
    // The size is asserted, not merely expected, because the lines below index into the list and
    // must not run when it is shorter.
    ASSERT_EQ(symbols.size(), 23u);
    EXPECT_EQ(symbols[1], (TsvRow{"#", "hash"}));
    EXPECT_EQ(symbols[22], (TsvRow{"º", "degree"}));
    const WordTable fractions = build_vulgar_fraction_table();
    ASSERT_EQ(fractions.entries.size(), 18u);
    EXPECT_EQ(fractions.entries[5].written, "⅒");
    // The spoken side of a fraction is itself a written one, digits and a slash, not words.
    EXPECT_EQ(fractions.entries[5].spoken, "1/10");
    const WordTable providers = build_email_provider_table();
    ASSERT_EQ(providers.entries.size(), 11u);
    EXPECT_EQ(providers.entries[10].spoken, "comcast");
}

TEST(SharedTables, PhoneticSegments)
{
    const WordTable segments = build_ipa_segment_table();
    ASSERT_EQ(segments.entries.size(), 521u);
    const char* first[] = {"a", "aoj", "aəj", "aː"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(segments.entries[i].written, first[i]);
    EXPECT_EQ(segments.entries.back().written, "‿");
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < segments.entries.size(); ++i) {
        const WordTableEntry& e = segments.entries[i];
        EXPECT_EQ(e.spoken, e.written);
        if (i > 0) {
            // Strictly less, so the check rules out duplicates as well as disorder. The order is
            // by code point: "aoj" comes before "aəj" because o is U+006F and ə is U+0259.
            EXPECT_LT(to_code_points(segments.entries[i - 1].written), to_code_points(e.written)) << e.written;
        }
        bytes += e.written.size() + 1;
    }
    EXPECT_EQ(bytes - 1, 2532u); // one a line, no final line feed

    const CodePoints text = to_code_points("t͡sʰa");
    // The walk gives the keys that start the text at 0, shortest first. It must go on past t with
    // its tie bar, which is no key itself, to reach the longer ones, and it ends before the final
    // a, as no key runs that far.
    PrefixWalk walk = word_table_prefix_walk(segments, text, 0);
    std::vector<std::string> found;
    while (const auto match = word_table_prefix_next(walk))
        found.push_back(match->entry->written);
    EXPECT_EQ(found, (std::vector<std::string>{"t", "t͡s", "t͡sʰ"}));
}

// The first build holds until every user has come to the table, so that
// without the guard the others would start builds of their own; bounded, so
// that a build which never sees them all still ends.
constexpr int kUsers = 8;
// Atomic because the threads of the test change it while the build polls it.
std::atomic<int> users_arrived{0};
std::atomic<int> init_runs{0};
int counting_init()
{
    ++init_runs;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The building thread has already counted itself, so the loop ends once the other seven have
    // arrived, or after ten seconds.
    while (users_arrived.load() < kUsers && std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    return 42;
}

TEST(BuiltOnce, ConcurrentFirstUsersSeeOneBuild)
{
    static const BuiltOnce<int> table(counting_init);
    std::vector<std::thread> threads;
    std::atomic<int> seen{0};
    for (int i = 0; i < kUsers; ++i)
        threads.emplace_back([&] {
            // Counted before get, not after: threads held up inside get could not report their
            // arrival, and the build would wait out its full ten seconds.
            ++users_arrived;
            seen += table.get();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(init_runs, 1);
    // Each thread adds what it got, so 8 * 42 = 336 shows that none of them saw a value not yet
    // built, such as 0.
    EXPECT_EQ(seen, kUsers * 42);
}

// A plain int is enough here, as the test calls get from a single thread.
int failing_runs = 0;
int failing_init()
{
    ++failing_runs;
    throw std::logic_error("damaged table");
}

TEST(BuiltOnce, AFaultedBuildStaysFaulted)
{
    static const BuiltOnce<int> table(failing_init);
    EXPECT_THROW(table.get(), std::logic_error);
    // The second call must throw the same kind of error without running the build again, which the
    // count of 1 confirms. A function-local static or std::call_once would behave differently,
    // trying again after an exception.
    EXPECT_THROW(table.get(), std::logic_error);
    EXPECT_EQ(failing_runs, 1);
}

} // namespace
} // namespace tavro::normaliser
