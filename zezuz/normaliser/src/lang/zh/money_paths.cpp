/*
 * Keeps the readings of a money expression as paths of linked nodes in one store and writes them
 * out as money fields. A node names its parent by index, so readings with the same beginning share
 * it, and the index stays good when the vector grows, where a pointer would not. Unit amounts are
 * emitted as they are added and put on the work list to be extended further, while decimal amounts
 * are only handed back to the caller. Writing goes from a node up to its root and then puts the
 * pieces down in text order.
 */
#include "lang/zh/money_paths.h"

#include "lang/zh/numbers.h"
#include "lang/zh/records.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/taggers/writers.h"

#include <limits>

namespace tavro::normaliser::zh {
namespace {

constexpr std::u32string_view money_chars = U".万亿仟佰億元分十千块塊拾毛百萬角";

// The integer digits of a decimal amount; too long or led by a zero, in the
// fewest chunks that read, the longest first.
void write_chunked(ZhText digits, std::string& out)
{
    if (zh_read_digits(digits, out))
        return;
    const std::size_t n = digits.size();
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    // count[i] is the fewest chunks that read the digits from i to the end, and chunk[i] the
    // length of the first of them. Filling from the right settles count[i + k] before count[i]
    // needs it. "0012" is refused whole and ends as the three chunks 0, 0 and 12.
    std::vector<std::size_t> count(n + 1, none), chunk(n + 1, 0);
    count[n] = 0;
    std::string scratch;
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = std::min<std::size_t>(12, n - i); k >= 1; --k) {
            scratch.clear();
            // The test against none guards the addition, since none + 1 would wrap to 0 and look
            // like the best count. The strict comparison keeps the longest first chunk among equal
            // counts, so thirteen digits without a zero split into 12 and 1.
            if (count[i + k] != none && zh_read_digits(digits.subspan(i, k), scratch) && count[i + k] + 1 < count[i]) {
                count[i] = count[i + k] + 1;
                chunk[i] = k;
            }
        }
    }
    for (std::size_t i = 0; i < n; i += chunk[i])
        zh_read_digits(digits.subspan(i, chunk[i]), out);
}

void emit_path(ZhMoneyContext& c, std::size_t end, std::int32_t index)
{
    // A minor unit anywhere on the path gives the candidate zh_hyphen_rank instead of 0.
    const bool minor = c.store[static_cast<std::size_t>(index)].has_minor;
    c.sink.emit(
        end, 0,
        [&] {
            std::string out = "money { ";
            zh_write_money_path(c.sink.text(), c.store, index, out);
            out += " }";
            return out;
        },
        minor ? zh_hyphen_rank : 0);
}

} // namespace

bool zh_is_money_word_char(char32_t c)
{
    return money_chars.find(c) != std::u32string_view::npos;
}

bool zh_is_money_char(char32_t c)
{
    return zh_is_money_word_char(c) || in_char_index(zh_currency_name_first_chars(), c);
}

std::int32_t zh_path_push(ZhMoneyStore& store, ZhMoneyNode node)
{
    // The parent must already be in the store. Taking the flag over from it lets the last node
    // answer for the whole path; a has_minor set by the caller is overwritten.
    const bool parent_minor = node.parent >= 0 && store[static_cast<std::size_t>(node.parent)].has_minor;
    node.has_minor =
        (node.kind == ZhMoneyNode::Kind::unit_amount && node.unit.key == "currency_min") || parent_minor;
    store.push_back(node);
    return static_cast<std::int32_t>(store.size() - 1);
}

void zh_extend_decimal_nodes(ZhText text, std::size_t start, ZhMoneyStore& store, std::vector<std::int32_t>& added)
{
    const std::size_t run = zh_digit_run_end(text, start);
    // Without a point after the first digits there is no decimal amount, and leaving here also
    // spares the allocation below.
    if (run >= text.size() || text[run] != U'.')
        return;
    // Each end is reached once: a later piece ending where an earlier one
    // ended would only repeat its readings.
    std::vector<bool> reached(text.size() + 1, false);
    struct Work {
        std::size_t position;
        std::int32_t parent;
        std::size_t depth;
    };
    std::vector<Work> stack{{start, -1, 0}};
    while (!stack.empty()) {
        const auto [p, parent, depth] = stack.back();
        stack.pop_back();
        // The start has depth 0, so a chain holds at most zh_most_chained_decimals pieces.
        if (p >= text.size() || depth >= zh_most_chained_decimals)
            continue;
        const std::size_t l = zh_digit_run_end(text, p);
        if (l == p || l >= text.size() || text[l] != U'.')
            continue;
        const std::size_t m = zh_digit_run_end(text, l + 1);
        // A piece needs at least one fraction digit, hence l + 2. Every shorter fraction becomes a
        // node as well, because the digits it leaves may open the next piece: "1.23.4" gives 1.2,
        // 1.23 and, with 1.2 as its parent, 3.4.
        for (std::size_t e = l + 2; e <= m; ++e) {
            if (reached[e])
                continue;
            reached[e] = true;
            ZhMoneyNode node;
            node.kind = ZhMoneyNode::Kind::decimal_amount;
            node.int_start = static_cast<std::uint32_t>(p);
            node.point = static_cast<std::uint32_t>(l);
            node.frac_end = static_cast<std::uint32_t>(e);
            node.end = static_cast<std::uint32_t>(e);
            node.parent = parent;
            const std::int32_t index = zh_path_push(store, node);
            added.push_back(index);
            stack.push_back({e, index, depth + 1});
        }
    }
}

