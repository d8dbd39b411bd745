// The measure tagger through the Tagger interface: units whole, with a
// prefix or per another unit, each kind of number in front, the decade
// rule, and the fraction text check.

#include "lang/vi/taggers/measure.h"
#include "tagger_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavro::normaliser::vi {
namespace {

using namespace probe;

TEST(VietnameseMeasureTagger, UnitsAfterEachKindOfNumber)
{
    // A row holds the input, the end of the span, an offset added to the base weight, and the
    // token text. Ends count code points, not bytes: "½ kg" ends at 4 although "½" takes two bytes
    // in UTF-8. The rows "1990 s" and "-1990s" stay measures because a space or a sign keeps the
    // decade rule from applying.
    expect_renders<ViMeasureTagger>({
        {"5 km", 4, 0, R"(measure { cardinal { integer: "năm" } units: "ki lô mét" })"},
        {"12 km", 5, 0, R"(measure { cardinal { integer: "mười hai" } units: "ki lô mét" })"},
        {"-5 °C", 5, -10'000, R"(measure { negative: "true" cardinal { integer: "năm" } units: "độ C" })"},
        {"80 km/h", 7, 0, R"(measure { cardinal { integer: "tám mươi" } units: "ki lô mét  trên  giờ" })"},
        {"1.000 km", 8, 0, R"(measure { cardinal { integer: "một nghìn" } units: "ki lô mét" })"},
        {"1.500 kg", 8, 0, R"(measure { cardinal { integer: "một nghìn năm trăm" } units: "ki lô gam" })"},
        {"12,5 km", 7, 0,
         R"(measure { decimal { integer_part: "mười hai" fractional_part: "năm" } units: "ki lô mét" })"},
        {"½ kg", 4, 0, R"(measure { fraction { numerator: "một" denominator: "hai" } units: "ki lô gam" })"},
        {"½kg", 3, 0, R"(measure { fraction { numerator: "một" denominator: "hai" } units: "ki lô gam" })"},
        {"-½ kg", 5, 0,
         R"(measure { negative: "true" fraction { numerator: "một" denominator: "hai" } units: "ki lô gam" })"},
        {"3/4 kg", 6, 0, R"(measure { fraction { numerator: "ba" denominator: "tư" } units: "ki lô gam" })"},
        {"1 1/2 m", 7, 0,
         R"(measure { fraction { integer_part: "một" numerator: "một" denominator: "hai" } units: "mét" })"},
        {"1½ m", 4, 0,
         R"(measure { fraction { integer_part: "một" numerator: "một" denominator: "hai" } units: "mét" })"},
        {"1.000 ½ m", 9, -300'000,
         R"(measure { fraction { integer_part: "một nghìn" numerator: "một" denominator: "hai" } units: "mét" })"},
        {"3 kWh", 5, -10'000, R"(measure { cardinal { integer: "ba" } units: "ki lô oát giờ" })"},
        {"5 km²", 5, 0, R"(measure { cardinal { integer: "năm" } units: "ki lô mét vuông" })"},
        {"1990 s", 6, 0, R"(measure { cardinal { integer: "một nghìn chín trăm chín mươi" } units: "giây" })"},
        {"-1990s", 6, 0,
         R"(measure { negative: "true" cardinal { integer: "một nghìn chín trăm chín mươi" } units: "giây" })"},
    });
}

TEST(VietnameseMeasureTagger, AlternativesAndTheirOrder)
{
    const ViMeasureTagger tagger;
    // The extra unit "kWh" first, then "k" with "Wh"; "k" with "W" is no
    // unit, as a letter follows it.
    EXPECT_THAT(proposed(tagger, "3 kWh"), ElementsAre(Span{5, base - 10'000}, Span{5, base}));
    // The letter after "g" may lie outside ASCII and still rules the unit out: "ó" blocks "g"
    // here, while the full stop in the next check does not.
    EXPECT_THAT(proposed(tagger, "2 gói"), ElementsAre());
    EXPECT_FALSE(proposed(tagger, "2 g.").empty());
    // The reading with "/h" comes first, then the shorter "80 km", which stays available at the
    // same weight.
    EXPECT_THAT(proposed(tagger, "80 km/h"), ElementsAre(Span{7, base}, Span{5, base}));
    // "MB/s": per second whole, "MB" whole, then "M" and "B" per second and alone.
    EXPECT_THAT(proposed(tagger, "1 MB/s"),
                ElementsAre(Span{6, base - 10'000}, Span{4, base - 10'000}, Span{6, base}, Span{4, base}));
    // End 6 has two readings, so the weight picks one: base - 10'000 is the whole unit, base is
    // "M" with "B" per second. The doubled spaces around "trên" belong to the expected text.
    EXPECT_EQ(rendered(tagger, "1 MB/s", 6, base), R"(measure { cardinal { integer: "một" } units: "mê ga byte  trên  giây" })");
    // A slash with no unit after it is left outside the span, so the measure ends at 4.
    EXPECT_THAT(proposed(tagger, "5 kg/"), ElementsAre(Span{4, base}));
    // Here "W" ends the text, so "k" with "W" is a unit, unlike in "3 kWh".
    EXPECT_THAT(proposed(tagger, "5 kW"), ElementsAre(Span{4, base}));
    // Two readings of "3/4" share end and weight: the first is written.
    EXPECT_THAT(proposed(tagger, "3/4 kg"), ElementsAre(Span{6, base}, Span{6, base}));
}

TEST(VietnameseMeasureTagger, WhatIsNoMeasure)
{
    const ViMeasureTagger tagger;
    // Between number and unit stands nothing or one plain space; two spaces, a tab and U+00A0 all
    // fail. A leading zero fails as well, and a grouped whole number goes with "½" but not with
    // "1/2".
    for (const char* none : {"5 /kg", "5  km", "5\u00A0km", "5\tkm", "1990s", "2010s", "05 km", "01/2 kg", "5 ⅓",
                             "½ xyz", "- 5 km", "1.000 1/2 m", "x", "-"})
        EXPECT_THAT(proposed(tagger, none), IsEmpty()) << none;
    // 1995 is not a multiple of ten, so the decade rule leaves it alone and "s" is read as a unit.
    EXPECT_THAT(proposed(tagger, "1995s"), Contains(Span{5, base}));
    // The limit is 21 digits. One more gives no reading at all, not a reading of a shorter run.
    EXPECT_THAT(proposed(tagger, std::string(22, '1') + " km"), IsEmpty());
    EXPECT_THAT(proposed(tagger, std::string(21, '1') + " km"), Not(IsEmpty()));
}

TEST(VietnameseMeasureTagger, DecimalNumbersBeforeAUnit)
{
    const ViMeasureTagger tagger;
    // A comma is a decimal mark whatever the digit count, so "1,234" is a decimal. A dot is one
    // with one, two or four digits after it, while three digits make a group, as in "1.234".
    for (const char* decimal : {"12,5 km", "1.5 km", "1.25 km", "1.2345 km", "1,234 km"})
        EXPECT_NE(rendered(tagger, decimal, static_cast<std::uint32_t>(to_code_points(decimal).size()))
                      .value_or("")
                      .find("decimal {"),
                  std::string::npos)
            << decimal;
    for (const char* not_decimal : {"1.234 km", "1.234,5 km", ",5 km", "5 triệu km", "5tr km"}) {
        const auto whole = static_cast<std::uint32_t>(to_code_points(not_decimal).size());
        // A missing rendering counts as an empty string, so this holds both for a reading of
        // another kind and for no reading of the full length.
        EXPECT_EQ(rendered(tagger, not_decimal, whole).value_or("").find("decimal {"), std::string::npos)
            << not_decimal;
    }
    EXPECT_EQ(rendered(tagger, "1.234 km", 8), R"(measure { cardinal { integer: "một nghìn hai trăm ba mươi tư" } units: "ki lô mét" })");
}

TEST(VietnameseMeasureTagger, FractionText)
{
    const auto is_fraction = [](std::u32string_view text) {
        return vi_is_fraction_text(std::span<const char32_t>(text.data(), text.size()));
    };
    // The fraction slash U+2044 counts like "/", and a whole number may be grouped, or stand one
    // space before the fraction.
    for (std::u32string_view yes : {U"½", U"12½", U"1 ½", U"1.234½", U"1/2", U"1⁄2", U"1 1/2"})
        EXPECT_TRUE(is_fraction(yes)) << to_utf8(yes);
    // The text is judged as a whole: "1/2/3" starts with a valid fraction and still fails. "1.23½"
    // fails because a group needs three digits.
    for (std::u32string_view no : {U"1.23½", U"1  ½", U"/2", U"1/", U"1 /2", U"1/2/3", U"1 1 1/2", U"a/2", U""})
        EXPECT_FALSE(is_fraction(no)) << to_utf8(no);
}

} // namespace
} // namespace tavro::normaliser::vi
