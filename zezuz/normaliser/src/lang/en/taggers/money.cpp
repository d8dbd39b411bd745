#include "lang/en/taggers/taggers.h"

#include "lang/common/span_white.h"
#include "lang/en/taggers/money_amounts.h"
#include "lang/en/tagging_state.h"

namespace tavro::normaliser::en {
namespace {

constexpr std::int64_t money_base_weight = 1100000;
// Closes the first amount's item, puts "to" between, opens the second's.
constexpr std::string_view range_joint = " } } tokens { name: \"to\" } tokens { money { ";

std::string money_token_text(const std::string& fields)
{
    return "money { " + fields + " }";
}

// How a price range at start goes on: a key at start and, before the word
// ends, a "-" followed by a key ("$5-$10") or by a digit ("$5-10", where
// the second amount is in the first one's currency).
enum class RangeShape { none, both_signed, second_bare };

RangeShape range_shape(Chars chars, std::size_t start)
{
    if (!table_key_at(en_currency_table(), chars, start))
        return RangeShape::none;
    for (std::size_t i = start; i < chars.size() && !is_span_white(chars[i]); ++i) {
        if (chars[i] != '-')
            continue;
        if (table_key_at(en_currency_table(), chars, i + 1))
            return RangeShape::both_signed;
        if (i + 1 < chars.size() && is_ascii_digit(chars[i + 1]))
            return RangeShape::second_bare;
    }
    return RangeShape::none;
}

// The length of the currency key at start that a digit follows ("$" of
// "$5"), or none.
std::optional<std::size_t> sign_before_digits(Chars chars, std::size_t start)
{
    PrefixWalk walk = word_table_prefix_walk(en_currency_table(), chars, start);
    while (const auto match = word_table_prefix_next(walk))
        if (start + match->consumed < chars.size() && is_ascii_digit(chars[start + match->consumed]))
            return match->consumed;
    return std::nullopt;
}

// The amounts from at, read as if the sign at start stood before them.
void amounts_with_sign(Chars chars, std::size_t start, std::size_t sign_length, std::size_t at,
                       BestPerEnd<MoneyFound>& out, CodePoints& signed_text)
{
    // An amount's scale word or unit follows it within a few words.
    constexpr std::size_t longest_amount = 64;
    signed_text.assign(chars.begin() + static_cast<std::ptrdiff_t>(start),
                       chars.begin() + static_cast<std::ptrdiff_t>(start + sign_length));
    signed_text.insert(signed_text.end(), chars.begin() + static_cast<std::ptrdiff_t>(at),
                       chars.begin() + static_cast<std::ptrdiff_t>(std::min(chars.size(), at + longest_amount)));
    en_money_amounts(signed_text, 0, out);
    for (auto& found : out.entries)
        found.end = static_cast<std::uint32_t>(found.end - sign_length + at);
}

} // namespace

void MoneyTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    BestPerEnd<MoneyFound> amounts;
    en_money_amounts(chars, pos, amounts);
    propose_found(out, chars, money_kind, pos, money_base_weight, amounts, money_token_text);
}

void MoneyTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    render_from_log(*this, money_kind, money_payload_tag, chars, start, candidate,
                    [&](const TagPayload& p) -> std::optional<std::string> {
                        return money_token_text(en_money_fields(chars, p));
                    });
}

void MoneyRangeTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const RangeShape shape = range_shape(chars, pos);
    if (shape == RangeShape::none)
        return;
    const std::optional<std::size_t> sign = shape == RangeShape::second_bare ? sign_before_digits(chars, pos) : std::nullopt;
    if (shape == RangeShape::second_bare && !sign)
        return;
    const bool text = !in_propose_mode();
    BestPerEnd<MoneyFound> firsts;
    en_money_amounts(chars, pos, firsts);
    CodePoints signed_text;
    for (const auto& a : firsts.entries) {
        if (a.end >= chars.size() || chars[a.end] != '-')
            continue;
        BestPerEnd<MoneyFound> seconds;
        if (sign)
            amounts_with_sign(chars, pos, *sign, a.end + 1, seconds, signed_text);
        else
            en_money_amounts(chars, a.end + 1, seconds);
        for (const auto& b : seconds.entries) {
            std::string joined;
            if (text)
                joined = "money { " + a.text + std::string(range_joint) + b.text + " }";
            out.push_back({std::move(joined), b.end, money_base_weight + a.cost + b.cost, 0});
        }
    }
}

void MoneyRangeTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    rebuild_span_text(*this, 0, chars, start, candidate);
}

} // namespace tavro::normaliser::en
