#pragma once
// The candidate functions of the rows of the Korean tagger table. Push rows
// report through a KoPush, list rows return their candidates; both report
// the same candidates in the same order every time, because rendering runs
// them again.

#include "lang/ko/graph_utils.h"

#include <algorithm>
#include <optional>

namespace tavro::normaliser::ko {

// The spoken minus sign in front of a number.
inline constexpr std::u32string_view ko_minus_word = U"마이너스";

void ko_cardinal_candidates(Chars text, std::size_t start, KoPush& push);
void ko_date_candidates(Chars text, std::size_t start, KoPush& push);
void ko_time_candidates(Chars text, std::size_t start, KoPush& push);
KoList ko_decimal_tagger(Chars text, std::size_t start);
// Unsigned decimals at start: one candidate per fractional digit.
KoList ko_decimal_candidates(Chars text, std::size_t start);
// The readings of one fraction operand at start: every digit prefix of up to
// 17 digits, each also with a point and each fractional digit; a root sign
// may stand in front.
KoList ko_fraction_operands(Chars text, std::size_t start);
// Fractions at start, signed, with a whole part or a case particle; the
// measure row reads them too.
KoList ko_fraction_candidates(Chars text, std::size_t start);
KoList ko_fraction_tagger(Chars text, std::size_t start);
KoList ko_measure_tagger(Chars text, std::size_t start);
// Addresses, file names and card numbers, spelled out by the verbaliser.
// No candidate ends more than ko_electronic_bound characters after its
// start, and none copies a double quote into its fields.
inline constexpr std::size_t ko_electronic_bound = 64;
void ko_electronic_candidates(Chars text, std::size_t start, KoPush& push);
// Whether a "/" or a unit of ko_measure_units begins at pos.
bool ko_unit_follows(Chars text, std::size_t pos);
KoList ko_ordinal_candidates(Chars text, std::size_t start);
KoList ko_telephone_candidates(Chars text, std::size_t start);
// The digits text[position, position + count) read one by one (영 for 0);
// none when one is not an ASCII digit or the text ends before them.
std::optional<std::string> ko_read_phone_digits(Chars text, std::size_t position, std::size_t count);
// The word of one ASCII digit, zero included (영).
std::string_view ko_spoken_digit(char32_t digit);
KoList ko_abbreviation_candidates(Chars text, std::size_t start);
void ko_range_marker_candidates(Chars text, std::size_t start, KoPush& push);
void ko_money_candidates(Chars text, std::size_t start, KoPush& push);

// Whether a currency name follows the amount that starts at pos. The run
// of digits and commas of the amount is kept for the text being read, as
// KoAmountRunEnd, which the tagger empties at each text's first position.
bool ko_money_may_start(Chars text, std::size_t pos);
struct KoAmountRunEnd : KeptRun {};
// Whether a weekday abbreviation stands at pos; its spoken name.
std::optional<std::string_view> ko_weekday_at(Chars text, std::size_t pos);
// Whether a month and day with a slash stand at pos before a weekday in
// brackets ("3/15(금)", "3/4 (목)", "3/15(금·토)"): a date, which no
// fraction reads.
bool ko_month_day_with_weekday_at(Chars text, std::size_t pos);

// The plain-word row: the ends a word starting at start may take, in
// increasing order, each reported to report(end); a dotted run may end
// anywhere. Beyond the first ko_word_cut_bound characters only the end of
// the run is offered, so that a long run of letters or dots costs time in
// proportion to its length.
inline constexpr std::size_t ko_word_cut_bound = 64;
bool ko_is_word_break(char32_t c);

struct KoWordRun {
    std::size_t end;
    bool dotted;
};

template <class Report>
void ko_word_ends(Chars text, std::size_t start, KoWordRun run, const Report& report)
{
    const std::size_t run_end = run.end;
    const bool dotted = run.dotted;
    if (run_end == start)
        return;
    const std::size_t last_cut = std::min(run_end, start + ko_word_cut_bound);
    for (std::size_t end = start + 1; end < last_cut; ++end) {
        const bool hangul = text[end] >= 0xAC00 && text[end] <= 0xD7A3;
        if (dotted || !hangul || ko_is_word_break(text[end]))
            report(end);
    }
    report(run_end);
}

} // namespace tavro::normaliser::ko