void zh_extend_currency_nodes(ZhMoneyContext& c, std::int32_t parent, std::uint32_t depth,
                              const ZhMoneyInteger& amount, const ZhMoneyUnit& unit)
{
    // amount and unit must not refer into the store: unit is read again after nodes have been
    // pushed, and a push may move the elements.
    ZhMoneyNode node;
    node.kind = ZhMoneyNode::Kind::unit_amount;
    node.amount = amount;
    node.unit = unit;
    node.parent = parent;
    zh_each_currency_name(c.sink.text(), unit.end, [&](std::size_t end, std::string_view name) {
        // A copy for each name leaves node without a currency for the plain reading after the
        // loop.
        ZhMoneyNode named = node;
        named.currency = name;
        named.end = static_cast<std::uint32_t>(end);
        const std::int32_t index = zh_path_push(c.store, named);
        emit_path(c, end, index);
        c.work.push_back({static_cast<std::uint32_t>(end), index, depth + 1});
    });
    node.end = unit.end;
    const std::int32_t index = zh_path_push(c.store, node);
    emit_path(c, unit.end, index);
    c.work.push_back({unit.end, index, depth + 1});
}

void zh_emit_amount_with_currency(ZhMoneyContext& c, const ZhMoneyInteger& amount)
{
    // Nothing goes into the store or onto the work list, so this reading ends with the currency
    // name.
    zh_each_currency_name(c.sink.text(), amount.end, [&](std::size_t end, std::string_view name) {
        c.sink.emit(end, -3000000, [&] {
            std::string out = "money { ";
            zh_write_money_integer(amount, c.sink.text(), out);
            out.push_back(' ');
            append_key_value(out, "currency", name);
            out += " }";
            return out;
        });
    });
}

void zh_emit_money(ZhMoneyContext& c, std::int32_t node, const ZhMoneyInteger& amount)
{
    // The closing amount gets no node of its own; it is written straight after the path.
    c.sink.emit(amount.end, 0, [&] {
        std::string out = "money { ";
        zh_write_money_path(c.sink.text(), c.store, node, out);
        out.push_back(' ');
        zh_write_money_integer(amount, c.sink.text(), out);
        out += " }";
        return out;
    });
}

void zh_write_money_integer(const ZhMoneyInteger& amount, ZhText text, std::string& out)
{
    out += "integer_part: \"";
    // The result is not checked: a run that is refused, such as "05", adds nothing and leaves just
    // the suffix between the quotes.
    zh_read_digits(text.subspan(amount.int_start, amount.int_end - amount.int_start), out);
    zh_append_word(out, amount.suffix);
    out.push_back('"');
}

void zh_write_money_path(ZhText text, const ZhMoneyStore& store, std::int32_t index, std::string& out)
{
    // A negative index turns into a huge one in the cast, and at() throws on it.
    const ZhMoneyNode& node = store.at(static_cast<std::size_t>(index));
    // Parents go first, so the root's fields come out before the others; the recursion is as deep
    // as the path is long.
    if (node.parent >= 0)
        zh_write_money_path(text, store, node.parent, out);
    switch (node.kind) {
    case ZhMoneyNode::Kind::empty:
        break;
    case ZhMoneyNode::Kind::unit_amount:
        zh_write_money_integer(node.amount, text, out);
        out.push_back(' ');
        out += node.unit.key;
        out += ": \"";
        // A count of 2 writes the value twice with nothing between.
        for (std::uint32_t i = 0; i < node.unit.count; ++i)
            out += node.unit.value;
        out.push_back('"');
        if (!node.currency.empty()) {
            out.push_back(' ');
            append_key_value(out, "currency", node.currency);
        }
        break;
    case ZhMoneyNode::Kind::decimal_amount:
        out += "integer_part: \"";
        // Unlike a unit amount, the integer side may have leading zeros or more than 12 digits, as
        // write_chunked splits it. The fraction is read digit by digit, so 12.05 keeps its 0 after
        // the point.
        write_chunked(text.subspan(node.int_start, node.point - node.int_start), out);
        out += "点";
        zh_read_digit_by_digit(text.subspan(node.point + 1, node.frac_end - node.point - 1), out);
        out.push_back('"');
        break;
    case ZhMoneyNode::Kind::currency:
        append_key_value(out, "currency", node.currency);
        break;
    }
}

} // namespace tavro::normaliser::zh
