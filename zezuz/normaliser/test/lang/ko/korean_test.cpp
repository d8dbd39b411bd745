// The Korean pieces one by one: the Sino-Korean reading, the list reader's
// candidate list, the cost rules and the position masks. Whole spans, their
// weights and ranks are in the golden tables (readers.tsv, sentences.tsv).

#include "lang/common/number_units.h"
#include "lang/ko/graph_utils.h"
#include "lang/ko/ko_language.h"
#include "lang/ko/number.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include "support/proposals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tavro::normaliser::ko {
namespace {

std::string reading_of(const std::string& written)
{
    const CodePoints chars = to_code_points(written);
    std::string out;
    ko_read_cardinal_digits(chars, 0, chars.size(), out);
    return out;
}

TEST(KoreanNumbers, ReadSinoKoreanAsWritten)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"0", "영"}, {"7", "칠"}, {"10", "십"}, {"11", "십일"}, {"99", "구십구"}, {"100", "백"}, {"101", "백일"},
        {"105", "백오"}, {"110", "백십"}, {"1000", "천"}, {"1001", "천일"}, {"2024", "이천이십사"},
        {"10000", "만"}, {"15000", "만오천"}, {"12345", "만이천삼백사십오"}, {"100000", "십만"},
        {"110000", "십일만"}, {"1000000", "백만"}, {"10000000", "천만"}, {"10000001", "천만일"},
        {"100000000", "일억"}, {"100000001", "일억일"}, {"110000000", "일억천만"}, {"1100000000", "십일억"},
        {"123456789", "일억이천삼백사십오만육천칠백팔십구"}, {"1000000000000", "일조"},
        {"10000000000000000", "일경"},
        {"99999999999999999", "구경구천구백구십구조구천구백구십구억구천구백구십구만구천구백구십구"},
        // Nothing for a leading zero, eighteen digits, a sign, a space or a letter.
        {"00", ""}, {"007", ""}, {"0123", ""}, {"100000000000000000", ""}, {"", ""}, {"-5", ""},
        {"1 2", ""}, {"1a", ""}};
    for (const auto& [written, spoken] : cases)
        EXPECT_EQ(reading_of(written), spoken) << written;
}

TEST(KoreanNumbers, CountTheCharactersOfAReading)
{
    for (const auto& [digits, count] : std::vector<std::pair<std::string, std::size_t>>{{"2024", 5}, {"10", 1}, {"0", 0}, {"15000", 3}}) {
        std::size_t n = 0;
        ko_sino_reading_length(digits, n);
        EXPECT_EQ(n, count) << digits;
    }
}

TEST(KoreanCandidateList, KeepsOneItemPerEndAndTextWithTheSmallerWeight)
{
    KoList list;
    ko_add_candidate(list, 5, "X", 0);
    ko_add_candidate(list, 5, "X", -3);
    ko_add_candidate(list, 5, "X", 7);
    ko_add_candidate(list, 5, "Y", 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].text, "X");
    EXPECT_EQ(list[0].weight, -3);
    EXPECT_EQ(list[1].text, "Y");
}

TEST(KoreanCandidateList, WritesFieldsWithTheirValueWriter)
{
    std::string out;
    ko_write_field(out, "year", ko_text_writer("이천이십사년"));
    EXPECT_EQ(out, "year: \"이천이십사년\"");
    out.clear();
    ko_write_field(out, "year", ko_text_writer(""));
    EXPECT_EQ(out, "year: \"\"");
}

