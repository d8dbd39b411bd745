// Every Vietnamese recognition run three ways over random texts: bare
// spans (proposing), every reading with its text (one side of a range) and
// one reading asked for by end and weight (rendering). The three must
// agree: the same ends and weights in the same order, and the render run
// writes the text of the first reading with that end and weight, which
// parses as one token.

#include "lang/vi/taggers/cardinal.h"
#include "lang/vi/taggers/date.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/electronic.h"
#include "lang/vi/taggers/fraction.h"
#include "lang/vi/taggers/measure.h"
#include "lang/vi/taggers/money.h"
#include "tag/token_text.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace tavro::normaliser::vi {
namespace {

using Scan = void (*)(std::span<const char32_t>, std::size_t, ReadingSink&);

struct Recognition {
    const char* name;
    Scan scan;
    // The class a fields-only reading is framed in; empty when the
    // reading is the whole token.
    std::string_view frame;
};

const Recognition recognitions[] = {
    {"cardinal", vi_cardinal_scan, ""},   {"decimal", vi_decimal_scan, "decimal"},
    {"fraction", vi_fraction_scan, "fraction"}, {"date", vi_date_tagger, "date"},
    {"money", vi_money_scan, ""},         {"measure", vi_measure_scan, ""},
    {"electronic", vi_electronic_scan, "electronic"},
};

// Pieces the recognitions turn on, put together at random.
const std::array<std::string_view, 44> pieces = {
    "0",     "1",    "2",   "4",     "5",      "9",      "12",    "100",  "2020", ".",   ",",
    "/",     " ",    " ",   "-",     "k",      "tr",     "t",     "km",   "kg",   "kWh", "m2",
    "$",     "US$",  "đồng", "đ",    "ngày ",  "tháng ", "năm ", "TCN",  "½",    "s",   "'",
    "@",     "www.", ".vn", "giờ",   " triệu", "v",      "AB",    ":",    "€",    "0,5", ".000"};

std::u32string random_text(std::mt19937& random)
{
    const std::size_t count = std::uniform_int_distribution<std::size_t>(1, 9)(random);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    const CodePoints chars = to_code_points(text);
    return std::u32string(chars.begin(), chars.end());
}

struct Reading {
    std::size_t end;
    std::int64_t weight;
    std::string text;
};

// The number of readings checked.
std::size_t check_at(const Recognition& recognition, std::span<const char32_t> text, std::size_t start)
{
    std::vector<SpanCandidate> proposed;
    ReadingSink collect = ReadingSink::collect(proposed);
    recognition.scan(text, start, collect);

    std::vector<Reading> each;
    ReadingSink with_text = ReadingSink::each(
        [&](std::size_t end, std::int64_t weight, std::string token) { each.push_back({end, weight, token}); }, true);
    recognition.scan(text, start, with_text);

    const std::string where = std::string(recognition.name) + " at " + std::to_string(start) + " of \"" +
                              to_utf8(std::u32string_view(text.data(), text.size())) + "\"";
    EXPECT_EQ(proposed.size(), each.size()) << where;
    if (proposed.size() != each.size())
        return 0;
    for (std::size_t i = 0; i < each.size(); ++i) {
        EXPECT_EQ(proposed[i].end, each[i].end) << where;
        EXPECT_EQ(proposed[i].weight, each[i].weight) << where;
        EXPECT_GT(each[i].end, start) << where;
        EXPECT_LE(each[i].end, text.size()) << where;
        const std::string token = recognition.frame.empty()
                                      ? each[i].text
                                      : std::string(recognition.frame) + " { " + each[i].text + " }";
        const auto items = parse_token_text("tokens { " + token + " }");
        EXPECT_TRUE(items && items->size() == 1) << where << ": " << token;
    }
    for (const Reading& reading : each) {
        ReadingSink render = ReadingSink::render(static_cast<std::uint32_t>(reading.end), reading.weight, 0);
        recognition.scan(text, start, render);
        EXPECT_TRUE(render.done()) << where;
        const auto first = std::find_if(each.begin(), each.end(), [&](const Reading& r) {
            return r.end == reading.end && r.weight == reading.weight;
        });
        EXPECT_EQ(render.take_text(), first->text) << where << " end " << reading.end;
    }
    return each.size();
}

TEST(VietnameseRecognitions, ProposingRenderingAndRangeSidesAgree)
{
    std::mt19937 random(82);
    std::array<std::size_t, std::size(recognitions)> checked{};
    for (int round = 0; round < 3000 && !::testing::Test::HasFailure(); ++round) {
        const std::u32string text = random_text(random);
        for (std::size_t r = 0; r < std::size(recognitions); ++r)
            for (std::size_t start = 0; start < text.size(); ++start)
                checked[r] += check_at(recognitions[r], text, start);
    }
    // The texts reach every recognition often enough to mean something.
    for (std::size_t r = 0; r < std::size(recognitions); ++r)
        EXPECT_GT(checked[r], 100u) << recognitions[r].name;
}

} // namespace
} // namespace tavro::normaliser::vi
