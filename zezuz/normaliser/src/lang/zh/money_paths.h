#pragma once
// The pieces of the money reading: amounts, units (元 角 分 块 毛), decimal
// amounts and currency names kept as paths of linked nodes, the steps that
// extend a path and emit its candidates, and the writers of money { … }.

#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/sink.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavro::normaliser::zh {

struct ZhMoneyInteger {
    std::u32string_view suffix; // a magnitude word after the digits, or none
    std::uint32_t int_start = 0;
    std::uint32_t int_end = 0;
    std::uint32_t end = 0;
};

struct ZhMoneyUnit {
    std::string_view key; // currency, currency_maj or currency_min
    std::string_view value;
    std::uint32_t end = 0;
    std::uint32_t count = 1; // how many times the value is written
};

struct ZhMoneyNode {
    enum class Kind : std::uint8_t { empty, unit_amount, decimal_amount, currency };
    Kind kind = Kind::empty;
    ZhMoneyInteger amount;   // unit amount
    std::string_view currency; // unit amount (optional) and currency
    ZhMoneyUnit unit;        // unit amount
    std::uint32_t int_start = 0, point = 0, frac_end = 0; // decimal amount
    std::uint32_t end = 0;
    std::int32_t parent = -1;
    bool has_minor = false;
};

using ZhMoneyStore = std::vector<ZhMoneyNode>;

struct ZhMoneyWork {
    std::uint32_t position;
    std::int32_t node;
    std::uint32_t depth;
};

// The point, magnitude and unit characters after an amount.
bool zh_is_money_word_char(char32_t c);
// Those, or the first character of a currency name.
bool zh_is_money_char(char32_t c);
// Calls f(end, name) for every currency name the text continues with at pos.
template <class F>
void zh_each_currency_name(ZhText text, std::size_t pos, F&& f);

std::int32_t zh_path_push(ZhMoneyStore& store, ZhMoneyNode node);
// The decimal amounts from start, each a node, chains of them included.
void zh_extend_decimal_nodes(ZhText text, std::size_t start, ZhMoneyStore& store, std::vector<std::int32_t>& added);

struct ZhMoneyContext {
    ZhCandidateSink& sink;
    ZhMoneyStore& store;
    std::vector<ZhMoneyWork>& work;
};

// An amount and its unit after the path at parent: with each currency name
// after the unit and without; each emitted and put on the work list.
void zh_extend_currency_nodes(ZhMoneyContext& context, std::int32_t parent, std::uint32_t depth,
                              const ZhMoneyInteger& amount, const ZhMoneyUnit& unit);
// An amount and a currency name after it.
void zh_emit_amount_with_currency(ZhMoneyContext& context, const ZhMoneyInteger& amount);
// The path at node, then a bare amount.
void zh_emit_money(ZhMoneyContext& context, std::int32_t node, const ZhMoneyInteger& amount);

void zh_write_money_path(ZhText text, const ZhMoneyStore& store, std::int32_t index, std::string& out);
void zh_write_money_integer(const ZhMoneyInteger& amount, ZhText text, std::string& out);

} // namespace tavro::normaliser::zh

#include "lang/zh/tables.h"
#include "text/table_index.h"

namespace tavro::normaliser::zh {

template <class F>
void zh_each_currency_name(ZhText text, std::size_t pos, F&& f)
{
    if (pos >= text.size() || !in_char_index(zh_currency_name_first_chars(), text[pos]))
        return;
    PrefixWalk walk = word_table_prefix_walk(zh_currency_names(), text, pos);
    while (const std::optional<PrefixMatch> match = word_table_prefix_next(walk))
        f(pos + match->consumed, std::string_view(match->entry->spoken));
}

} // namespace tavro::normaliser::zh
