// The rules that read a span as a whole before its digits are looked at:
// a sign with a number, numeric and clock ranges, whole-span abbreviations
// and dotted capital initials.

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "lang/ta/date_time.h"
#include "lang/ta/number.h"
#include "lang/ta/tables.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"
#include "tag/fields.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ta {
namespace {

struct ReadNumber {
    std::string words;
    bool digit_by_digit;
};

std::optional<ReadNumber> read_short(std::string_view text)
{
    if (code_point_count(text) > 6)
        return std::nullopt;
    auto spelled = ta_spell_number(text);
    if (!spelled)
        return std::nullopt;
    return ReadNumber{std::move(spelled->words), spelled->digit_by_digit};
}

void offer_name(Offer& offer, const SpanFacts& span, std::int64_t weight, std::int32_t cls, std::string words)
{
    if (!quotable(words))
        return;
    offer.final(span.end, weight, cls, [&] { return ta_name_text(words); });
}

void sign_and_number(const SpanFacts& span, Offer& offer)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs = {
        {{"©", "காப்புரிமை"}, {"§", "பிரிவு"}}};
    for (const auto& [sign, word] : signs) {
        if (!span.text.starts_with(sign))
            continue;
        const std::string_view rest = span.text.substr(sign.size());
        if (rest.empty() || !all_digits(rest))
            continue;
        if (auto number = read_short(rest))
            offer_name(offer, span, number->digit_by_digit ? 1'530'000 : 1'030'000, named_number,
                       std::string(word) + " " + number->words);
    }
}

Split trimmed(Split split)
{
    return {strip_suffix(split.before, " "), strip_prefix(split.after, " ")};
}

void en_dash_range(const SpanFacts& span, Offer& offer)
{
    const auto split = split_first(span.text, "\u2013");
    if (!split)
        return;
    const Split sides = trimmed(*split);
    const auto left = read_short(sides.before), right = read_short(sides.after);
    if (!left || !right)
        return;
    const double score = (left->digit_by_digit ? 1.53 : 1.03) + (right->digit_by_digit ? 0.5 : 0.0);
    offer_name(offer, span, weight_from_cost(score), named_number, left->words + " முதல் " + right->words + " வரை");
}

void clock_range(const SpanFacts& span, Offer& offer)
{
    for (std::string_view dash : {"-", "\u2013", "\u2014"}) {
        const auto split = split_first(span.text, dash);
        if (!split)
            continue;
        const Split sides = trimmed(*split);
        const auto left = ta_duration_words(sides.before), right = ta_duration_words(sides.after);
        if (!left || !right)
            continue;
        offer_name(offer, span, weight_from_cost(1.03 + left->adjustment + right->adjustment), named_number,
                   left->text + " முதல் " + right->text + " வரை");
    }
}

// The longest written form of the word table, in bytes: longer spans are
// not looked up.
std::size_t longest_entry()
{
    static const BuiltOnce<std::size_t> longest([] {
        std::size_t most = 0;
        for (const auto& [written, spoken] : ta_abbreviation_table())
            most = std::max(most, written.size());
        return most;
    });
    return longest.get();
}

void whole_span_entry(const SpanFacts& span, Offer& offer)
{
    if (span.text.size() > longest_entry())
        return;
    const auto& table = ta_abbreviation_table();
    const auto it = table.find(std::string(span.text));
    if (it == table.end())
        return;
    for (const std::string& spoken : it->second)
        offer_name(offer, span, 1'010'000, word_entry, spoken);
}

void dotted_initials(const SpanFacts& span, Offer& offer)
{
    if (span.text.find('.') == std::string_view::npos)
        return;
    const std::string_view body = strip_suffix(span.text, ".");
    for (std::string_view sep : {".", ". "}) {
        std::string letters;
        std::size_t parts = 0, start = 0;
        bool ok = true;
        while (ok) {
            const std::size_t at = body.find(sep, start);
            const std::string_view part = body.substr(start, at == std::string_view::npos ? at : at - start);
            ok = part.size() == 1 && part[0] >= 'A' && part[0] <= 'Z';
            letters += part;
            ++parts;
            if (at == std::string_view::npos)
                break;
            start = at + sep.size();
        }
        if (ok && parts >= 3)
            offer_name(offer, span, 1'010'000, word_entry, letters);
    }
}

} // namespace

void ta_named_span_rules(const SpanFacts& span, Offer& offer)
{
    if (span.digits > 0) {
        sign_and_number(span, offer);
        en_dash_range(span, offer);
        if (span.text.find(':') != std::string_view::npos)
            clock_range(span, offer);
    }
    whole_span_entry(span, offer);
    if (span.letter)
        dotted_initials(span, offer);
}

} // namespace tavro::normaliser::ta
