// What the Spanish readers keep per thread for the text being tagged: the
// time, date and money readings they proposed, from which the chosen one is
// written without reading the text again, and the decimal readings of each
// position, found once for the decimal, measure and money readers. The
// golden tables see only the words; these checks see where they came from.

#include "lang/es/es_language.h"
#include "lang/es/reading_cache.h"
#include "lang/es/taggers/decimal.h"
#include "text/utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace tavro::normaliser::es {
namespace {

using ::testing::SizeIs;

// Proposes at every position of the text, as the lattice does, and returns
// the first reading of that rank that the member proposed at start ending
// at end.
SpanCandidate proposed(const CodePoints& chars, std::size_t start, std::size_t end, EsMember member,
                       std::int32_t rank)
{
    const std::int32_t wanted = static_cast<std::int32_t>(member) * rank_per_member + rank;
    std::optional<SpanCandidate> found;
    for (std::size_t p = 0; p < chars.size(); ++p) {
        std::vector<SpanCandidate> here;
        es_tagger().propose(chars, p, here);
        for (const SpanCandidate& c : here)
            if (!found && p == start && c.end == end && c.rank == wanted)
                found = c;
    }
    if (!found)
        throw std::logic_error("nothing proposed at " + std::to_string(start) + ".." + std::to_string(end));
    return *found;
}

std::string rendered(const CodePoints& chars, std::size_t start, SpanCandidate candidate)
{
    es_tagger().render(chars, start, candidate);
    return candidate.text;
}

// A reading proposed in text is rendered over other, a text of the same
// shape with other words: a kept reading gives the words it kept (money
// keeps the spans of its amounts, whose words are those of the text it is
// written for), one read again those of other.
struct KeptCase {
    const char* name;
    EsMember member;
    const char* text;
    const char* other;
    std::size_t end;
    std::int32_t rank;
    bool kept;
    const char* text_words;
    const char* other_words;
};

const KeptCase kept_cases[] = {
    {"clock time", EsMember::time, "14:30", "15:30", 5, 0, true,
     R"(time { hours: "catorce" minutes: "treinta" preserve_order: true })",
     R"(time { hours: "quince" minutes: "treinta" preserve_order: true })"},
    {"time with a zone", EsMember::time, "9.05 utc", "8.05 utc", 8, 0, true,
     R"(time { hours: "nueve" minutes: "cinco" zone: "u t c" preserve_order: true })",
     R"(time { hours: "ocho" minutes: "cinco" zone: "u t c" preserve_order: true })"},
    {"day first", EsMember::date, "15 de marzo de 2020", "16 de marzo de 2021", 19, 0, true,
     R"(date { day: "quince" month: "marzo" year: "de dos mil veinte" preserve_order: true })",
     R"(date { day: "dieciséis" month: "marzo" year: "de dos mil veintiuno" preserve_order: true })"},
    {"ISO date", EsMember::date, "2020-03-15", "2021-03-16", 10, 1, true,
     R"(date { year: "dos mil veinte" month: "marzo" day: "quince" })",
     R"(date { year: "dos mil veintiuno" month: "marzo" day: "dieciséis" })"},
    {"century, read again", EsMember::date, "siglo XV", "siglo XI", 8, 3, false,
     R"(date { year: "siglo quince" preserve_order: true })",
     R"(date { year: "siglo once" preserve_order: true })"},
    {"money with cents", EsMember::money, "€12,50", "€12,60", 6, 2, true,
     R"(money { integer_part: "doce" currency_maj: "euros" fractional_part: "cincuenta" currency_min: "céntimos" preserve_order: true })",
     R"(money { integer_part: "doce" currency_maj: "euros" fractional_part: "sesenta" currency_min: "céntimos" preserve_order: true })"},
    {"money with a decimal amount", EsMember::money, "$2,5 millones", "$2,5 billones", 13, 1, true,
     R"(money { currency_maj: "dólares" integer_part: "dos" fractional_part: "cinco" quantity: "millones" })",
     R"(money { currency_maj: "dólares" integer_part: "dos" fractional_part: "cinco" quantity: "billones" })"},
};

class KeptReadings : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptReadings, AreWrittenWithoutReadingTheTextAgainUntilAnotherTextBegins)
{
    const KeptCase& c = GetParam();
    const CodePoints text = to_code_points(c.text);
    const CodePoints other = to_code_points(c.other);
    const SpanCandidate candidate = proposed(text, 0, c.end, c.member, c.rank);

