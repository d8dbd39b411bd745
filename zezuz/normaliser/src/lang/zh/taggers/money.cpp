// Money (mode 2): a currency symbol before an amount ($5, ¥3.5万), an amount
// before unit words (5元, 5块钱, 3元5角2分) and a decimal amount before a
// currency name (1.5万美元).

#include "lang/zh/money_paths.h"
#include "lang/zh/records.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/taggers/writers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::zh {
namespace {

// Reads money from the sink's start, with a digit leading to amount_first and anything else to
// symbol_first. symbol_first builds rows of currency symbols and puts amounts after them;
// amount_first joins whole amounts to unit words, up to this many pieces, and then lets
// decimal_before_names join decimals to currency names. The three share the store and the work
// stack of one ZhMoneyContext. Nodes refer to each other by index into that store, and each loop
// drains the stack before the next begins, which the later loops rely on.
constexpr std::size_t most_unit_pieces = 3;
// Goes with the readings whose text is written here, all with a decimal amount. Whole amounts are
// handed to zh_emit_money, zh_extend_currency_nodes or zh_emit_amount_with_currency, which are not
// given this value.
constexpr std::int64_t own_reading_offset = -1000000;
// Symbols read one after another before an amount (US$ is one, "$$" two);
// a longer row of them reads no differently, and each more would read the
// whole row again from every one of its positions.
constexpr std::uint32_t most_chained_symbols = 4;

// The amount at pos and the magnitude words after it, each as an amount
// (with the word first, then without).
template <class F>
void each_amount_alternative(ZhText text, std::size_t pos, std::size_t digits_end, F&& f)
{
    // Without a word the amount ends where its digits end. For 5万元 the first call ends after 万 and
    // the second after 5, so a caller looking for a unit at the amount's end finds 元 only in the
    // first.
    ZhMoneyInteger amount{{}, static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(digits_end),
                          static_cast<std::uint32_t>(digits_end)};
    zh_each_magnitude_word(text, digits_end, [&](std::u32string_view word) {
        ZhMoneyInteger with = amount;
        with.suffix = word;
        with.end = static_cast<std::uint32_t>(digits_end + word.size());
        f(with);
    });
    f(amount);
}

// The units after an amount that ends at u.
template <class F>
void each_money_unit(ZhText text, std::size_t u, F&& f)
{
    if (u >= text.size())
        return;
    const auto end = [](std::size_t e) { return static_cast<std::uint32_t>(e); };
    const char32_t c = text[u];
    // This list must hold the first character of each unit below, or the unit is never tried.
    if (std::u32string_view(U"元块分塊毛角").find(c) == std::u32string_view::npos)
        return;
    if (c == U'元')
        f(ZhMoneyUnit{"currency", "元", end(u + 1), 1});
    // Both lengths are offered: 5块钱 gives 块 here and 块钱 below, with different ends.
    if (c == U'块')
        f(ZhMoneyUnit{"currency", "块", end(u + 1), 1});
    if (zh_starts_with(text, u, U"块钱"))
        f(ZhMoneyUnit{"currency", "块钱", end(u + 2), 1});
    // A row of 塊 is offered at each length with its count as the last field: 塊塊 gives an end after
    // one with count 1 and after two with count 2. The value is written as 块.
    for (std::size_t k = 1; u + k - 1 < text.size() && text[u + k - 1] == U'塊'; ++k)
        f(ZhMoneyUnit{"currency", "块", end(u + k), static_cast<std::uint32_t>(k)});
    // The same for the two-character 塊錢, so each repeat moves the end by two.
    for (std::size_t r = 1; zh_starts_with(text, u + 2 * (r - 1), U"塊錢"); ++r)
        f(ZhMoneyUnit{"currency", "块钱", end(u + 2 * r), static_cast<std::uint32_t>(r)});
    if (c == U'分')
        f(ZhMoneyUnit{"currency_min", "分", end(u + 1), 1});
    if (c == U'角')
        f(ZhMoneyUnit{"currency_maj", "角", end(u + 1), 1});
    if (c == U'毛')
        f(ZhMoneyUnit{"currency_maj", "毛", end(u + 1), 1});
}

void write_quantity(std::string& out, std::u32string_view word)
{
    // The field brings its own leading space, so callers add none, and an empty word leaves the
    // text unchanged.
    if (word.empty())
        return;
    out += " quantity: \"";
    zh_append_word(out, word);
    out.push_back('"');
}

void symbol_first(ZhMoneyContext& c)
{
    const ZhText text = c.sink.text();
    const std::size_t start = c.sink.start();
    if (!in_char_index(zh_currency_symbol_first_chars(), text[start]))
        return;
    std::vector<std::int32_t> symbols;
    c.work.push_back({static_cast<std::uint32_t>(start), -1, 0});
    while (!c.work.empty()) {
        const ZhMoneyWork w = c.work.back();
        c.work.pop_back();
        // The start has depth 0 and each symbol adds one, so a row holds at most
        // most_chained_symbols symbols.
        if (w.depth >= most_chained_symbols)
            continue;
        PrefixWalk walk = word_table_prefix_walk(zh_currency_symbols(), text, w.position);
        // Each symbol that matches here becomes a node, so overlapping symbols give separate rows.
        while (const std::optional<PrefixMatch> match = word_table_prefix_next(walk)) {
            ZhMoneyNode node;
            node.kind = ZhMoneyNode::Kind::currency;
            node.currency = match->entry->spoken;
            node.end = static_cast<std::uint32_t>(w.position + match->consumed);
            node.parent = w.node;
            const std::int32_t index = zh_path_push(c.store, node);
            symbols.push_back(index);
            c.work.push_back({node.end, index, w.depth + 1});
        }
    }
    std::vector<std::int32_t> decimals;
    for (const std::int32_t symbol : symbols) {
        const std::size_t g = c.store[static_cast<std::size_t>(symbol)].end;
        // Whole amounts are read only after a row of one symbol; decimals below are read after
        // longer rows as well.
        if (c.store[static_cast<std::size_t>(symbol)].parent < 0) {
            const ZhNumberEnds ends = zh_number_ends(text, g);
            // The amount may stop at each digit, so $123 gives 1, 12 and 123. amount_first differs
            // in that it takes the whole run.
            for (std::size_t a = ends.first; !ends.empty() && a <= ends.last; ++a)
                each_amount_alternative(text, g, a, [&](const ZhMoneyInteger& amount) { zh_emit_money(c, symbol, amount); });
        }
        // The list is reused for each symbol; without this, decimals found after an earlier symbol
        // would be paired with this one.
        decimals.clear();
        zh_extend_decimal_nodes(text, g, c.store, decimals);
        for (const std::int32_t decimal : decimals) {
            const std::size_t e = c.store[static_cast<std::size_t>(decimal)].end;
            auto emit = [&](std::size_t end, std::u32string_view word) {
                c.sink.emit(end, own_reading_offset, [&] {
                    std::string out = "money { ";
                    // The symbols and the decimal are separate paths in the store, so they are
                    // written one after the other with a space between.
                    zh_write_money_path(text, c.store, symbol, out);
                    out.push_back(' ');
                    zh_write_money_path(text, c.store, decimal, out);
                    write_quantity(out, word);
                    out += " }";
                    return out;
                });
            };
            zh_each_magnitude_word(text, e, [&](std::u32string_view word) { emit(e + word.size(), word); });
            emit(e, {});
        }
    }
}

void decimal_before_names(ZhMoneyContext& c)
{
    const ZhText text = c.sink.text();
    std::vector<std::int32_t> decimals;
    zh_extend_decimal_nodes(text, c.sink.start(), c.store, decimals);
    for (const std::int32_t decimal : decimals) {
        const std::size_t e = c.store[static_cast<std::size_t>(decimal)].end;
        // Follows names from one position, emitting after each, so a second name directly behind
        // the first gives a longer reading too. The depth stays 0 because this loop does not read
        // it.
        auto chain = [&](std::size_t from, std::u32string_view word) {
            c.work.push_back({static_cast<std::uint32_t>(from), -1, 0});
            while (!c.work.empty()) {
                const ZhMoneyWork w = c.work.back();
                c.work.pop_back();
                zh_each_currency_name(text, w.position, [&](std::size_t end, std::string_view name) {
                    ZhMoneyNode node;
                    node.kind = ZhMoneyNode::Kind::currency;
                    node.currency = name;
                    node.end = static_cast<std::uint32_t>(end);
                    node.parent = w.node;
                    const std::int32_t index = zh_path_push(c.store, node);
                    c.work.push_back({node.end, index, 0});
                    c.sink.emit(end, own_reading_offset, [&] {
                        std::string out = "money { ";
                        zh_write_money_path(text, c.store, decimal, out);
                        write_quantity(out, word);
                        out.push_back(' ');
                        zh_write_money_path(text, c.store, index, out);
                        out += " }";
                        return out;
                    });
                });
            }
        };
        chain(e, {});
        // In 1.5万美元 the name starts only after 万, so the search is repeated from behind each
        // magnitude word, which becomes the quantity.
        zh_each_magnitude_word(text, e, [&](std::u32string_view word) { chain(e + word.size(), word); });
    }
}

void amount_first(ZhMoneyContext& c)
{
    const ZhText text = c.sink.text();
    const std::size_t start = c.sink.start();
    const std::size_t run = zh_digit_run_end(text, start);
    // Digits that end the text have no room for a unit or a name, so they are not money.
    if (run >= text.size())
        return;
    const char32_t after = text[run];
    if (!zh_is_money_char(after))
        return;
    if (!zh_is_money_word_char(after)) {
        bool name = false;
        // The callback ignores the name and its end; all that matters is whether one was found.
        zh_each_currency_name(text, run, [&](std::size_t, std::string_view) { name = true; });
        if (!name)
            return;
    }
    // With a point after the digits no unit can touch the whole run, so only the decimal reading
    // is left.
    if (after != U'.') {
        c.work.push_back({static_cast<std::uint32_t>(start), -1, 0});
        while (!c.work.empty()) {
            const ZhMoneyWork w = c.work.back();
            c.work.pop_back();
            if (w.depth >= most_unit_pieces)
                continue;
            const std::size_t digits_end = zh_digit_run_end(text, w.position);
            if (!zh_whole_run_is_number(text, w.position, digits_end))
                continue;
            each_amount_alternative(text, w.position, digits_end, [&](const ZhMoneyInteger& amount) {
                // The loop itself pushes no work: a second piece, as in 3元5角, is read only when
                // zh_extend_currency_nodes adds its position to the stack.
                each_money_unit(text, amount.end, [&](const ZhMoneyUnit& unit) {
                    zh_extend_currency_nodes(c, w.node, w.depth, amount, unit);
                });
            });
        }
        if (zh_whole_run_is_number(text, start, run))
            each_amount_alternative(text, start, run,
                                    [&](const ZhMoneyInteger& amount) { zh_emit_amount_with_currency(c, amount); });
    }
    decimal_before_names(c);
}

} // namespace

void zh_read_money(ZhCandidateSink& sink)
{
    // Store and stack live for this call alone, so node indexes must not be kept beyond it.
    ZhMoneyStore store;
    std::vector<ZhMoneyWork> work;
    ZhMoneyContext context{sink, store, work};
    if (is_ascii_digit(sink.text()[sink.start()]))
        amount_first(context);
    else
        symbol_first(context);
}

} // namespace tavro::normaliser::zh
