#pragma once
// The pieces the Telugu readers share: the candidate classes, digits of both
// scripts, the number words, the digit-string checks and the class taggers.
// Every class tagger reads one whole span (UTF-8) and reports its readings
// through a ReadingSink: while the tagger proposes no token text is built;
// when the lattice chose a reading the tagger runs again and builds the text
// of that reading only (render_by_rerun, by end, weight and class).

#include "lang/common/reading_sink.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::te {

// The class of a candidate, kept in SpanCandidate::rank.
enum TeluguClass : std::int32_t {
    class_whitelist = 0,
    class_cardinal = 1,
    class_decimal = 2,
    class_fraction = 3,
    class_ordinal = 4,
    class_date = 5,
    class_time = 6,
    class_measure = 7,
    class_money = 8,
    class_telephone = 9,
    class_electronic = 10,
    class_serial = 11,
    class_roman = 12,
    class_plain_word = 13,
    class_composite = 14,
    // "~" or "±" before a reading of class c: c + 20.
    approximate_offset = 20,
};

inline constexpr std::int64_t span_matcher_weight = 2100000;
// A number read digit by digit because of its leading zero costs this more.
inline constexpr std::int64_t digit_by_digit_extra = 500000;

// Whether the thread's taggers propose (no token text) just now.
bool proposing();

// ---- code points -----------------------------------------------------

// An ASCII digit or a Telugu digit U+0C66..U+0C6F, and its value.
std::optional<unsigned> te_digit(char32_t c);
inline bool te_is_digit(char32_t c) { return (c >= U'0' && c <= U'9') || (c >= 0x0C66 && c <= 0x0C6F); }
inline bool te_is_zero_digit(char32_t c) { return c == U'0' || c == 0x0C66; }
// An ASCII letter or digit, or at or above U+0080 an Alphabetic or numeric
// character: no word boundary falls before or after it.
bool te_is_letter_or_digit(char32_t c);
// "వ", the ordinal ending.
inline constexpr std::string_view te_ordinal_suffix = "\u0C35";

// Non-empty and every code point a digit.
bool te_all_digits(std::string_view text);
// The text is the digit one ("1" or "౧").
bool te_is_one(std::string_view text);
// The text without one leading (or trailing) character c, when it has one.
std::string_view te_drop_leading(std::string_view text, char c);
std::string_view te_drop_trailing(std::string_view text, char c);

// ---- number words ----------------------------------------------------

// The words of 0..99 and the ordinals of 1..99 (index 0 empty).
const std::vector<std::string>& te_cardinals_below_hundred();
const std::vector<std::string>& te_ordinals_below_hundred();

void te_words_below_thousand(std::string& out, std::uint32_t n); // 1..999
void te_push_cardinal_words(std::string& out, std::uint64_t n);  // n >= 1
std::string te_cardinal_words(std::uint64_t n);
bool te_push_cardinal_from_digits(std::string& out, std::string_view digits);
std::optional<std::string> te_digit_words(std::string_view digits);
std::optional<std::string> te_short_number_words(std::string_view digits);
std::optional<std::string> te_ordinal_words(std::uint64_t n);
std::string te_attributive_form(std::string_view words);
bool te_is_scale_word(std::string_view text);

// ---- digit strings ---------------------------------------------------

struct ScannedNumber {
    std::string_view text;
    std::int64_t extra_weight = 0;
    bool grouped = false;
    bool read_as_digits = false;
};

std::optional<std::string> te_strip_group_commas(std::string_view text);
bool te_is_plain_integer(std::string_view text);
std::optional<ScannedNumber> te_scan_number(std::string_view text);
std::string te_scanned_number_words(const ScannedNumber& number);
// Whether te_number_words_with_cost reads the text, and its extra weight.
std::optional<std::int64_t> te_number_cost(std::string_view text);
struct CostedWords {
    std::string words;
    std::int64_t extra_weight;
};
std::optional<CostedWords> te_number_words_with_cost(std::string_view text);

// ---- class taggers ---------------------------------------------------

using ClassTagger = void (*)(std::string_view span, std::uint32_t end, ReadingSink& sink);

void te_whitelist_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_composite_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_approximate_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_numeric_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_cardinal_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_decimal_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_fraction_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_date_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_time_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_measure_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_money_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_telephone_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_electronic_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_serial_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);
void te_roman_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink);

// The class tagger that reads a class again, or none.
ClassTagger te_tagger_for_class(std::int32_t klass);

// Appends one field of a token text: a space, then `key: "value"`.
void te_push_field(std::string& out, std::string_view key, std::string_view value);
// A token text, `name { negative: "true" key: "value" … }`, with the negative
// field only when negative is set.
std::string te_token(std::string_view name, bool negative,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

} // namespace tavro::normaliser::te