    EXPECT_EQ(rendered(text, 0, candidate), c.text_words);
    EXPECT_EQ(rendered(other, 0, candidate), c.kept ? c.text_words : c.other_words);

    std::vector<SpanCandidate> ignored;
    es_tagger().propose(to_code_points("x"), 0, ignored);
    EXPECT_EQ(rendered(other, 0, candidate), c.other_words) << "a new text keeps nothing of the last one";
}

TEST_P(KeptReadings, BelongToTheThreadThatProposedThem)
{
    const KeptCase& c = GetParam();
    const CodePoints other = to_code_points(c.other);
    const SpanCandidate candidate = proposed(to_code_points(c.text), 0, c.end, c.member, c.rank);
    std::string elsewhere;
    std::thread([&] { elsewhere = rendered(other, 0, candidate); }).join();
    EXPECT_EQ(elsewhere, c.other_words);
}

// A test name of letters, digits and underscores.
std::string test_name(std::string_view text)
{
    std::string name;
    for (const char c : text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Spanish, KeptReadings, ::testing::ValuesIn(kept_cases),
                         [](const auto& info) { return test_name(info.param.name); });

TEST(KeptReadingList, TheFirstReadingKeptUnderAKeyWins)
{
    EsReadingList<std::string> list;
    list.keep(0, 5, 10, 0, "first");
    list.keep(0, 5, 10, 0, "second");
    list.keep(0, 5, 10, 1, "other rank");
    ASSERT_NE(list.find(0, 5, 10, 0), nullptr);
    EXPECT_EQ(*list.find(0, 5, 10, 0), "first");
    EXPECT_EQ(*list.find(0, 5, 10, 1), "other rank");
    EXPECT_EQ(list.find(1, 5, 10, 0), nullptr) << "another start";
    EXPECT_EQ(list.find(0, 5, 11, 0), nullptr) << "another weight";
}

// A long text's readings, kept position by position with several under one
// start: each key finds its own first reading, and only a kept key finds one.
TEST(KeptReadingList, FindsEveryReadingOfALongTextByItsKey)
{
    EsReadingList<std::size_t> list;
    for (std::size_t start = 0; start < 2000; ++start)
        for (std::size_t end = start + 1; end <= start + 3; ++end) {
            list.keep(start, end, 1000, 0, start * 10 + end - start);
            list.keep(start, end, 1000, 0, 0);
        }
    EXPECT_EQ(list.size(), 12000u);
    for (std::size_t start = 0; start < 2000; ++start)
        for (std::size_t end = start + 1; end <= start + 3; ++end) {
            const std::size_t* found = list.find(start, end, 1000, 0);
            ASSERT_NE(found, nullptr) << start << " " << end;
            EXPECT_EQ(*found, start * 10 + end - start);
        }
    EXPECT_EQ(list.find(5, 9, 1000, 0), nullptr);
    list.clear();
    EXPECT_EQ(list.find(0, 1, 1000, 0), nullptr);
}

TEST(KeptReadingList, ABorrowedRecordCannotBeLentTwice)
{
    const auto lease = es_text_record<EsReadingList<int>>();
    EXPECT_THROW(es_text_record<EsReadingList<int>>(), std::logic_error);
}

TEST(KeptReadingList, IsEmptiedWhenTheNextTextBegins)
{
    es_text_record<EsReadingList<int>>()->record.keep(0, 1, 0, 0, 7);
    EXPECT_EQ(es_text_record<EsReadingList<int>>()->record.size(), 1u);
    es_begin_text();
    EXPECT_EQ(es_text_record<EsReadingList<int>>()->record.size(), 0u);
}

// The decimal readings of a position: where they are asked for, whether
// the thread's table holds them afterwards, and how many there are.
struct DecimalCase {
    const char* text;
    std::size_t pos;
    bool stored;
    std::size_t readings;
};

const DecimalCase decimal_cases[] = {
    {"Mide 3,5 km", 5, true, 1},            // asked by the measure, decimal and money readers alike
    {"Ganó 2,5 millones $", 5, true, 2},    // with and without the quantity word
    {"2,5x y 2,5-D", 7, true, 1},           // before a code letter
    {"Mide 3,5 km", 0, false, 0},           // a letter: nothing found, nothing kept
    {"Son 21 millones", 4, true, 1},        // a whole number before a quantity word
    {"3,1203", 0, true, 3},                 // "3,1", "3,12", "3,120"; none covers 1203
};

class DecimalTable : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTable, HoldsTheReadingsOfEachPositionOnceForTheText)
{
    const DecimalCase& c = GetParam();
    const CodePoints chars = to_code_points(c.text);
    for (std::size_t p = 0; p <= c.pos; ++p) {
        std::vector<SpanCandidate> ignored;
        es_tagger().propose(chars, p, ignored);
    }
    const EsDecimalReadings found = es_decimal_readings(chars, c.pos);
    EXPECT_THAT(*found, SizeIs(c.readings));
    EXPECT_EQ(es_decimal_readings(chars, c.pos).get(), found.get()) << "asked again, found again";
    if (c.stored) {
        EXPECT_EQ(found.use_count(), 2) << "held by the thread's table and by this check";
    }

