#pragma once
// The Odia language object, reached through tn_normalize: one tagger that
// tries every kind itself, a punctuation span matcher, and the shared
// sentence verbaliser over basic_verbalize_token. "or" is a C++ keyword,
// so the namespace is odia.

#include "lang/common/reading_sink.h"
#include "language.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::odia {

// The tagger's candidate kinds (their rank) and weights.
namespace or_kind {
inline constexpr std::int32_t abbreviation = 0;
inline constexpr std::int32_t roman = 1000;
inline constexpr std::int32_t time = 2000;
inline constexpr std::int32_t date = 3000;
inline constexpr std::int32_t money = 4000;
inline constexpr std::int32_t measure = 5000;
inline constexpr std::int32_t fraction = 6000;
inline constexpr std::int32_t ordinal = 7000;
inline constexpr std::int32_t decimal = 8000;
inline constexpr std::int32_t telephone = 9000;
inline constexpr std::int32_t electronic = 10000;
inline constexpr std::int32_t cardinal = 11000;
inline constexpr std::int32_t verbatim = 12000;
} // namespace or_kind

namespace or_weight {
inline constexpr std::int64_t abbreviation = 1'010'000;
inline constexpr std::int64_t signed_cardinal = 1'020'000;
inline constexpr std::int64_t digit_by_digit = 1'070'000;
inline constexpr std::int64_t roman = 1'080'000;
inline constexpr std::int64_t time = 1'090'000;
inline constexpr std::int64_t date = 1'090'000;
inline constexpr std::int64_t money = 1'090'000;
inline constexpr std::int64_t reading = 1'100'000; // measures, fractions, ordinals, decimals, telephones
inline constexpr std::int64_t punctuation = 1'100'000;
inline constexpr std::int64_t electronic = 1'110'000;
inline constexpr std::int64_t cardinal = 1'120'000;
inline constexpr std::int64_t verbatim = 100'000'000;
} // namespace or_weight

const Language& or_language();
// The one tagger of the language object.
const Tagger& or_tagger();

// Proposes a single punctuation character, with its text.
class OdiaSpanMatcher final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

// The token text of a candidate proposed without one (abbreviations,
// times, cardinals, the span as written), by its weight and code; empty
// where there is none.
std::string or_materialize(std::span<const char32_t> span, std::int64_t weight, std::int32_t code);

// Reports spoken words as a name field; words holding ଶହେ are reported
// first with ଏକ ଶହ in its place, the code one lower after ଋଣ, else one
// higher. Words a field cannot hold are not reported.
void or_push_word_candidates(ReadingSink& sink, std::size_t end, std::int64_t weight, std::int32_t code,
                             std::string_view words);
// The code of the ଏକ ଶହ variant of words that hold ଶହେ, or none.
std::optional<std::int32_t> or_hundred_variant_code(std::string_view words, std::int32_t code);
// Reports the words, or their ଏକ ଶହ variant, as a name field.
void or_emit_words(ReadingSink& sink, std::size_t end, std::int64_t weight, std::int32_t code, std::string_view words,
                   bool variant);

} // namespace tavro::normaliser::odia
