/*
 * Parses the embedded Turkish table texts into rows and hands them out by const reference, either
 * whole or spread over 256 buckets by one byte of the written form. Each result lives in a
 * function-local static that is filled on first request, so callers need no set-up call. Asking
 * for a currency index first builds the merged currency table, which in turn builds the own and
 * shared tables it is made from. The buckets hold copies of the rows, while the letter prefixes
 * are views into the merged table.
 */
#include "lang/tr/tables.h"

#include "built_once.h"
#include "lang/common/letters.h"
#include "lang/tr/embedded_tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::tr {
namespace {

WordRows rows_from(std::string_view text)
{
    WordRows out;
    for (TsvRow& row : read_tsv_rows(text)) {
        // A row needs at least one column. With one column the written form is also the spoken
        // one, so a row holding just "x" is read as "x".
        WordRow word{row[0], row.size() > 1 ? row[1] : row[0], {}};
        if (row.size() > 2)
            word.minor = row[2];
        out.push_back(std::move(word));
    }
    return out;
}

// The text function is a template argument, so every table gets its own instantiation and with it
// its own static. Passed as an ordinary argument, all tables would share a single one.
template <std::string_view (*Text)()>
const WordRows& table()
{
    static const BuiltOnce<WordRows> rows([] { return rows_from(Text()); });
    return rows.get();
}

WordRows currencies(const WordRows& own)
{
    WordRows out = own;
    for (const WordRow& shared : table<tables::shared_currencies_tsv>()) {
        // The search covers the shared rows added so far as well as the own ones, so an own row
        // wins over a shared row written the same, and of two equal shared rows the first stays.
        // Repeats within the own table are kept.
        const bool listed = std::any_of(out.begin(), out.end(), [&](const WordRow& r) { return r.written == shared.written; });
        if (!listed)
            out.push_back(shared);
    }
    return out;
}

// A currency table's own rows, then the shared ones it does not list.
template <std::string_view (*Own)()>
const WordRows& currency_table()
{
    static const BuiltOnce<WordRows> rows([] { return currencies(table<Own>()); });
    return rows.get();
}

const WordRows& currency_symbols()
{
    return currency_table<tables::currency_symbols_tsv>();
}

const WordRows& currency_codes()
{
    return currency_table<tables::currency_codes_tsv>();
}

// Rows with an empty written form are left out, since front() needs at least one byte. The cast to
// unsigned char matters because char may be signed: "€" begins with byte 0xE2, which must select
// bucket 226 and not a negative index.
ByteBuckets by_first_byte(const WordRows& rows)
{
    ByteBuckets out;
    for (const WordRow& row : rows)
        if (!row.written.empty())
            out[static_cast<unsigned char>(row.written.front())].push_back(row);
    return out;
}

// Groups by the final byte, which for a non-ASCII ending is the last UTF-8 continuation byte: "€"
// ends in 0xAC and goes to bucket 172. A caller has to index with the last byte of its text, not
// the last character.
ByteBuckets by_last_byte(const WordRows& rows)
{
    ByteBuckets out;
    for (const WordRow& row : rows)
        if (!row.written.empty())
            out[static_cast<unsigned char>(row.written.back())].push_back(row);
    return out;
}

} // namespace

const WordRows& tr_whitelist_rows() { return table<tables::whitelist_tsv>(); }
const WordRows& tr_symbol_rows() { return table<tables::symbols_tsv>(); }
const WordRows& tr_ordinal_word_rows() { return table<tables::ordinal_words_tsv>(); }
const WordRows& tr_scale_word_rows() { return table<tables::scale_words_tsv>(); }
const WordRows& tr_fraction_rows() { return table<tables::fractions_tsv>(); }
const WordRows& tr_money_scale_rows() { return table<tables::money_scales_tsv>(); }
const WordRows& tr_money_unit_rows() { return table<tables::money_units_tsv>(); }
const WordRows& tr_month_rows() { return table<tables::months_tsv>(); }
const WordRows& tr_era_rows() { return table<tables::eras_tsv>(); }
const WordRows& tr_decade_rows() { return table<tables::decades_tsv>(); }
const WordRows& tr_date_word_rows() { return table<tables::date_words_tsv>(); }
const WordRows& tr_time_zone_rows() { return table<tables::time_zones_tsv>(); }
const WordRows& tr_telephone_prefix_rows() { return table<tables::telephone_prefixes_tsv>(); }
const WordRows& tr_extension_marker_rows() { return table<tables::extension_markers_tsv>(); }
const WordRows& tr_top_level_domain_rows() { return table<tables::top_level_domains_tsv>(); }
const WordRows& tr_scheme_rows() { return table<tables::schemes_tsv>(); }
const WordRows& tr_roman_follower_rows() { return table<tables::roman_followers_tsv>(); }
const WordRows& tr_roman_leader_rows() { return table<tables::roman_leaders_tsv>(); }
const WordRows& tr_division_rows() { return table<tables::divisions_tsv>(); }
const WordRows& tr_century_word_rows() { return table<tables::century_words_tsv>(); }

// Counts the merged table, so shared rows that were added are included.
std::size_t tr_currency_symbol_count() { return currency_symbols().size(); }
std::size_t tr_currency_code_count() { return currency_codes().size(); }

const ByteBuckets& tr_symbols_by_first_byte()
{
    static const BuiltOnce<ByteBuckets> buckets([] { return by_first_byte(currency_symbols()); });
    return buckets.get();
}

const ByteBuckets& tr_codes_by_last_byte()
{
    static const BuiltOnce<ByteBuckets> buckets([] { return by_last_byte(currency_codes()); });
    return buckets.get();
}

const std::array<std::vector<std::string_view>, 256>& tr_code_letter_prefixes()
{
    static const BuiltOnce<std::array<std::vector<std::string_view>, 256>> prefixes([] {
        std::array<std::vector<std::string_view>, 256> out;
        for (const WordRow& row : currency_codes()) {
            std::size_t at = 0;
            // Steps over whole code points, adding each one's byte length, so the prefix is never
            // cut inside a character. A code written "ab/c" gives "ab"; one that starts with a
            // non-letter, or is empty, leaves at as 0 and adds nothing.
            while (at < row.written.size()) {
                std::size_t length = 0;
                if (!is_letter_any_script(decode_at(row.written, at, length)))
                    break;
                at += length;
            }
            // The views point into the strings of the static merged table, so they must be taken
            // from that table and not from a copy local to this lambda. Codes with the same
            // leading letters each add their own entry.
            if (at > 0)
                out[static_cast<unsigned char>(row.written.front())].push_back(std::string_view(row.written).substr(0, at));
        }
        return out;
    });
    return prefixes.get();
}

const ByteBuckets& tr_units_by_last_byte()
{
    static const BuiltOnce<ByteBuckets> buckets([] { return by_last_byte(table<tables::measure_units_tsv>()); });
    return buckets.get();
}

const ByteBuckets& tr_domains_by_first_byte()
{
    static const BuiltOnce<ByteBuckets> buckets([] { return by_first_byte(tr_top_level_domain_rows()); });
    return buckets.get();
}

// Compares bytes exactly, so case and spacing must match the table. The scan is linear, and the
// result points into rows, so it is valid only while that table lives and stays unchanged.
const std::string* tr_lookup(const WordRows& rows, std::string_view text)
{
    for (const WordRow& row : rows)
        if (row.written == text)
            return &row.spoken;
    return nullptr;
}

bool tr_has_row(const WordRows& rows, std::string_view text)
{
    return tr_lookup(rows, text) != nullptr;
}

} // namespace tavro::normaliser::tr
