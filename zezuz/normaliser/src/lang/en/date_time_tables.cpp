/*
 * Holds the English date, time and symbol words as tab-separated text and parses them into tables
 * behind accessor functions. Some tables are derived from others: the month table from the names
 * and abbreviations, the era and time suffix tables from their raw pairs by period_rule, and the
 * symbol start characters from the symbol table. The builders reach their sources through the same
 * accessors, so the order of first calls does not matter as long as no builder comes back to its
 * own table.
 */
#include "lang/en/date_time_tables.h"

#include "built_once.h"
#include "text/utf8.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::en {
namespace {

// The row order carries meaning: en_month_number takes a month's number from its place here.
constexpr std::string_view month_name_text =
    "january\nfebruary\nmarch\napril\nmay\njune\njuly\naugust\nseptember\noctober\nnovember\ndecember\n";

// May has no row, its name being as short as an abbreviation, while September has two, "sep" and
// "sept".
constexpr std::string_view month_abbreviation_text = "jan\tjanuary\nfeb\tfebruary\nmar\tmarch\napr\tapril\n"
                                                     "jun\tjune\njul\tjuly\naug\taugust\nsep\tseptember\n"
                                                     "sept\tseptember\noct\toctober\nnov\tnovember\n"
                                                     "dec\tdecember\n";

constexpr std::string_view month_number_text =
    "1\tjanuary\n2\tfebruary\n3\tmarch\n4\tapril\n5\tmay\n6\tjune\n7\tjuly\n8\taugust\n9\tseptember\n"
    "10\toctober\n11\tnovember\n12\tdecember\n"
    "01\tjanuary\n02\tfebruary\n03\tmarch\n04\tapril\n05\tmay\n06\tjune\n07\tjuly\n08\taugust\n09\tseptember\n"
    "10\toctober\n11\tnovember\n12\tdecember\n";

constexpr std::string_view era_text = "A. D\tAD\nA.D\tAD\na. d\tAD\na.d\tAD\na. d.\tAD\na.d.\tAD\n"
                                      "B. C\tBC\nB.C\tBC\nb. c\tBC\nb.c\tBC\n"
                                      "A. D.\tAD\nA.D.\tAD\nB. C.\tBC\nB.C.\tBC\nb. c.\tBC\nb.c.\tBC\n";

// The rows with a final "." are the ones period_rule doubles: "p.m." is spoken "PM" and also
// "PM.", but "p.m" only "PM".
constexpr std::string_view time_suffix_text = "p.m.\tPM\np.m\tPM\npm\tPM\nP.M.\tPM\nP.M\tPM\nPM\tPM\n"
                                              "a.m.\tAM\na.m\tAM\nam\tAM\nA.M.\tAM\nA.M\tAM\nAM\tAM\n";

// Keys are in small letters only, and the dotted ones have no final ".". This table does not pass
// through period_rule, so each row has one spoken form.
constexpr std::string_view time_zone_text = "cst\tCST\nc.s.t\tCST\ncet\tCET\nc.e.t\tCET\npst\tPST\np.s.t\tPST\n"
                                            "est\tEST\ne.s.t\tEST\npt\tPT\np.t\tPT\net\tET\ne.t\tET\n"
                                            "gmt\tGMT\ng.m.t\tGMT\n";

// The "#" line is a comment of the table format and gives no row.
constexpr std::string_view symbol_word_text = ".\tdot\n-\tdash\n_\tunderscore\n!\texclamation mark\n"
                                              "#\tnumber sign\n$\tdollar sign\n%\tpercent\n&\tampersand\n"
                                              "'\tquote\n*\tasterisk\n+\tplus\n/\tslash\n=\tequal sign\n"
                                              "?\tquestion mark\n^\tcircumflex\n`\tright single quote\n"
                                              "|\tvertical bar\n~\ttilde\n,\tcomma\n";

bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Changes ASCII small letters only and leaves any other byte as it is, whatever the locale.
char upper(char c)
{
    return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// The written form, capitalised and in capitals, merging equal neighbours.
void add_month_forms(std::vector<WordTableEntry>& out, const WordTableEntry& e, std::int64_t weight)
{
    std::vector<std::string> forms{e.written};
    // A form that does not start with a small letter has no separate capitalised copy.
    if (!e.written.empty() && is_lower(e.written[0])) {
        std::string capital = e.written;
        capital[0] = upper(capital[0]);
        forms.push_back(capital);
    }
    // Full capitals need every character to be a small letter, so a form with a "." or a capital
    // in it gets none. "sept" gives "sept", "Sept" and "SEPT", all with the same spoken word.
    if (e.written.size() > 1 && std::all_of(e.written.begin(), e.written.end(), is_lower)) {
        std::string caps = e.written;
        std::transform(caps.begin(), caps.end(), caps.begin(), upper);
        forms.push_back(caps);
    }
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    for (std::string& f : forms)
        out.push_back({std::move(f), e.spoken, weight});
}

// Twelve names and twelve abbreviation rows with three forms each make 72 entries. The weight
// tells the two groups apart, and the names go in first.
WordTable build_month_table()
{
    std::vector<WordTableEntry> entries;
    for (const WordTableEntry& e : en_month_name_table().entries)
        add_month_forms(entries, e, 0);
    for (const WordTableEntry& e : en_month_abbreviation_table().entries)
        add_month_forms(entries, e, 1);
    return word_table_build(std::move(entries));
}

bool ends_with_period(std::string_view s)
{
    return !s.empty() && s.back() == '.';
}

// Every row as an entry, then once more every row written with a final "."
// whose spoken form has none, spoken with the ".".
WordTable period_rule(const std::vector<TsvRow>& rows)
{
    std::vector<WordTableEntry> entries;
    for (const TsvRow& row : rows) {
        // Checked before row[1] is read; the second loop below relies on this check having passed
        // for every row.
        if (row.size() < 2)
            throw std::logic_error("a compiled-in pair row has one field");
        entries.push_back({row[0], row[1], 0});
    }
    // A second pass puts these entries after all the plain ones, so the form without the "." keeps
    // the earlier place. A spoken form that already ends in "." is not given another.
    for (const TsvRow& row : rows)
        if (ends_with_period(row[0]) && !ends_with_period(row[1]))
            entries.push_back({row[0], row[1] + ".", 0});
    return word_table_build(std::move(entries));
}

// Decodes the written form first, so that a character beyond ASCII would count as one whole
// character and not as its first byte. Empty forms are skipped, as they have no front. Equal first
// characters would all be kept, since the list is sorted but not made unique.
std::vector<char32_t> build_symbol_start_chars()
{
    std::vector<char32_t> out;
    for (const WordTableEntry& e : en_symbol_word_table().entries)
        if (!e.written.empty())
            out.push_back(to_code_points(e.written).front());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

const WordTable& en_month_name_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(month_name_text); });
    return table.get();
}

