// The money tagger through the Tagger interface: currency first and amount
// first, cents, grouped amounts, magnitude abbreviations, per-unit
// suffixes and the sign, with the weights that decide between readings of
// one span.

#include "lang/vi/taggers/money.h"
#include "tagger_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::normaliser::vi {
namespace {

using namespace probe;

// The no-break space looks like a plain one inside a literal, so expected texts that contain it
// are joined from this constant. It appears in currency names of readings with a spaced currency,
// such as "100 đô la", while "100$" keeps a plain space.
const std::string nbsp = "\u00A0";

TEST(VietnameseMoneyTagger, CurrencyFirst)
{
    // "$5tr" has two ends: 4 takes "tr" as "triệu", 3 takes "t" alone as "tỷ". A zero major part
    // is dropped and costs 100 of weight, so "$0,50" gives cents alone, and one decimal digit
    // counts as tens: "$0.5" is fifty cents. "US$1,000.50" shows commas grouping and the dot
    // marking cents.
    expect_renders<ViMoneyTagger>({
        {"$5", 2, 0, R"(money { currency_maj: "đô la" integer_part: "năm" })"},
        {"$ 5", 3, 0, R"(money { currency_maj: "đô la" integer_part: "năm" })"},
        {"-$5", 3, 0, R"(money { negative: "true" currency_maj: "đô la" integer_part: "năm" })"},
        {"- $5", 4, 0, R"(money { negative: "true" currency_maj: "đô la" integer_part: "năm" })"},
        {"$5 triệu", 8, 100'000, R"(money { currency_maj: "đô la" integer_part: "năm" quantity: "triệu" })"},
        {"$5tr", 4, 0, R"(money { currency_maj: "đô la" integer_part: "năm" quantity: "triệu" })"},
        {"$5tr", 3, 0, R"(money { currency_maj: "đô la" integer_part: "năm" quantity: "tỷ" })"},
        {"US$1,000", 8, 50'000, R"(money { currency_maj: "đô la mỹ" integer_part: "một nghìn" })"},
        {"US$1,000", 4, 0, R"(money { currency_maj: "đô la mỹ" integer_part: "một" })"},
        {"US$1,000.00", 11, 0, R"(money { currency_maj: "đô la mỹ" integer_part: "một nghìn" })"},
        {"US$1,000.50", 11, 0,
         R"(money { integer_part: "một nghìn" currency_maj: "đô la mỹ" fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"US$1,000.5", 10, 0,
         R"(money { integer_part: "một nghìn" currency_maj: "đô la mỹ" fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"$0,50", 5, -100, R"(money { fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"$0.5", 4, -100, R"(money { fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"$0,05", 5, -100, R"(money { fractional_part: "năm" currency_min: "xu" preserve_order: true })"},
        {"$5,00", 5, 0, R"(money { currency_maj: "đô la" integer_part: "năm" })"},
        {"$5.00", 5, 0, R"(money { currency_maj: "đô la" integer_part: "năm" })"},
        {"$5,05", 4, 0, R"(money { currency_maj: "đô la" integer_part: "năm" })"},
    });
    const ViMoneyTagger tagger;
    // Neither a sign without an amount nor an amount without a currency is money, and ",50 $"
    // fails for want of an integer part.
    for (const char* none : {"$", "$ ", "5 quyển", ",50 $", "x"})
        EXPECT_THAT(proposed(tagger, none), IsEmpty()) << none;
    // Zero cents with a zero major part would leave nothing to say, so the cents reading is
    // absent.
    EXPECT_THAT(proposed(tagger, "$0,00"), Not(Contains(Span{5, base - 100})));
    // Three decimal digits ending in a nonzero one do not fit into two-digit cents.
    EXPECT_THAT(proposed(tagger, "$0,125"), Not(Contains(Span{6, base - 100})));
    EXPECT_THAT(proposed(tagger, "VND0,50"), Not(Contains(Span{7, base - 100})));
    // With a dot, one lone zero is not dropped, whereas "$5,05" above may stop at 4, after "$5,0",
    // and read as five.
    EXPECT_THAT(proposed(tagger, "$5.0"), Not(Contains(Span{4, base})));
    // A run of 23 digits after "$": readings for its first 21 only.
    for (const Span& span : proposed(tagger, "$" + std::string(23, '1')))
        EXPECT_LE(span.end, 22u);
}

TEST(VietnameseMoneyTagger, GroupedAfterACurrencySign)
{
    // Grouping by dots lowers the weight by 300'000, and the offset stays the same with cents or a
    // magnitude behind it. In "$1.000,5k" the magnitude keeps the decimal digit as "năm"; without
    // one, as in "$1.500,5", the same digit is padded to fifty cents.
    expect_renders<ViMoneyTagger>({
        {"$1.500", 6, -300'000, R"(money { currency_maj: "đô la" integer_part: "một nghìn năm trăm" })"},
        {"$1.000.000", 10, -300'000, R"(money { currency_maj: "đô la" integer_part: "một triệu" })"},
        {"$1.500,00", 9, -300'000, R"(money { currency_maj: "đô la" integer_part: "một nghìn năm trăm" })"},
        {"$1.500,5", 8, -300'000,
         R"(money { integer_part: "một nghìn năm trăm" currency_maj: "đô la" fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"£2.000,5", 8, -300'000,
         R"(money { integer_part: "hai nghìn" currency_maj: "bảng anh" fractional_part: "năm mươi" currency_min: "penny" preserve_order: true })"},
        {"$1.000tr", 8, -300'000, R"(money { currency_maj: "đô la" integer_part: "một nghìn" quantity: "triệu" })"},
        {"$1.000,5k", 9, -300'000,
         R"(money { currency_maj: "đô la" integer_part: "một nghìn" fractional_part: "năm" quantity: "nghìn" })"},
    });
    const ViMoneyTagger tagger;
    // Two zeros after the comma are dropped, as in "$1.500,00", but three are not read this way.
    EXPECT_THAT(proposed(tagger, "$1.500,000"), Not(Contains(Span{10, base - 300'000})));
    // This has the shape of the "£2.000,5" row, but the yen gets no cents reading.
    EXPECT_THAT(proposed(tagger, "¥2.000,5"), Not(Contains(Span{8, base - 300'000})));
}

TEST(VietnameseMoneyTagger, AmountFirst)
{
    // The offsets add up: a dotted group gives -300'000 and the spaced reading +100'000, so "1.500
    // US$" has -200'000. Readings with cents do not get the spaced part: "5,50 $" stays at 0 and
    // "1.500,50 $" at -300'000. "100đ" has both the tight and the spaced weight although no space
    // is written.
    expect_renders<ViMoneyTagger>({
        {"100đ", 4, 0, R"(money { integer_part: "một trăm" currency_maj: "đồng" })"},
        {"100đ", 4, 100'000, R"(money { integer_part: "một trăm" currency_maj: "đồng" })"},
        {"100 đô la", 9, 100'000, "money { integer_part: \"một trăm\" currency_maj: \"đô" + nbsp + "la\" }"},
        {"100$", 4, 0, R"(money { integer_part: "một trăm" currency_maj: "đô la" })"},
        {"5tr USD", 7, 100'000,
         "money { integer_part: \"năm\" quantity: \"triệu\" currency_maj: \"đô" + nbsp + "la\" }"},
        {"1,5tr đồng", 10, 100'000,
         R"(money { integer_part: "một" fractional_part: "năm" quantity: "triệu" currency_maj: "đồng" })"},
        {"5,50 $", 6, 0,
         R"(money { integer_part: "năm" currency_maj: "đô la" fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"0,50 $", 6, -100, R"(money { fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"0,5 cents", 9, -100, R"(money { fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
        {"-100 đồng", 9, 100'000, R"(money { negative: "true" integer_part: "một trăm" currency_maj: "đồng" })"},
        {"− 100 đồng", 10, 100'000, R"(money { negative: "true" integer_part: "một trăm" currency_maj: "đồng" })"},
        {"1,5 triệu đồng", 14, 100'000,
         R"(money { integer_part: "một" fractional_part: "năm" quantity: "triệu" currency_maj: "đồng" })"},
        {"1.500đ", 6, -300'000, R"(money { integer_part: "một nghìn năm trăm" currency_maj: "đồng" })"},
        {"1.500 US$", 9, -200'000,
         "money { integer_part: \"một nghìn năm trăm\" currency_maj: \"đô" + nbsp + "la" + nbsp + "mỹ\" }"},
        {"2.000tr VND", 11, -200'000,
         "money { integer_part: \"hai nghìn\" quantity: \"triệu\" currency_maj: \"đồng\" }"},
        {"1.500,50 $", 10, -300'000,
         R"(money { integer_part: "một nghìn năm trăm" currency_maj: "đô la" fractional_part: "năm mươi" currency_min: "xu" preserve_order: true })"},
    });
    const ViMoneyTagger tagger;
    // Once a space is written, the tight reading is gone and the span has the spaced weight.
    EXPECT_THAT(proposed(tagger, "100 đô la"), Not(Contains(Span{9, base})));
    // An abbreviation has to touch its digits: "5tr USD" is read, "5 tr USD" is not.
    EXPECT_THAT(proposed(tagger, "5 tr USD"), Not(Contains(Span{8, base + 100'000})));
    // With the amount first, the comma marks cents and the dot does not, while after a currency
    // sign both do.
    EXPECT_THAT(proposed(tagger, "5.50 $"), Not(Contains(Span{6, base})));
    EXPECT_THAT(proposed(tagger, "0.50 $"), Not(Contains(Span{6, base - 100})));
    // The đồng has no cents, so "0,50" cannot become a minor amount.
    EXPECT_THAT(proposed(tagger, "0,50 đồng"), Not(Contains(Span{9, base - 100})));
    // The currency has to follow the amount, so the first 21 digits cannot stand alone here as
    // they do after "$".
    EXPECT_THAT(proposed(tagger, std::string(25, '1') + " đồng"), IsEmpty());
    // "đ" and "đồng" both match after a space: one reading each, in order.
    const auto spaced = proposed(tagger, "1.500 đồng");
    // "đ" matches at the start of "đồng" too, as no word end is needed after it; hence ends 7 and
    // 10.
    EXPECT_THAT(spaced, Contains(Span{7, base - 200'000}));
    EXPECT_THAT(spaced, Contains(Span{10, base - 200'000}));
    EXPECT_THAT(spaced, Not(Contains(Span{10, base - 300'000})));
}

TEST(VietnameseMoneyTagger, CurrencyLookAhead)
{
    const auto follows = [](std::u32string_view text) {
        return vi_currency_follows(std::span<const char32_t>(text.data(), text.size()), 0);
    };
    // A true answer does not prove that the next word is a currency: "100 người" passes as well.
    // Magnitudes are stepped over on the way, as in "5 linh đồng" and "1tr5 $", but they do not
    // count by themselves, so "5 linh" fails below.
    for (std::u32string_view yes : {U"100 đồng", U"100đ", U"1.000.000 VNĐ", U"1,5 $", U"100 người", U"5 linh đồng",
                                    U"1tr5 $", U"1tr $"})
        EXPECT_TRUE(follows(yes)) << to_utf8(yes);
    for (std::u32string_view no : {U"100 quyển", U"5 linh", U"100"})
        EXPECT_FALSE(follows(no)) << to_utf8(no);
}

TEST(VietnameseMoneyTagger, MinorAmounts)
{
    const auto minor = [](std::u32string_view digits) {
        return vi_minor_amount(std::span<const char32_t>(digits.data(), digits.size()));
    };
    // One digit stands for tens of cents, so "5" becomes 50, while "05" means five and loses its
    // zero.
    EXPECT_EQ(minor(U"5"), "50");
    EXPECT_EQ(minor(U"05"), "5");
    EXPECT_EQ(minor(U"50"), "50");
    // A third digit is accepted when it is zero: "500" gives 50, but "125" gives nothing.
    EXPECT_EQ(minor(U"500"), "50");
    EXPECT_EQ(minor(U"25"), "25");
    EXPECT_EQ(minor(U"125"), std::nullopt);
    // Zero gives no value rather than "0", so a caller has no cents to write.
    EXPECT_EQ(minor(U"0"), std::nullopt);
}

TEST(VietnameseMoneyTagger, PerUnitSuffixes)
{
    // The suffix leaves the weight as it was: "$5 triệu/giờ" keeps +100'000 and "12.000đ/giờ"
    // keeps -300'000. Hours are read with "trên", metres and kilograms with "một".
    expect_renders<ViMoneyTagger>({
        {"$5/giờ", 6, 0, R"(money { currency_maj: "đô la" integer_part: "năm" morphosyntactic_features: "trên giờ" })"},
        {"$5/h", 4, 0, R"(money { currency_maj: "đô la" integer_part: "năm" morphosyntactic_features: "trên giờ" })"},
        {"$5/m2", 4, 0, R"(money { currency_maj: "đô la" integer_part: "năm" morphosyntactic_features: "một mét" })"},
        {"$5/m2", 5, 0,
         R"(money { currency_maj: "đô la" integer_part: "năm" morphosyntactic_features: "một mét vuông" })"},
        {"$5/mm", 5, 0,
         R"(money { currency_maj: "đô la" integer_part: "năm" morphosyntactic_features: "một mi li mét" })"},
        {"$5/kg", 5, 0,
         R"(money { currency_maj: "đô la" integer_part: "năm" morphosyntactic_features: "một ki lô gam" })"},
        {"$5 triệu/giờ", 12, 100'000,
         R"(money { currency_maj: "đô la" integer_part: "năm" quantity: "triệu" morphosyntactic_features: "trên giờ" })"},
        {"12.000đ/giờ", 11, -300'000,
         R"(money { integer_part: "mười hai nghìn" currency_maj: "đồng" morphosyntactic_features: "trên giờ" })"},
    });
    const ViMoneyTagger tagger;
    // A slash without a unit does not become part of the span.
    EXPECT_THAT(proposed(tagger, "$5/"), Not(Contains(Span{3, base})));
    // Units after the slash are matched by case: "Giờ" and "M" are refused where "giờ" and "m" are
    // read.
    EXPECT_THAT(proposed(tagger, "$5/Giờ"), Not(Contains(Span{6, base})));
    EXPECT_THAT(proposed(tagger, "$5/M"), Not(Contains(Span{4, base})));
    // "/m2": "một mét" after "m", "một mét vuông" after "2", then the plain one.
    const auto spans = proposed(tagger, "$5/m2");
    // This gives the position in the proposal order. A span that was not proposed gets the length
    // of the list, which is later than any real position.
    const auto at = [&](Span span) { return std::find(spans.begin(), spans.end(), span) - spans.begin(); };
    EXPECT_LT(at(Span{4, base}), at(Span{5, base}));
    EXPECT_LT(at(Span{5, base}), at(Span{2, base}));
}

TEST(VietnameseMoneyTagger, RenderWritesTheFirstReadingOfTheChosenEndAndWeight)
{
    const ViMoneyTagger tagger;
    const CodePoints chars = to_code_points("100đ");
    // This candidate already carries text. Its end and weight match a real reading of "100đ", yet
    // render must leave the text untouched.
    SpanCandidate given{"money { kept }", 4, base, 0};
    tagger.render(chars, 0, given);
    EXPECT_EQ(given.text, "money { kept }");
    // The tight and spaced readings of "100đ" share their text, not their
    // weight; a weight no reading has is a fault the sentence contains.
    SpanCandidate unknown{"", 4, base + 7, 0};
    EXPECT_THROW(tagger.render(chars, 0, unknown), std::logic_error);
}

} // namespace
} // namespace tavro::normaliser::vi
