#pragma once
// What the Norwegian tagger knows of the span it is growing from a word
// start: its text, the features kept up to date character by character, the
// running minimum cost that keeps dearer readers from running once a cheaper
// reading was found, and where candidates go.

#include "language.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {
struct CharSet;
}

namespace tavro::normaliser::nb {

// The reading families: a candidate's rank, and the base cost of each.
namespace rank {
inline constexpr std::int32_t abbreviation = 0;
inline constexpr std::int32_t telephone = 1000;
inline constexpr std::int32_t name = 2000;
inline constexpr std::int32_t time = 3000;
inline constexpr std::int32_t date = 4000;
inline constexpr std::int32_t iso_date = 5000;
inline constexpr std::int32_t ordinal = 6000;
inline constexpr std::int32_t cardinal = 7000;
inline constexpr std::int32_t decimal = 8000;
inline constexpr std::int32_t money = 9000;
inline constexpr std::int32_t measure = 10000;
inline constexpr std::int32_t fraction = 11000;
inline constexpr std::int32_t electronic = 12000;
inline constexpr std::int32_t as_written = 13000;
} // namespace rank

// Base weights: the base cost of each family x 1,000,000.
namespace base_weight {
inline constexpr std::int64_t abbreviation = 1010000;
inline constexpr std::int64_t telephone = 1020000;
inline constexpr std::int64_t name = 1030000;
inline constexpr std::int64_t time = 1040000;
inline constexpr std::int64_t date = 1050000;
inline constexpr std::int64_t ordinal = 1060000;
inline constexpr std::int64_t cardinal = 1070000;
inline constexpr std::int64_t decimal = 1080000;
inline constexpr std::int64_t money = 1090000;
inline constexpr std::int64_t measure = 1100000;
inline constexpr std::int64_t fraction = 1110000;
inline constexpr std::int64_t electronic = 1120000;
} // namespace base_weight

// The weight of a reading: (base cost + penalty) x 1,000,000, rounded.
std::int64_t reading_weight(std::int64_t base, double penalty);

inline constexpr std::int64_t unread_weight = 100000000;  // codes, digit strings, phonemes
inline constexpr std::int64_t plain_word_weight = 99999900; // a word without digits or money signs
// A whole stretch between spaces that no reader read, digits beside marks
// ("3.etasje", "$1.5k"): as written, so that its sentence is still spoken.
inline constexpr std::int64_t unread_stretch_weight = 110000000;

struct SpanFeatures {
    char32_t first = 0;
    char32_t last = 0;
    bool has_digit = false;
    bool all_digits = true;
    bool no_digit_or_sign = true; // no ASCII digit and none of the money and number signs
    bool no_punctuation = true;
    bool no_whitespace = true;
    bool has_space = false;
    bool has_letter = false; // ASCII
    bool has_letter_or_dash = false;
    bool has_letter_colon_or_dot = false;
    bool has_phone_mark = false;   // " ", "(", ")", "-", "."
    bool has_address_mark = false; // ".", "/", ":", "@", "^"
    bool has_at = false;
    bool has_vulgar_fraction = false;
    std::uint8_t separator_count = 0; // "-", "." and "/", saturating
    bool last_is_money_char = false;
    bool currency_flag = false;
    bool comma_before_whitespace = false; // ", ": no number, date, time, unit or name holds one
};

enum class MoneyOutcome : std::uint8_t { not_tried, no_money, money };

// What the tagger's own look at a span found, before any reader ran.
struct SpanAnalysis {
    std::optional<std::uint64_t> grouped_cardinal;
    bool decimal = false;
    MoneyOutcome money = MoneyOutcome::not_tried;
    int money_count = 0;
    bool measure_shape = false;
    bool measure_found = false;

    bool money_found() const { return money == MoneyOutcome::money && money_count >= 1; }
};

struct Span {
    std::string_view text; // UTF-8, exactly as written
    std::uint32_t end = 0;
    const SpanFeatures& features;
    const CharSet& punctuation;
    std::vector<SpanCandidate>& out;
    std::int64_t min = std::numeric_limits<std::int64_t>::max();
    bool whole_stretch = false; // whitespace or the text's edge on both sides

    // A reading in words as one name field; lowers the running minimum.
    void push_name(std::string_view words, std::int32_t rank, std::int64_t base, double penalty = 0.0);
    // A candidate render spells later; leaves the running minimum.
    void push_bare(std::int64_t weight, std::int32_t rank);
    void lower_min(std::int64_t weight);
};

// The readers run at a span end, in the order the tagger calls them.
void abbreviation_readings(Span& span);
void telephone_readings(Span& span);
void name_readings(Span& span);
SpanAnalysis analyse_span(Span& span);
void all_digit_readings(Span& span);
void module_readings(Span& span, const SpanAnalysis& analysis);
void direct_readings(Span& span, const SpanAnalysis& analysis);
void iso_date_readings(Span& span);
void as_written_readings(Span& span);
// Whether a span led by "[" at pos may be read as bracketed codes or
// phonemes: only if a code word, a stress mark or a phoneme follows the "[".
bool may_read_bracketed(std::span<const char32_t> chars, std::size_t pos);

// Whether a character ends a word: not an ASCII letter or digit, nor a

} // namespace tavro::normaliser::nb
