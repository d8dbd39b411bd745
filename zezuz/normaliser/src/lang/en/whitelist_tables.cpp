/*
 * Turns row text compiled into the program into lookup tables for fixed English forms, and puts
 * names in capitals. Text becomes rows and rows become word tables; the two whitelist tables are
 * then reduced to a sorted list of starting pairs, and that list to a bit grid for ASCII. A getter
 * that needs another table fetches it itself, so callers may begin anywhere.
 * en_whitelist_pair_known reads the list and the grid to rule out a text position without a table
 * lookup. First names go another way, through en_upper_case into one sorted list.
 */
#include "lang/en/whitelist_tables.h"

#include "built_once.h"
#include "shared_tables.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::en {
namespace {

// The included rows must be string literals, since they stand between the equals sign and the
// semicolon; neighbouring literals join into one text.
constexpr std::string_view whitelist_text =
#include "lang/en/data/whitelist_rows.inc"
    ;
constexpr std::string_view us_state_text =
#include "lang/en/data/us_state_rows.inc"
    ;
constexpr std::string_view male_name_text =
#include "lang/en/data/male_first_names.inc"
    ;
constexpr std::string_view female_name_text =
#include "lang/en/data/female_first_names.inc"
    ;
constexpr std::string_view ip_phrase_text = "IP address is\nIP is";
constexpr std::string_view ssn_phrase_text = "ssn is\tSSN is\nssn is\tSSN is\nSSN is\nSSN";

std::vector<WhitelistPair> build_first_pairs()
{
    std::vector<WhitelistPair> pairs;
    for (const WordTable* table : {&en_whitelist_table(), &en_symbol_whitelist_table()}) {
        for (const WordTableEntry& e : table->entries) {
            const CodePoints cps = to_code_points(e.written);
            if (cps.empty())
                continue;
            // A key "Dr" and a key "Dr." would both give ('D', 'r') and merge in the unique step
            // below, while a one-character key gives its character and none.
            pairs.emplace_back(cps[0], cps.size() > 1 ? std::optional<char32_t>(cps[1]) : std::nullopt);
        }
    }
    // A missing second character sorts after every character.
    const auto key = [](const WhitelistPair& p) {
        // std::optional by itself orders none before every value; 2^32 lies just above the largest
        // char32_t, so this key puts it last.
        return std::pair(p.first, p.second ? std::uint64_t{*p.second} : std::uint64_t{1} << 32);
    };
    std::sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

std::vector<PairRow> build_pair_bits()
{
    std::vector<PairRow> rows(128);
    for (const auto& [first, second] : en_whitelist_first_pairs()) {
        if (first >= 128)
            continue;
        // With no second character bit 0 is set, 'r' sets bit 114, and 'é' (233) sets bit 128,
        // which it shares with all other non-ASCII characters.
        rows[first].set(!second ? 0 : *second < 128 ? *second : 128);
    }
    return rows;
}

WordTable build_us_state_table()
{
    // The views in pairs point into these strings, so owned must be complete before pairs is made:
    // a later emplace_back could move the strings and leave the views dangling.
    std::vector<std::pair<std::string, std::string>> owned;
    for (const TsvRow& row : en_us_state_pairs())
        owned.emplace_back(row.at(1), row.at(0));
    for (const TsvRow& row : en_us_state_pairs()) {
        const std::string& code = row.at(1);
        // The dot goes after the first character only, so "AL" gives "A.L" with no dot at the end.
        // An empty code would make substr(1) throw.
        owned.emplace_back(code.substr(0, 1) + "." + code.substr(1), row.at(0));
    }
    std::vector<std::pair<std::string_view, std::string_view>> pairs(owned.begin(), owned.end());
    return word_table_from_map(pairs);
}

FirstNames build_first_names()
{
    FirstNames names;
    for (const auto* list : {&en_male_first_names(), &en_female_first_names()}) {
        for (const TsvRow& row : *list) {
            names.forms.push_back(row.at(0));
            names.forms.push_back(en_upper_case(row.at(0)));
        }
    }
    std::sort(names.forms.begin(), names.forms.end());
    names.forms.erase(std::unique(names.forms.begin(), names.forms.end()), names.forms.end());
    // Measured over the capital forms too, since ß turning into SS can make them longer than the
    // written name.
    for (const std::string& form : names.forms)
        names.longest = std::max(names.longest, to_code_points(form).size());
    return names;
}

// Maps one character to one character; the two that grow into a pair are handled in append_upper.
// The switch has to come first because its characters break the range rules below: final sigma
// 0x3C2 less 0x20 would be 0x3A2, which is no letter, and dotless i 0x131 would become 0x130 by
// the odd-number rule.
char32_t upper_of(char32_t c)
{
    switch (c) {
    case 0xB5: return 0x39C;
    case 0xFF: return 0x178;
    case 0x131: return 'I';
    case 0x17F: return 'S';
    case 0x3C2: return 0x3A3;
    case 0x3AC: return 0x386;
    case 0x3AD: case 0x3AE: case 0x3AF: return c - 0x25;
    case 0x3CC: return 0x38C;
    case 0x3CD: case 0x3CE: return c - 0x3F;
    default: break;
    }
    // 0xF7 is the division sign, which sits among the small Latin letters and must stay as it is.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    // Capital and small letter alternate here with the small one odd: 0x101 becomes 0x100.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 1)
        return c - 1;
    // In these two stretches the parity is reversed, so 0x13A becomes 0x139.
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 0)
        return c - 1;
    return c;
}

void append_upper(std::string& out, char32_t c)
{
    // 0x149 becomes U+02BC followed by N. N is no hex digit, so the escape before it ends at BC.
    if (c == 0xDF)
        out += "SS";
    else if (c == 0x149)
        out += "\xCA\xBCN";
    else
        append_utf8(out, upper_of(c));
}

} // namespace

