#pragma once
// The Georgian span tagger: every reading of one span of words that the
// tagger hands it, each reported with its rank (the kind of reading) and
// weight. Text is built only when the sink renders the chosen reading.

#include "lang/common/numbers.h"
#include "lang/common/reading_sink.h"

#include <cstdint>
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
inline constexpr std::int32_t telephone = 12000;
inline constexpr std::int32_t plain_word = 15000;
} // namespace rank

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

// Whitespace inside a span: TAB, LF, CR, SPACE, NO-BREAK SPACE.
bool ka_is_whitespace(char32_t c);

// The span tagger over a span that begins at a word start.
void ka_tag_span(std::string_view span, const SpanPush& push);

// name: "words" with every space a no-break space.
std::string ka_spaced_name(std::string_view words);

std::string ka_prefixed(std::string_view approximation, std::string text);

template <class Text>
void SpanPush::push(std::int32_t rank, double weight, Text&& text) const
{
    sink.emit(end, weight_from_cost(weight + bias), rank, [&] { return ka_prefixed(approximation, text()); });
}

} // namespace tavro::normaliser::ka
