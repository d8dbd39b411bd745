#include "lang/de/taggers/whitelist.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"
#include "lang/de/taggers/taggers.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <bitset>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t whitelist_weight = 1010000;
constexpr std::int64_t word_weight = 100000000;

// A run of ASCII letters from i, ending before end, then "-" and a digit.
bool letter_code_at(Text text, std::size_t i, std::size_t end)
{
    std::size_t l = i;
    while (l < end && is_ascii_letter(text[l]))
        ++l;
    return l > i && l < end && text[l] == '-' && l + 1 < text.size() && is_ascii_digit(text[l + 1]);
}

bool reading_starts_at(Text text, std::size_t i, std::size_t run_end)
{
    const char32_t c = text[i];
    return is_ascii_digit(c) || c == '(' || c == '+' || c == '-' || de_currency_at(text, i) ||
           letter_code_at(text, i, run_end);
}

// The first two characters of the whitelist's written forms, so that a
// word whose first two no form begins with ("und", "die") is sent away
// before the table is walked.
struct LeadingPairs {
    static constexpr char32_t ascii_end = 128;
    std::bitset<ascii_end * ascii_end> pairs;
    // ASCII first characters after which any second may follow: a form of
    // one character, or one whose second is beyond ASCII.
    std::bitset<ascii_end> any_second;
};

LeadingPairs build_leading_pairs()
{
    LeadingPairs leading;
    for (const WordTableEntry& entry : de_whitelist_table().entries) {
        const CodePoints written = to_code_points(entry.written);
        if (written.empty() || written[0] >= LeadingPairs::ascii_end)
            continue;
        if (written.size() == 1 || written[1] >= LeadingPairs::ascii_end)
            leading.any_second.set(written[0]);
        else
            leading.pairs.set(written[0] * LeadingPairs::ascii_end + written[1]);
    }
    return leading;
}

// Whether a written form of the whitelist may begin at pos; forms beginning
// beyond ASCII are always looked for.
bool may_begin_form(Text text, std::size_t pos)
{
    const char32_t first = text[pos];
    if (first >= LeadingPairs::ascii_end)
        return true;
    const LeadingPairs& leading = built_once<LeadingPairs, build_leading_pairs>();
    if (leading.any_second.test(first))
        return true;
    if (pos + 1 >= text.size() || text[pos + 1] >= LeadingPairs::ascii_end)
        return false;
    return leading.pairs.test(first * LeadingPairs::ascii_end + text[pos + 1]);
}

} // namespace

bool de_currency_at(Text text, std::size_t pos)
{
    const auto& firsts = de_currency_first_chars();
    if (!std::binary_search(firsts.begin(), firsts.end(), text[pos]))
        return false;
    PrefixWalk walk = word_table_prefix_walk(de_currency_table(), text, pos);
    return word_table_prefix_next(walk).has_value();
}

std::string de_word_token(Text text, std::size_t start, std::size_t end)
{
    return name_field(text.subspan(start, end - start)).value();
}

bool DeWhitelistTagger::can_start(char32_t c) const
{
    const auto& firsts = de_whitelist_first_chars();
    return std::binary_search(firsts.begin(), firsts.end(), c);
}

void DeWhitelistTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!may_begin_form(text, pos))
        return;
    PrefixWalk walk = word_table_prefix_walk(de_whitelist_table(), text, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        const WordTableEntry* entry = match->entry;
        sink.emit(pos + match->consumed, whitelist_weight,
                          [&] { return name_field(entry->spoken).value(); });
    }
}

bool DeWordTagger::can_start(char32_t c) const
{
    return !is_span_white(c);
}

void DeWordTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (pos > 0 && !is_span_white(text[pos - 1]) && !(de_span_ended_at(pos) && de_is_split_point(text, pos)))
        return;
    if (is_span_white(text[pos]))
        return;
    std::size_t r = pos;
    while (r < text.size() && !is_span_white(text[r]))
        ++r;
    sink.emit(r, word_weight, [&] { return de_word_token(text, pos, r); });
    if (r == text.size())
        return;
    for (std::size_t i = pos + 1; i < r; ++i)
        if (de_is_split_point(text, i) && reading_starts_at(text, i, r))
            sink.emit(i, word_weight, [&] { return de_word_token(text, pos, i); });
}

} // namespace tavro::normaliser::de
