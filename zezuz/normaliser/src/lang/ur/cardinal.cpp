/*
 * Reads a whole number at a position and reports a reading for each end that ur_walk_number_ends
 * proposes. A minus sign is stepped over first and comes back only as a flag for
 * cardinal_token_text. Spans with a leading zero are spelled digit by digit; the others go through
 * read_span, which picks a reader by commas and length.
 */
#include "lang/ur/cardinal.h"

#include "lang/common/cardinal_token.h"
#include "lang/ur/kinds.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::ur {
namespace {

// Stands in place of ur_cardinal_weight (1'100'000) rather than on top of it, so "12" weighs
// 1'000'000 whatever weight its own reading carries.
constexpr std::int64_t two_digit_weight = 1'000'000;
constexpr std::int64_t leading_zero_weight = 1'600'000;

// The reading of the digits and commas of span (no sign), with its weight.
std::optional<UrReading> read_span(std::span<const char32_t> span, bool grouped)
{
    if (grouped) {
        const auto reading = ur_cardinal_words(span);
        if (!reading)
            return std::nullopt;
        return UrReading{reading->words, ur_cardinal_weight + reading->weight};
    }
    // The digit's word is built only while rendering; the weight is the same either way.
    if (span.size() == 1)
        return UrReading{ur_state().render ? std::string(ur_digit_word(span[0] - U'0')) : std::string(),
                         ur_cardinal_weight};
    if (span.size() == 2) {
        const auto reading = ur_small_number_words(span);
        if (!reading)
            return std::nullopt;
        return UrReading{reading->words, two_digit_weight};
    }
    const auto reading = ur_cardinal_readings(span);
    if (!reading)
        return std::nullopt;
    return UrReading{reading->words, ur_cardinal_weight + reading->weight};
}

} // namespace

void ur_cardinal_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size())
        return;
    const bool negative = chars[pos] == U'-';
    const std::size_t i = negative ? pos + 1 : pos;
    if (i >= chars.size() || !is_ascii_digit(chars[i]))
        return;
    const bool leading_zero = chars[i] == U'0';
    ur_walk_number_ends(chars, i, [&](std::size_t e) {
        if (sink.done())
            return false;
        const std::span<const char32_t> span = chars.subspan(i, e - i);
        // "007" is spelled out here, while a lone "0" has size 1 and goes on to read_span.
        if (leading_zero && span.size() > 1) {
            sink.emit(e, leading_zero_weight, rank_of(UrKind::cardinal),
                      [&] { return cardinal_token_text(negative, *ur_digit_words(span)); });
            return true;
        }
        const bool grouped = std::find(span.begin(), span.end(), U',') != span.end();
        if (const auto reading = read_span(span, grouped))
            sink.emit(e, reading->weight, rank_of(UrKind::cardinal),
                      [&] { return cardinal_token_text(negative, reading->words); });
        return true;
    });
}

} // namespace tavro::normaliser::ur
