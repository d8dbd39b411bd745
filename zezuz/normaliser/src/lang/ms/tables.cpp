/*
 * Builds the Malay word tables from embedded TSV text and answers look-ups on them. Each accessor
 * returns one shared MsTable made on first use, whose rows are then reached either by exact
 * written form through a sorted index or by last byte through buckets. The word sets behind
 * ms_is_span_word and ms_is_word_between_numbers are derived from those tables, so their first
 * call builds the tables they draw on as well.
 */
#include "lang/ms/tables.h"

#include "built_once.h"
#include "lang/ms/embedded_tables.h"
#include "text/ascii.h"

#include <algorithm>
#include <set>

namespace tavro::normaliser::ms {

// Indexes hold row numbers, so rows_ keeps the table order that rows() and ending_with() expose.
// Each row needs a non-empty first column, because its last byte picks the bucket.
MsTable::MsTable(std::string_view tsv) : rows_(read_tsv_rows(tsv))
{
    sorted_.resize(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        sorted_[i] = i;
        longest_ = std::max(longest_, rows_[i].front().size());
        by_last_byte_[static_cast<unsigned char>(rows_[i].front().back())].push_back(i);
    }
    // The stable sort keeps rows with the same written form in table order, so find, which lands
    // on the first of them, returns the earliest row of the table.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](std::size_t a, std::size_t b) { return rows_[a].front() < rows_[b].front(); });
}

std::optional<std::string_view> MsTable::find(std::string_view written) const
{
    if (written.empty() || written.size() > longest_)
        return std::nullopt;
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), written,
                                     [&](std::size_t row, std::string_view key) { return rows_[row].front() < key; });
    if (at == sorted_.end() || rows_[*at].front() != written)
        return std::nullopt;
    // The view points into rows_ and lives as long as the table. A row with a single column gives
    // back its written form, since front and back are then the same cell.
    return std::string_view(rows_[*at].back());
}

namespace {

// Text is a template argument so that each TSV source gets its own instantiation, and with it its
// own static table.
template <std::string_view (*Text)()>
const MsTable& table_of()
{
    static const BuiltOnce<MsTable> table([] { return MsTable(Text()); });
    return table.get();
}

struct SpanWords {
    std::set<std::string, std::less<>> words;
    std::size_t longest = 0;
};

void add_words_of(SpanWords& out, std::string_view form)
{
    std::size_t from = 0;
    while (from <= form.size()) {
        // Without a further space the find result is cut to form.size(), so the last word is still
        // added and from then passes the end and stops the loop. A doubled space adds nothing, as
        // space equals from.
        const std::size_t space = std::min(form.find(' ', from), form.size());
        if (space > from)
            out.words.insert(ascii_lower(form.substr(from, space - from)));
        from = space + 1;
    }
}

void add_table_words(SpanWords& out)
{
    for (const MsTable* table : {&ms_currencies(), &ms_month_names(), &ms_month_abbreviations(), &ms_scale_words(),
                                 &ms_scale_letters(), &ms_units(), &ms_per_units(), &ms_time_zones()})
        for (const TsvRow& row : table->rows())
            add_words_of(out, row.front());
}

SpanWords build_span_words()
{
    SpanWords out;
    for (const TsvRow& row : ms_abbreviations().rows())
        add_words_of(out, row.front());
    add_table_words(out);
    // These rows go in as written, neither split nor lower-cased, while look-ups are lower-cased:
    // an entry has to be one lower-case word to be found.
    for (const TsvRow& row : read_tsv_rows(tables::span_words_tsv()))
        out.words.insert(row.front());
    for (const std::string& word : out.words)
        out.longest = std::max(out.longest, word.size());
    return out;
}

} // namespace

const MsTable& ms_month_numbers() { return table_of<tables::month_numbers_tsv>(); }
const MsTable& ms_month_names() { return table_of<tables::month_names_tsv>(); }
const MsTable& ms_month_abbreviations() { return table_of<tables::month_abbreviations_tsv>(); }
const MsTable& ms_time_zones() { return table_of<tables::time_zones_tsv>(); }
const MsTable& ms_abbreviations() { return table_of<tables::abbreviations_tsv>(); }
const MsTable& ms_units() { return table_of<tables::units_tsv>(); }
const MsTable& ms_per_units() { return table_of<tables::per_units_tsv>(); }
const MsTable& ms_symbols() { return table_of<tables::symbols_tsv>(); }
const MsTable& ms_domain_endings() { return table_of<tables::domain_endings_tsv>(); }
const MsTable& ms_scale_words() { return table_of<tables::scale_words_tsv>(); }
const MsTable& ms_scale_letters() { return table_of<tables::scale_letters_tsv>(); }
const MsTable& ms_currencies() { return table_of<tables::currencies_tsv>(); }
const MsTable& ms_rates() { return table_of<tables::rates_tsv>(); }
const MsTable& ms_eras() { return table_of<tables::eras_tsv>(); }
const MsTable& ms_roman_contexts() { return table_of<tables::roman_contexts_tsv>(); }
const MsTable& ms_regnal_heads() { return table_of<tables::regnal_heads_tsv>(); }
const MsTable& ms_vulgar_fractions() { return table_of<tables::vulgar_fractions_tsv>(); }

bool ms_is_word_between_numbers(std::string_view word)
{
    // longest stays 0 in this set, so the look-up below must not use the length test of
    // ms_is_span_word.
    static const BuiltOnce<SpanWords> table_words([] {
        SpanWords out;
        add_table_words(out);
        return out;
    });
    return table_words.get().words.count(ascii_lower(word)) != 0;
}

bool ms_is_span_word(std::string_view word)
{
    static const BuiltOnce<SpanWords> span_words(build_span_words);
    const SpanWords& set = span_words.get();
    return word.size() <= set.longest && set.words.count(ascii_lower(word)) != 0;
}

std::vector<const TsvRow*> ms_rows_ending(const MsTable& table, std::string_view text)
{
    std::vector<const TsvRow*> out;
    if (text.empty())
        return out;
    // The bucket narrows the rows by last byte before the full comparison. Several rows can match:
    // with "m" and "km" in a table, "5 km" yields both, and the caller chooses. The pointers refer
    // to rows owned by the table.
    for (const std::size_t row : table.ending_with(static_cast<unsigned char>(text.back())))
        if (text.ends_with(table.rows()[row].front()))
            out.push_back(&table.rows()[row]);
    return out;
}

} // namespace tavro::normaliser::ms
