#pragma once
// The Tamil tagger's inner pieces: the span facts the proposal keeps while
// it grows a span, the receiver of readings (which builds text only for the
// reading asked for), the span rules and the writer of deferred readings.

#include "language.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::ta {

// Classes of the Tamil tagger's readings; the rank it proposes.
enum Class : std::int32_t {
    word_entry = 0,
    named_number = 1,
    cardinal = 2,
    decimal = 3,
    fraction = 4,
    measure = 5,
    money = 6,
    date = 7,
    time = 8,
    telephone = 9,
    ordinal = 10,
    electronic = 11,
    identifier = 12,
    roman = 13,
};

// Receives the readings of one start position. A deferred reading's text is
// written by ta_realize; a final reading carries its text builder.
class Offer {
public:
    virtual ~Offer() = default;
    virtual void deferred(std::size_t end, std::int64_t weight, std::int32_t cls) = 0;
    virtual void final(std::size_t end, std::int64_t weight, std::int32_t cls,
                       const std::function<std::string()>& text) = 0;
};

// What the proposal knows of the span pos..end it grows.
struct SpanFacts {
    std::string_view text; // UTF-8 of the span
    std::size_t end = 0;
    std::size_t white_space = 0;
    std::size_t digits = 0;
    bool vulgar_fraction = false;
    bool address_sign = false;
    bool symbol = false;
    bool letter = false;
    bool plain_latin = true;
    bool no_tamil_letter = true;
    bool starts_with_digit = false;
    bool may_open_number = false;
    bool opens_with_currency = false;
    std::size_t first_word_digits = 0;
    bool first_word_numeric_like = true;
    bool first_word_all_digits = true;
    bool no_digit_after_space = true;
    char32_t first = 0;
    char32_t last = 0;
    // Facts that let the rules skip spans no reader of theirs reads.
    bool roman_capital = false;  // one of I V X L C D M
    bool tamil_block = false;    // any character of the Tamil block
    bool word_sign = false;      // one of # % & @, read as words in codes
    bool slash = false;          // "/" or "\", which paths are made of
    bool subscript = false;      // a subscript digit
};

// "name" field of words whose spaces become no-break spaces.
std::string ta_name_text(std::string_view words);

void ta_named_span_rules(const SpanFacts& span, Offer& offer);
void ta_number_rules(const SpanFacts& span, Offer& offer);
void ta_fraction_rule(const SpanFacts& span, Offer& offer);
void ta_measure_money_rules(const SpanFacts& span, Offer& offer);
void ta_date_time_ordinal_rules(const SpanFacts& span, Offer& offer);
void ta_identifier_rules(const SpanFacts& span, bool digit_branch, Offer& offer);

// Writes the token text of a deferred reading of chars[start, end); an
// internal fault (std::logic_error) when no reading of the class has the
// weight proposed.
std::string ta_realize(std::span<const char32_t> chars, std::size_t start, std::size_t end, std::int64_t weight,
                       std::int32_t cls);

// The alternatives of one class, offered to a reading sink under their weights.
struct Alternatives {
    std::function<void(std::string_view fields, double score)> add;
};
// "ஒன்றரை" … "பத்தரை": one and a half to ten and a half.
std::string_view ta_and_a_half(unsigned whole);
void ta_fraction_alternatives(std::string_view body, std::string_view negative, const Alternatives& out);

bool ta_is_punctuation(char32_t c);
// White space, "±" or punctuation that is no letter or digit.
bool ta_is_boundary(char32_t c);

} // namespace tavro::normaliser::ta
