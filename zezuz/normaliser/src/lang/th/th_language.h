#pragma once
// The Thai language object: one tagger that scans a span from each
// position and runs the Thai class steps at every span end, profile 8
// (only runs of spaces are bridged), no span matcher, no word separator,
// and a sentence verbaliser that joins the spoken items without spaces.

#include "language.h"

#include <cstddef>
#include <cstdint>

namespace tavro::normaliser::th {

// The class each candidate's rank holds.
enum ThClass : std::int32_t {
    whitelist_class = 0,
    electronic_class = 1,
    date_class = 2,
    time_class = 3,
    money_class = 4,
    measure_class = 5,
    title_class = 6,
    fraction_class = 7,
    decimal_class = 8,
    ordinal_class = 9,
    cardinal_class = 10,
    telephone_class = 11,
    punctuation_class = 12,
    plain_class = 13,
};

// A cardinal-class candidate with this weight is a ratio ("3:1"), which
// `render` speaks as one.
inline constexpr std::int64_t th_ratio_cost = 3600000;

// No reading but a plain or punctuation run is longer: the scan from one
// position reads at most this many characters before only such runs go on,
// so that digit groups and long names stay linear in their length.
inline constexpr std::size_t th_longest_reading = 64;
// Nor does any reading hold more spaces (a day, a month, an era word and a
// year, two spaces apart; an amount range with codes): the scan stops
// before the next.
inline constexpr std::size_t th_most_spaces = 6;

class ThTagger final : public Tagger {
public:
    // every_plain_end: offer a plain or punctuation run at each of its ends,
    // not only where a path could use it (for comparing the two walks).
    explicit ThTagger(bool every_plain_end = false) : every_plain_end_(every_plain_end) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    bool every_plain_end_;
};

const Language& th_language();
const Tagger& th_tagger();
// The spoken items of one sentence, joined without separator.
std::optional<std::string> th_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::th
