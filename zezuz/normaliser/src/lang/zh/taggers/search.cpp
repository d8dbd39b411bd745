/*
 * Turns a mode number into a base weight and a rank, hands both to the sink and then runs that
 * mode's reader on it. The order matters: the sink adds this weight and rank to each reading it is
 * given, so they must be in place before the reader starts.
 */
#include "lang/zh/taggers/search.h"

#include <array>
#include <stdexcept>

namespace tavro::normaliser::zh {
namespace {

struct ModeRow {
    std::int64_t base_weight;
    bool hyphen_raises_rank;
};

constexpr std::array<ModeRow, zh_mode_count> modes{{
    {1100000, true},   // dates
    {1000000, true},   // fractions and percentages
    {1100000, true},   // money
    {1050000, true},   // measures
    {1100000, true},   // times
    {1100000, false},  // whitelist words
    {1100000, true},   // cardinals in digits
    {3050000, true},   // decimals
    {1100000, true},   // ordinals
    {1000000, false},  // punctuation runs and markup
    {100000000, false}, // one character
}};

} // namespace

void zh_tagger_search(const CharSet& punctuation, int mode, ZhCandidateSink& sink)
{
    // A negative mode becomes a huge index in the cast, so at() throws for it as it does for 11
    // and above; the default case below is left with mode 10 alone.
    const ModeRow& row = modes.at(static_cast<std::size_t>(mode));
    if (sink.start() >= sink.text().size())
        throw std::out_of_range("start beyond the text");
    const bool hyphen = row.hyphen_raises_rank && sink.text()[sink.start()] == U'-';
    // The rank carries the mode in its thousands: a measure at a hyphen gets 3 * 1000 + 1000000 =
    // 1003000, and zh_mode_of gives 3 back. At equal weight the lower rank wins, so the raised one
    // loses ties.
    sink.set_mode(row.base_weight, mode * 1000 + (hyphen ? zh_hyphen_rank : 0));
    switch (mode) {
    case mode_date:
        zh_read_dates(sink);
        break;
    case mode_fraction:
        zh_read_fractions(sink);
        break;
    case mode_money:
        zh_read_money(sink);
        break;
    case mode_measure:
        zh_read_measures(sink);
        break;
    case mode_time:
        zh_read_times(sink);
        break;
    case mode_whitelist:
        zh_read_whitelist(sink);
        break;
    case mode_cardinal:
        zh_read_cardinals(sink);
        break;
    case mode_decimal:
        zh_read_decimals(sink);
        break;
    case mode_ordinal:
        zh_read_ordinals(sink);
        break;
    case mode_punctuation:
        zh_read_punctuation(punctuation, sink);
        break;
    default:
        zh_read_single(sink);
        break;
    }
}

} // namespace tavro::normaliser::zh
