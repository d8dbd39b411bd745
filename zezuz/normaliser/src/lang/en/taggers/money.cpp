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

// A "-" followed by a currency key before the word ends, and a key at start.
bool may_hold_range(Chars chars, std::size_t start)
{
    if (!table_key_at(en_currency_table(), chars, start))
        return false;
    for (std::size_t i = start; i < chars.size() && !is_span_white(chars[i]); ++i)
        if (chars[i] == '-' && table_key_at(en_currency_table(), chars, i + 1))
            return true;
    return false;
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
    if (!may_hold_range(chars, pos))
        return;
    const bool text = !in_propose_mode();
    BestPerEnd<MoneyFound> firsts;
    en_money_amounts(chars, pos, firsts);
    for (const auto& a : firsts.entries) {
        if (a.end >= chars.size() || chars[a.end] != '-')
            continue;
        BestPerEnd<MoneyFound> seconds;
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
