#pragma once
// Serial numbers, model names and codes ("B-52", "A4", "X5.5"): every way
// of cutting a code into tokens at its separators is one candidate, and
// the reading of a chosen one is found again by its position in the walk.

#include "language.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::pl {

bool pl_is_serial_token(std::string_view text);
std::optional<std::string> pl_serial_token_words(std::string_view token);

struct SerialSink {
    std::vector<SpanCandidate>& out;
    std::uint32_t end;
    std::int32_t counter = 0;
    // The tails of the code walked; one that gives no cut is walked once.
    std::size_t tails_walked = 0;
};
// One candidate, empty text, per way of cutting, numbered from the counter.
void pl_serial_split_candidates(std::string_view text, SerialSink& sink, double penalty);

using SerialReading = std::pair<std::string, double>;
// The readings of every way of cutting, in the order of the candidates;
// returns the tails of the code walked, one that gives no cut once.
std::size_t pl_serial_readings(std::string_view text, std::vector<std::string>& parts,
                               std::vector<SerialReading>& out, double penalty);

inline constexpr std::int64_t pl_serial_weight = 2000000;
// The ways of cutting one code that are offered: a code of dotted numbers
// ("1.2.3.4...") can be cut in exponentially many ways.
inline constexpr std::int32_t pl_serial_most_cuts = 32;

} // namespace tavro::normaliser::pl
