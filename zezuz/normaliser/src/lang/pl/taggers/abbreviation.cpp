// Abbreviations ("dr", "m.in.") and a few symbols, spoken as the fixed
// words of their rows.

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/pl/frame.h"
#include "lang/pl/tables.h"
#include "lang/pl/taggers/taggers.h"
#include "text/utf8.h"

#include <array>
#include <unordered_set>

namespace tavro::normaliser::pl {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

constexpr std::array<Pair, 7> symbols{{
    {"&", "i"},
    {"©", "copyright"},
    {"§", "paragraf"},
    {"+", "plus"},
    {"=", "równa się"},
    {"×", "razy"},
    {"÷", "podzielić przez"},
}};

void insert_prefixes(std::unordered_set<std::string>& set, std::string_view written)
{
    for (std::size_t to = 1; to <= written.size(); ++to)
        if (to == written.size() || !is_continuation_byte(written[to]))
            set.insert(std::string(written.substr(0, to)));
}

// Every prefix of every written form, so that a scan stops as soon as no
// form can match.
const std::unordered_set<std::string>& abbreviation_prefixes()
{
    static const BuiltOnce<std::unordered_set<std::string>> set(+[] {
        std::unordered_set<std::string> out;
        for (const TsvRow& row : pl_abbreviation_table())
            insert_prefixes(out, row[0]);
        for (const auto& [written, spoken] : symbols)
            insert_prefixes(out, written);
        return out;
    });
    return set.get();
}

} // namespace

void PlAbbreviationTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                   std::vector<SpanCandidate>& out) const
{
    // The first tagger at a position: the memo starts afresh even when this
    // one reads nothing here.
    const bool starts = pl_char_class(0, chars, pos);
    const auto& prefixes = abbreviation_prefixes();
    const auto accept = [&](char32_t c, std::string_view text) {
        return starts && !is_span_white(c) && prefixes.contains(std::string(text));
    };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        // A year's "r." ending the text is read with its year, whose full
        // stop stays the sentence's.
        if (text == "r." && end == chars.size() && pos >= 2 && chars[pos - 1] == U' ' && chars[pos - 2] >= U'0' &&
            chars[pos - 2] <= U'9')
            return;
        Readings readings;
        for (const TsvRow& row : pl_abbreviation_table())
            if (row[0] == text)
                readings.push_back({row.size() > 1 ? row[1] : std::string(), 0});
        for (const auto& [written, spoken] : symbols)
            if (written == text)
                readings.push_back({std::string(spoken), 0});
        push_readings(found, end, pl_abbreviation_weight, readings);
    };
    run_frame(chars, pos, out, {pl_abbreviation_weight, true}, accept, evaluate);
}

} // namespace tavro::normaliser::pl