// Rows: 0 cardinal (SignedSplit), 1 date, 5 decimal (Signed), 6 word,
// 7 money (Shifted).
TEST(KoreanCosts, FollowTheRowsRules)
{
    const CodePoints signed_text = to_code_points("-12");
    EXPECT_EQ(ko_candidate_cost(signed_text, 0, 3, 0, false), 1'000'030'000);
    EXPECT_EQ(ko_candidate_cost(signed_text, 0, 3, 1, false), 31'000);
    EXPECT_EQ(ko_candidate_cost(signed_text, 0, 3, 5, false), 1'000'035'000);
    const CodePoints digits = to_code_points("123개");
    // A doubtful cardinal that starts at a 2 between digits goes behind.
    EXPECT_EQ(ko_candidate_cost(digits, 1, 4, 0, true), 1'000'040'000);
    EXPECT_EQ(ko_candidate_cost(digits, 1, 4, 0, false), 40'000);
    // Money is cheaper the later it starts; doubtful money goes behind.
    const CodePoints money = to_code_points("값 5만원");
    EXPECT_EQ(ko_candidate_cost(money, 2, 5, 7, false), 50'000 - 40'000 + 7'000);
    EXPECT_EQ(ko_candidate_cost(money, 2, 5, 7, true), 1'000'017'000);
    EXPECT_LT(ko_candidate_cost(money, 2, 5, 7, false), ko_candidate_cost(money, 2, 5, 0, false));
}

TEST(KoreanCosts, KeepTheirOrderBeyondThirtyTwoBitsOfPositions)
{
    // end × 10,000 and 20,000 × start leave 32 bits past 107,374 characters.
    const CodePoints text(120'010, U'1');
    const std::size_t start = 120'000;
    const std::int32_t plain = ko_candidate_cost(text, start, start + 5, 7, false);
    const std::int32_t doubtful = ko_candidate_cost(text, start, start + 5, 7, true);
    EXPECT_EQ(plain, 1'200'050'000 - 2'400'000'000 + 7'000);
    EXPECT_EQ(doubtful, plain + 1'000'000'000);
    EXPECT_LT(plain, ko_candidate_cost(text, start, start + 5, 0, false));
    EXPECT_EQ(ko_candidate_cost(text, start, start + 5, 6, false), 1'200'056'000);
}

TEST(KoreanCosts, ALongSentenceIsReadToItsEnd)
{
    std::string text;
    while (text.size() < 3 * 120'000)
        text += "가격 5만원 ";
    text += "끝 3개";
    const auto spoken = normalize_sentence(text, "ko");
    ASSERT_TRUE(spoken.has_value());
    const std::string head = "가격 오만원 가격 오만원";
    const std::string tail = "가격 오만원 끝 세개";
    EXPECT_EQ(spoken->substr(0, head.size()), head);
    ASSERT_GE(spoken->size(), tail.size());
    EXPECT_EQ(spoken->substr(spoken->size() - tail.size()), tail);
}

std::uint16_t mask_of(const std::string& text, std::size_t position)
{
    return ko_position_mask(to_code_points(text), position);
}

constexpr std::uint16_t bits(std::initializer_list<int> rows)
{
    std::uint16_t mask = 0;
    for (int row : rows)
        mask = static_cast<std::uint16_t>(mask | (1u << row));
    return mask;
}

TEST(KoreanMasks, LetOnlyTheRowsThatMayStartThere)
{
    EXPECT_EQ(mask_of("3시", 0), bits({0, 2}));
    EXPECT_EQ(mask_of("3시", 1), bits({6}));
    EXPECT_EQ(mask_of("010-1234-5678", 0), bits({0, 1, 11}));
    EXPECT_EQ(mask_of("3번", 0), bits({0, 4}));
    EXPECT_EQ(mask_of("-5", 0), bits({0, 5, 6, 8, 10}));
    EXPECT_EQ(mask_of("1/2", 0), bits({0, 1, 3, 8}));
    EXPECT_EQ(mask_of("2분의 1", 0), bits({0, 2, 3, 8}));
    EXPECT_EQ(mask_of("-1/2", 0), bits({0, 3, 5, 6, 8, 10}));
    EXPECT_EQ(mask_of("√2/2", 0), bits({3, 6, 8}));
    EXPECT_EQ(mask_of("1 / 2", 0), bits({0, 3, 8})); // the fraction row still refuses the spaces
    EXPECT_EQ(mask_of("3.5 kg", 0), bits({0, 1, 5, 8, 12}));
    EXPECT_EQ(mask_of("5 kg", 0), bits({0, 8}));
    EXPECT_EQ(mask_of("5 kilo", 0), bits({0}));
    EXPECT_EQ(mask_of("카드번호 1234", 0), bits({6, 12}));
    EXPECT_EQ(mask_of("결제", 0), bits({6, 12}));
    EXPECT_EQ(mask_of("(02)", 0), bits({0, 1, 6, 10, 11}));
    EXPECT_EQ(mask_of("3시부터", 2), bits({6, 9}));
    EXPECT_EQ(mask_of("3\u301C5", 1), bits({6, 9}));
    EXPECT_EQ(mask_of("010-1234-5678", 4), bits({0, 1, 12}));
    EXPECT_EQ(mask_of("2024년", 0), bits({0, 1}));
    EXPECT_EQ(mask_of("3.5", 0), bits({0, 1, 5, 12}));
    EXPECT_EQ(mask_of("5만원", 0), bits({0, 7}));
    EXPECT_EQ(mask_of(" (월)", 0), bits({1}));
    EXPECT_EQ(mask_of(" 월", 0), 0);
    EXPECT_EQ(mask_of("월", 0), bits({1, 6}));
    EXPECT_EQ(mask_of("오후", 0), bits({2, 6}));
    EXPECT_EQ(mask_of("Dr. Kim", 0), bits({6, 7, 10})); // "Dh" and "Dr."
    EXPECT_EQ(mask_of("$5", 0), bits({6, 7}));
    EXPECT_EQ(mask_of("photo.jpg x", 2), bits({6, 12}));
    EXPECT_EQ(mask_of("photo.jpg x", 6), bits({6, 10})); // "jr."
    EXPECT_EQ(mask_of("photo.jpg x", 8), bits({6}));
}

TEST(KoreanMasks, AreWorkedOutAgainForAnotherText)
{
    const CodePoints first = to_code_points("3시");
    EXPECT_EQ(ko_position_mask(first, 1), bits({6}));
    CodePoints second = first;
    second[1] = U'분';
    EXPECT_EQ(ko_position_mask(second, 0), bits({0, 2}));
    second[1] = U'개';
    EXPECT_EQ(ko_position_mask(second, 0), bits({0}));
}

// The runs of digits, of an amount's digits and commas and of a word after a
// unit are kept for the text being read and emptied at the next text's first
// position: a text of the same length in the same place reads its own.
TEST(KoreanTagger, KeepsNothingOfTheLastTextInTheSamePlace)
{
    const std::string_view next = "가 12,3원 1%p를 5kg이다";
    const auto walked = testing::rendered_offers_in_walk_after(ko_language(), "11111%xxxxxxxxxxxx", next);
    EXPECT_EQ(walked, testing::rendered_offers_in_walk(ko_language(), to_code_points(next)));
    EXPECT_FALSE(walked[9].empty());
}

// A unit reading takes the rest of its word with it ("km를"): its text, as
// long as the word, is built only when the reading is rendered, where every
// unit of a long word built it at every start.
TEST(KoreanUnits, BuildTheTextWithTheWordsRestOnlyWhenRendered)
{
    const CodePoints chars = to_code_points("5km를 1%1%");
    const NumberUnitTagger* units = nullptr;
    for (const Tagger* tagger : ko_language().taggers())
        if (const auto* found = dynamic_cast<const NumberUnitTagger*>(tagger))
            units = found;
    ASSERT_NE(units, nullptr);
    const std::vector<std::pair<std::size_t, std::string>> cases{
        {1, "name: \"킬로미터를\""}, {6, "name: \"퍼센트1%\""}, {8, "name: \"퍼센트\""}};
    for (const auto& [pos, text] : cases) {
        std::vector<SpanCandidate> out;
        units->propose(chars, 0, out);
        out.clear();
        units->propose(chars, pos, out);
        ASSERT_EQ(out.size(), 1u) << pos;
        EXPECT_TRUE(out[0].text.empty()) << pos;
        units->render(chars, pos, out[0]);
        EXPECT_EQ(out[0].text, text) << pos;
    }
}

} // namespace
} // namespace tavro::normaliser::ko