    es_begin_text();
    const EsDecimalReadings again = es_decimal_readings(chars, c.pos);
    EXPECT_THAT(*again, SizeIs(c.readings));
    if (c.stored) {
        EXPECT_NE(again.get(), found.get()) << "a new text finds its readings anew";
    }
}

INSTANTIATE_TEST_SUITE_P(Spanish, DecimalTable, ::testing::ValuesIn(decimal_cases), [](const auto& info) {
    return test_name(std::string(info.param.text) + " at " + std::to_string(info.param.pos));
});

TEST(DecimalTable, ATextOfAnotherLengthIsNeverGivenTheReadingsOfTheLast)
{
    es_begin_text();
    const CodePoints first = to_code_points("3,5");
    const CodePoints second = to_code_points("7,25 x");
    ASSERT_THAT(*es_decimal_readings(first, 0), SizeIs(1));
    const EsDecimalReadings found = es_decimal_readings(second, 0);
    ASSERT_THAT(*found, SizeIs(2));
    EXPECT_EQ(found->back().end, 4u);
}

// The time and date readers build their readings in working lists the
// thread keeps from call to call. Whatever the lists held before, a call
// reads the same as the first call on a new thread: a list is empty when a
// call takes it, and a reading of an earlier call never reaches a later one.
struct ScratchCase {
    const char* name;
    const char* text;
};

const ScratchCase scratch_cases[] = {
    {"clock time with a zone and offset", "14:30 gmt+5:30"},
    {"hour and marker", "7 pm"},
    {"hours, minutes and seconds with units", "10 h 30 min 15 seg"},
    {"day first after a weekday", "lun. 15/03/2020"},
    {"day first with a month name and year", "15 de marzo de 2020"},
    {"ISO date with a day", "2020-03-15"},
    {"month first", "marzo 15 de 2020"},
    {"century, read again when chosen", "siglo XXI"},
    {"nothing to read", "25:00"},
};

// A text that fills both readers' lists with many readings.
constexpr const char* crowded_text =
    "lun. 15/03/2020 a las 14:30 gmt+5:30, 10 h 30 min 15 seg, marzo 15 de 2020, 2020-03-15 y 7 pm";

struct Proposed {
    std::uint32_t end;
    std::int64_t weight;
    std::int32_t rank;
    std::string text;
    bool operator==(const Proposed&) const = default;
};

void PrintTo(const Proposed& p, std::ostream* os)
{
    *os << p.end << "/" << p.weight << "/" << p.rank << " " << p.text;
}

// Every reading proposed at position 0, each with the text it renders.
std::vector<Proposed> proposed_at_start(const CodePoints& chars)
{
    std::vector<SpanCandidate> here;
    es_tagger().propose(chars, 0, here);
    std::vector<Proposed> out;
    for (const SpanCandidate& c : here)
        out.push_back({c.end, c.weight, c.rank, rendered(chars, 0, c)});
    return out;
}

class ScratchLists : public ::testing::TestWithParam<ScratchCase> {};

TEST_P(ScratchLists, GiveEveryCallTheReadingsOfItsOwnPositionOnly)
{
    const CodePoints chars = to_code_points(GetParam().text);
    std::vector<Proposed> first_on_thread;
    std::thread([&] { first_on_thread = proposed_at_start(chars); }).join();

    const CodePoints crowded = to_code_points(crowded_text);
    for (std::size_t p = 0; p < crowded.size(); ++p) {
        std::vector<SpanCandidate> ignored;
        es_tagger().propose(crowded, p, ignored);
    }
    EXPECT_EQ(proposed_at_start(chars), first_on_thread) << "after another text";
    EXPECT_EQ(proposed_at_start(chars), first_on_thread) << "after the same text";
}

INSTANTIATE_TEST_SUITE_P(Spanish, ScratchLists, ::testing::ValuesIn(scratch_cases),
                         [](const auto& info) { return test_name(info.param.name); });

} // namespace
} // namespace tavro::normaliser::es
