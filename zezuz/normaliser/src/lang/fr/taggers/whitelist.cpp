/*
 * Looks up fixed abbreviations that match the text at the asked position and writes each one's
 * spoken form straight into the candidate, all with the same weight and rank 0.
 */
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/word_tables.h"
#include "tag/fields.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::fr {
namespace {

// Fixed forms win a tie of span against the number readings.
constexpr std::int64_t whitelist_weight = 1010000;

} // namespace

void FrWhitelistTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size())
        throw std::logic_error("the French whitelist was asked past the end of the sentence");
    // A cheap test on the first character spares most positions the table walk; it reads
    // chars[pos], so the bounds check must come first.
    const auto& firsts = fr_abbreviation_first_chars();
    if (std::find(firsts.begin(), firsts.end(), chars[pos]) == firsts.end())
        return;
    PrefixWalk walk = word_table_prefix_walk(fr_abbreviations(), chars, pos);
    while (const auto match = word_table_prefix_next(walk))
        out.push_back({name_field(match->entry->spoken).value(), static_cast<std::uint32_t>(pos + match->consumed),
                       whitelist_weight, 0});
}

} // namespace tavro::normaliser::fr
