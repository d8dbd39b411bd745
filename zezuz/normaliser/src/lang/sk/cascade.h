#pragma once
// The class cascade of the Slovak tagger: for one span, which classes read
// it and with how many readings, proposed in the order of each class's
// list; and the writer that builds the chosen reading's token text.

#include "language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::sk {

// Class codes in thousands; a candidate's rank adds the span's serial.
enum SkClass : std::int32_t {
    class_whitelist = 0,
    class_date = 1,
    class_iso_date = 2,
    class_electronic = 3,
    class_roman = 4,
    class_telephone = 5,
    class_time = 6,
    class_money = 7,
    class_measure = 8,
    class_fraction = 9,
    class_decimal = 10,
    class_ordinal = 11,
    class_numeric = 12,
    class_plain_word = 13,
};
inline constexpr double sk_plain_word_cost = 100.0;

// What a span holds, folded in character by character as it grows.
struct SpanFeatures {
    std::uint64_t currency_bits = 0;
    bool has_digit = false;
    bool has_non_digit = false;
    bool has_letter_or_currency = false;
    bool has_non_letter = false;
    bool has_space = false;
    bool has_date_char = false;
    bool has_dot = false;
    bool has_comma = false;
    bool has_at = false;
    bool has_slash = false;
    bool has_colon = false;
    bool has_hyphen = false;
    bool has_fraction_char = false;

    void fold(char32_t c);
};

// One proposed candidate as the writer finds it again.
struct CacheEntry {
    std::uint32_t start;
    std::uint32_t end;
    std::int32_t code;
    std::uint64_t variant;
};

// Numbers the candidates of one span: the rank is the class code plus the
// span's serial, the variant the place in its class's list.
class CandidateSink {
public:
    CandidateSink(std::uint32_t start, std::uint32_t end, std::vector<SpanCandidate>& out,
                  std::vector<CacheEntry>& cache)
        : start_(start), end_(end), out_(out), cache_(cache)
    {
    }
    void push(std::int32_t class_code, double weight);

private:
    std::uint32_t start_, end_;
    std::vector<SpanCandidate>& out_;
    std::vector<CacheEntry>& cache_;
    std::int32_t last_class_ = -1;
    std::uint64_t variant_ = 0;
    std::int32_t serial_ = 0;
};

// Proposes the span as a plain word, as written.
void sk_push_plain_word(CandidateSink& sink);

// Proposes a span of ASCII digits and commas alone that ends in a digit and
// is longer than a decimal number: a list of numbers where every piece is
// one (read), else a plain word. No other reader reads such a span.
inline constexpr std::size_t sk_longest_decimal = 14;
void sk_propose_number_list(bool read, CandidateSink& sink);

// No reader but an address's reads a span longer than this many bytes
// without a digit or whitespace that holds a character other than a Slovak
// letter before its last: the whitelist's longest such word ("PhDr.") and
// the longest vulgar fraction after a minus sign are shorter.
inline constexpr std::size_t sk_longest_unnumbered_reading = 16;
// Proposes a span only the address reader reads (SkUnnumberedSpan): as the
// addresses it reads of it (how many), else as a plain word.
void sk_propose_long_unnumbered(std::size_t addresses, CandidateSink& sink);

// Proposes the readings of one span; the thread must only be proposing.
void sk_propose_for_span(std::string_view text, const SpanFeatures& features, CandidateSink& sink);

// The token text of alternative variant of class class_index for a span.
std::optional<std::string> sk_class_token_text(std::string_view text, std::uint32_t class_index,
                                               std::uint64_t variant);

} // namespace tavro::normaliser::sk