const std::vector<TsvRow>& en_whitelist_pairs()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(whitelist_text); });
    return rows.get();
}

WordTable en_whitelist_table_from_rows(const std::vector<TsvRow>& rows)
{
    std::vector<WordTableEntry> entries;
    entries.reserve(rows.size());
    // Shorter rows are dropped without an error, and fields after the second are not read.
    for (const TsvRow& row : rows)
        if (row.size() >= 2)
            entries.push_back({row[0], row[1], 0});
    return word_table_build(std::move(entries));
}

const WordTable& en_whitelist_table()
{
    static const BuiltOnce<WordTable> table(+[] { return en_whitelist_table_from_rows(en_whitelist_pairs()); });
    return table.get();
}

const WordTable& en_symbol_whitelist_table()
{
    static const BuiltOnce<WordTable> table(+[] {
        std::vector<TsvRow> rows;
        // The empty test guards row[0]; an empty row passes here and is dropped by the field count
        // in en_whitelist_table_from_rows.
        for (const TsvRow& row : symbol_name_pairs())
            if (row.empty() || row[0] != "/")
                rows.push_back(row);
        return en_whitelist_table_from_rows(rows);
    });
    return table.get();
}

const std::vector<WhitelistPair>& en_whitelist_first_pairs()
{
    return built_once<std::vector<WhitelistPair>, build_first_pairs>();
}

const std::vector<PairRow>& en_whitelist_pair_bits()
{
    return built_once<std::vector<PairRow>, build_pair_bits>();
}

// A true answer means a key may start here, not that one matches. A one-character key accepts
// whatever c1 follows. For an ASCII c0 the answer is coarse, as one key with a non-ASCII second
// character lets all such characters through; for other c0 the second character is compared
// exactly.
bool en_whitelist_pair_known(char32_t c0, char32_t c1)
{
    if (c0 < 128) {
        const PairRow& row = en_whitelist_pair_bits()[c0];
        return row.test(0) || (c1 != 0 && row.test(c1 < 128 ? c1 : 128));
    }
    const auto& pairs = en_whitelist_first_pairs();
    const auto first = std::lower_bound(pairs.begin(), pairs.end(), c0,
                                        [](const WhitelistPair& p, char32_t c) { return p.first < c; });
    for (auto it = first; it != pairs.end() && it->first == c0; ++it)
        if (!it->second || (c1 != 0 && *it->second == c1))
            return true;
    return false;
}

const std::vector<TsvRow>& en_us_state_pairs()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(us_state_text); });
    return rows.get();
}

const WordTable& en_us_state_table()
{
    return built_once<WordTable, build_us_state_table>();
}

const std::vector<TsvRow>& en_male_first_names()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(male_name_text); });
    return rows.get();
}

const std::vector<TsvRow>& en_female_first_names()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(female_name_text); });
    return rows.get();
}

// Binary search by bytes, which relies on forms staying sorted. Case counts: a list holding "Anna"
// answers for "Anna" and "ANNA", but not for "anna".
std::optional<std::size_t> FirstNames::find(std::string_view name) const
{
    const auto it = std::lower_bound(forms.begin(), forms.end(), name);
    if (it == forms.end() || *it != name)
        return std::nullopt;
    return static_cast<std::size_t>(it - forms.begin());
}

const FirstNames& en_first_names()
{
    return built_once<FirstNames, build_first_names>();
}

const WordTable& en_ip_phrase_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(ip_phrase_text); });
    return table.get();
}

const WordTable& en_ssn_phrase_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(ssn_phrase_text); });
    return table.get();
}

std::string en_upper_case(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : to_code_points(utf8))
        append_upper(out, c);
    return out;
}

} // namespace tavro::normaliser::en
