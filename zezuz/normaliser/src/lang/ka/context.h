#pragma once
// The Georgian span tagger: every reading of one span of words that the
// tagger hands it, each reported with its rank (the kind of reading) and
// weight. Text is built only when the sink renders the chosen reading.

#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ka {

// Ranks: the kind of each reading.
namespace rank {
inline constexpr std::int32_t abbreviation = 0;
inline constexpr std::int32_t lead_words = 1000;
inline constexpr std::int32_t chapter = 2000;
inline constexpr std::int32_t clock = 3000;
inline constexpr std::int32_t decimal = 4000;
inline constexpr std::int32_t measure = 5000;
inline constexpr std::int32_t number = 6000;
inline constexpr std::int32_t ordinal = 7000;
inline constexpr std::int32_t fraction = 8000;
inline constexpr std::int32_t money = 9000;
inline constexpr std::int32_t money_range = 10000;
inline constexpr std::int32_t date = 11000;
inline constexpr std::int32_t telephone = 12000;
inline constexpr std::int32_t web_address = 13000;
inline constexpr std::int32_t context_form = 14000;
inline constexpr std::int32_t plain_word = 15000;
} // namespace rank

// The weight of each kind of reading, before its reading cost and bias.
namespace weight {
inline constexpr double abbreviation = 1.01;
inline constexpr double lead_words = 1.02;
inline constexpr double chapter = 1.04;
inline constexpr double clock = 1.1;
inline constexpr double decimal = 1.1;
inline constexpr double measure = 0.9;
inline constexpr double number = 1.1;
inline constexpr double leading_zero_number = 1.2;
inline constexpr double ordinal = 1.05;
inline constexpr double fraction = 1.09;
inline constexpr double money = 1.05;
inline constexpr double money_range = 1.06;
inline constexpr double date = 1.07;
inline constexpr double telephone = 1.08;
inline constexpr double web_address = 1.11;
inline constexpr double context_form = 1.5;
inline constexpr double plain_word = 100.0;
} // namespace weight

// Where the readings of one span go: the sink, the span's end, an optional
// approximation word spoken before the reading, and the bias added to every
// weight (-2 after an approximation sign).
struct SpanPush {
    ReadingSink& sink;
    std::size_t end;
    std::string_view approximation; // empty: none
    double bias = 0;

    // Reports one reading; text() runs only when it is rendered.
    template <class Text>
    void push(std::int32_t rank, double weight, Text&& text) const;
};

// The span tagger over a span that begins at a word start.
void ka_tag_span(std::string_view span, const SpanPush& push);

// The cardinal token of a power (x^2), a version number (1.2.3, v2.0) or
// a code of letters and digits (A4, B-52), or none.
std::optional<std::string> ka_context_reading(std::string_view text);

// name: "words" with every space a no-break space.
std::string ka_spaced_name(std::string_view words);

std::string ka_prefixed(std::string_view approximation, std::string text);

template <class Text>
void SpanPush::push(std::int32_t rank, double weight, Text&& text) const
{
    sink.emit(end, weight_from_cost(weight + bias), rank, [&] { return ka_prefixed(approximation, text()); });
}

} // namespace tavro::normaliser::ka