const WordTable& en_month_abbreviation_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(month_abbreviation_text); });
    return table.get();
}

const WordTable& en_month_number_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(month_number_text); });
    return table.get();
}

const WordTable& en_month_table()
{
    return built_once<WordTable, build_month_table>();
}

// The rows as written, without the extra entries that period_rule adds for en_era_table.
const std::vector<TsvRow>& en_era_pairs()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(era_text); });
    return rows.get();
}

const WordTable& en_era_table()
{
    static const BuiltOnce<WordTable> table(+[] { return period_rule(en_era_pairs()); });
    return table.get();
}

const std::vector<TsvRow>& en_time_suffix_pairs()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(time_suffix_text); });
    return rows.get();
}

const WordTable& en_time_suffix_table()
{
    static const BuiltOnce<WordTable> table(+[] { return period_rule(en_time_suffix_pairs()); });
    return table.get();
}

const WordTable& en_time_zone_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(time_zone_text); });
    return table.get();
}

// Address cells store row numbers of this table, and the backtrack looks them up again, so both
// must see the same entry order.
const WordTable& en_symbol_word_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(symbol_word_text); });
    return table.get();
}

const std::vector<char32_t>& en_symbol_start_chars()
{
    return built_once<std::vector<char32_t>, build_symbol_start_chars>();
}

// Compares with full names in small letters only: "march" gives 3, while "March" and "mar" give 0.
unsigned en_month_number(std::string_view month_name)
{
    const auto& months = en_month_name_table().entries;
    // Positions count from 0 and months from 1, which leaves 0 free to mean no month.
    for (std::size_t i = 0; i < months.size(); ++i)
        if (months[i].spoken == month_name)
            return static_cast<unsigned>(i + 1);
    return 0;
}

} // namespace tavro::normaliser::en
