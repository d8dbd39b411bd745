// Measures (mode 3): numbers with units after them (5kg, 3.5km, 1.5万平方米)
// and chains of them (1米80厘米).

#include "lang/zh/tables.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/taggers/writers.h"
#include "text/table_index.h"

namespace tavro::normaliser::zh {
namespace {

// Reads numbers followed by units, and chains of such pairs, from the sink's start.
// zh_read_measures checks the sign, the digits and the character after them, then calls run_pass
// once for integers and once for decimals, so one chain never mixes the two. For each position on
// its work stack, run_pass asks number_alternatives for the numbers there, joins each to the units
// that follow, emits the chain so far and pushes its end as the next position. Nodes in the store
// link backwards by index, with -1 as the parent of a first item.
bool unit_starts_at(ZhText text, std::size_t pos)
{
    PrefixWalk walk = word_table_prefix_walk(zh_measure_units(), text, pos);
    return word_table_prefix_next(walk).has_value();
}

// The number alternatives at q of one pass, each a node without unit.
void number_alternatives(ZhText text, std::size_t q, bool decimals, std::vector<ZhMeasureNode>& out)
{
    out.clear();
    ZhMeasureNode node;
    if (!decimals) {
        if (zh_at(text, q, U'-') || zh_at(text, q, U'负')) {
            node.negative = true;
            ++q;
        }
        // The run is taken whole, and the unit test drops a number such as the 5 in "5 apples"
        // before a node is made.
        const std::size_t run = zh_digit_run_end(text, q);
        if (!zh_whole_run_is_number(text, q, run) || !unit_starts_at(text, run))
            return;
        node.int_start = static_cast<std::uint32_t>(q);
        node.int_end = static_cast<std::uint32_t>(run);
        out.push_back(node);
        return;
    }
    node.is_decimal = true;
    // This is a reference into node, so each change below shows in the next copy pushed to out.
    ZhDecimalItem& d = node.decimal;
    std::size_t p = q;
    if (zh_at(text, p, U'负') || zh_at(text, p, U'負')) {
        d.sign = ZhSign::fu;
        ++p;
    } else {
        p = zh_hyphen_run_end(text, p);
        d.hyphen_count = static_cast<std::uint32_t>(p - q);
        d.sign = p > q ? ZhSign::hyphens : ZhSign::none;
    }
    const std::size_t point = zh_digit_run_end(text, p);
    if (!zh_at(text, point, U'.') || !zh_whole_run_is_number(text, p, point))
        return;
    const std::size_t frac_run = zh_digit_run_end(text, point + 1);
    d.int_start = static_cast<std::uint32_t>(p);
    d.point = static_cast<std::uint32_t>(point);
    // Each fraction length is an alternative: 2.75kg gives 2.7 and 2.75, and run_pass keeps those
    // with a unit behind them. frac_end marks the digits alone, while end also takes in a
    // magnitude word, so the unit is looked up after 万 in 3.5万平方米.
    for (std::size_t f = point + 2; f <= frac_run; ++f) {
        d.frac_end = static_cast<std::uint32_t>(f);
        zh_each_magnitude_word(text, f, [&](std::u32string_view word) {
            ZhMeasureNode with = node;
            with.decimal.quantity = word;
            with.decimal.end = static_cast<std::uint32_t>(f + word.size());
            out.push_back(with);
        });
        d.quantity = {};
        d.end = static_cast<std::uint32_t>(f);
        out.push_back(node);
    }
}

std::size_t end_of(const ZhMeasureNode& node) { return node.is_decimal ? node.decimal.end : node.int_end; }

void run_pass(ZhCandidateSink& sink, bool decimals)
{
    const ZhText text = sink.text();
    std::vector<ZhMeasureNode> store;
    std::vector<ZhMeasureNode> alternatives;
    std::vector<std::pair<std::size_t, std::int32_t>> work{{sink.start(), -1}};
    // This ends because each item takes at least one digit, so positions move forward.
    while (!work.empty()) {
        const auto [q, previous] = work.back();
        work.pop_back();
        number_alternatives(text, q, decimals, alternatives);
        for (const ZhMeasureNode& alternative : alternatives) {
            const std::size_t e = end_of(alternative);
            PrefixWalk walk = word_table_prefix_walk(zh_measure_units(), text, e);
            while (const std::optional<PrefixMatch> unit = word_table_prefix_next(walk)) {
                ZhMeasureNode item = alternative;
                item.unit = unit->entry->spoken;
                item.parent = previous;
                store.push_back(item);
                // An index stays valid when a later push moves the store's elements; a reference
                // would not.
                const auto index = static_cast<std::int32_t>(store.size() - 1);
                const std::size_t end = e + unit->consumed;
                // Each link is emitted, so 1米80厘米 gives 1米 first and then the whole chain, whose
                // second node has the first as its parent.
                sink.emit(end, 0, [&] {
                    std::string out = "measure { ";
                    zh_write_measure_chain(text, store, index, out);
                    out += " }";
                    return out;
                });
                work.push_back({end, index});
            }
        }
    }
}

} // namespace

void zh_read_measures(ZhCandidateSink& sink)
{
    const ZhText text = sink.text();
    std::size_t p = sink.start();
    if (text[p] == U'负' || text[p] == U'負')
        ++p;
    else
        p = zh_hyphen_run_end(text, p);
    // Only the sign is skipped for this test. run_pass starts again from the sink's start, because
    // number_alternatives reads the sign itself.
    const std::size_t run = zh_digit_run_end(text, p);
    if (run == p || run >= text.size())
        return;
    if (text[run] != U'.' && !in_char_index(zh_measure_first_chars(), text[run]))
        return;
    run_pass(sink, false);
    run_pass(sink, true);
}

} // namespace tavro::normaliser::zh
