#include "lang/en/taggers/units.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/en/plural.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::en {
namespace {

constexpr std::size_t max_folded_letters = 32;

// Written and spoken; rows with the same key keep this order.
constexpr std::string_view unit_text =
    "amu\tatomic mass unit\n"
    "bar\tbar\n"
    "°\tdegree\n"
    "º\tdegree\n"
    "°c\tdegree Celsius\n"
    "°C\tdegree Celsius\n"
    "ºc\tdegree Celsius\n"
    "ºC\tdegree Celsius\n"
    "℃\tdegree Celsius\n"
    "cm2\tsquare centimeter\n"
    "cm²\tsquare centimeter\n"
    "cm3\tcubic centimeter\n"
    "cm³\tcubic centimeter\n"
    "cm\tcentimeter\n"
    "cwt\thundredweight\n"
    "db\tdecibel\n"
    "dm3\tcubic decimeter\n"
    "dm³\tcubic decimeter\n"
    "dm\tdecimeter\n"
    "ds\tdecisecond\n"
    "°f\tdegree Fahrenheit\n"
    "°F\tdegree Fahrenheit\n"
    "℉\tdegree Fahrenheit\n"
    "ft\tfoot\n"
    "ghz\tgigahertz\n"
    "gw\tgigawatt\n"
    "gwh\tgigawatt hour\n"
    "hz\thertz\n"
    "\"\tinch\n"
    "″\tinch\n"
    "′′\tinch\n"
    "′\tfoot\n"
    "'\tfoot\n"
    "kbps\tkilobit per second\n"
    "kcal\tkilo calory\n"
    "kgf\tkilogram force\n"
    "kg\tkilogram\n"
    "khz\tkilohertz\n"
    "km2\tsquare kilometer\n"
    "km²\tsquare kilometer\n"
    "km3\tcubic kilometer\n"
    "km³\tcubic kilometer\n"
    "km\tkilometer\n"
    "kpa\tkilopascal\n"
    "kwh\tkilowatt hour\n"
    "kw\tkilowatt\n"
    "kW\tkilowatt\n"
    "lb\tpound\n"
    "lbs\tpound\n"
    "m2\tsquare meter\n"
    "m²\tsquare meter\n"
    "m3\tcubic meter\n"
    "m³\tcubic meter\n"
    "mbps\tmegabit per second\n"
    "mg\tmilligram\n"
    "mhz\tmegahertz\n"
    "mi2\tsquare mile\n"
    "mi²\tsquare mile\n"
    "mi3\tcubic mile\n"
    "mi³\tcubic mile\n"
    "cu mi\tcubic mile\n"
    "mi\tmile\n"
    "min\tminute\n"
    "ml\tmilliliter\n"
    "l\tliter\n"
    "L\tliter\n"
    "cl\tcentiliter\n"
    "dl\tdeciliter\n"
    "mm2\tsquare millimeter\n"
    "mm²\tsquare millimeter\n"
    "mol\tmole\n"
    "mpa\tmegapascal\n"
    "mph\tmile per hour\n"
    "ng\tnanogram\n"
    "nm\tnanometer\n"
    "ns\tnanosecond\n"
    "oz\tounce\n"
    "pa\tpascal\n"
    "%\tpercent\n"
    "rad\tradian\n"
    "rpm\trevolution per minute\n"
    "sq ft\tsquare foot\n"
    "sq mi\tsquare mile\n"
    "sv\tsievert\n"
    "tb\tterabyte\n"
    "tj\tterajoule\n"
    "tl\tteraliter\n"
    "v\tvolt\n"
    "yd\tyard\n"
    "μg\tmicrogram\n"
    "μm\tmicrometer\n"
    "μs\tmicrosecond\n"
    "ω\tohm\n"
    "atm\tATM\n"
    "au\tAU\n"
    "bq\tBQ\n"
    "cc\tCC\n"
    "cd\tCD\n"
    "da\tDA\n"
    "eb\tEB\n"
    "ev\tEV\n"
    "f\tF\n"
    "gb\tGB\n"
    "g\tgram\n"
    "gl\tGL\n"
    "gpa\tGPA\n"
    "gy\tGY\n"
    "ha\thectare\n"
    "h\thour\n"
    "hl\tHL\n"
    "hp\thorsepower\n"
    "hs\tHS\n"
    "kb\tKB\n"
    "kl\tKL\n"
    "kn\tKN\n"
    "kt\tKT\n"
    "kv\tKV\n"
    "lm\tLM\n"
    "ma\tMA\n"
    "mA\tMA\n"
    "mb\tMB\n"
    "mc\tMC\n"
    "mf\tMF\n"
    "m\tmeter\n"
    "mm\tmillimeter\n"
    "ms\tmillisecond\n"
    "mv\tMV\n"
    "mw\tMW\n"
    "pb\tPB\n"
    "pg\tPG\n"
    "ps\tPS\n"
    "s\tsecond\n"
    "tb\tTB\n"
    "tb\tYB\n"
    "zb\tZB\n"
    "sec\tsecond\n"
    "secs\tsecond\n"
    "min\tminute\n"
    "mins\tminute\n"
    "hr\thour\n"
    "hrs\thour\n"
    "d\tday\n"
    "wk\tweek\n"
    "mo\tmonth\n"
    "yr\tyear\n"
    "svc\tservice\n"
    "in\tinch\n";

WordTable build_lowercase_index()
{
    std::vector<WordTableEntry> entries;
    const auto& units = en_unit_table().entries;
    for (std::size_t i = 0; i < units.size(); ++i) {
        entries.push_back({ascii_lower(units[i].written), std::string(), static_cast<std::int64_t>(i)});
    }
    return word_table_build(std::move(entries));
}

std::vector<std::pair<std::string, std::string>> build_unit_forms()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const WordTableEntry& e : en_unit_table().entries)
        out.emplace_back(no_break_spaces(e.spoken), no_break_spaces(en_pluralize(e.spoken)));
    return out;
}

char32_t lower(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The key matches the text at pos when its first character is the text's in
// lower case and every later one the text's as written or in lower case.
bool folded_key_matches(Chars chars, std::size_t pos, const CodePoints& key)
{
    if (key.empty() || chars.size() - pos < key.size() || key[0] != lower(chars[pos]))
        return false;
    for (std::size_t i = 1; i < key.size(); ++i)
        if (key[i] != chars[pos + i] && key[i] != lower(chars[pos + i]))
            return false;
    return true;
}

std::vector<CodePoints> build_unit_keys()
{
    std::vector<CodePoints> out;
    for (const WordTableEntry& e : en_unit_table().entries)
        out.push_back(to_code_points(e.written));
    return out;
}

const std::vector<CodePoints>& unit_keys()
{
    return built_once<std::vector<CodePoints>, build_unit_keys>();
}

bool slash_follows(Chars chars, std::size_t end)
{
    return peek(chars, end) == '/' || (is_span_white(peek(chars, end)) && peek(chars, end + 1) == '/');
}

std::int64_t row_weight(std::uint16_t entry)
{
    return en_unit_table().entries.at(entry).weight;
}

// Per units after a "/" at slash: at slash + 1 and, after a blank, slash + 2.
void per_units(Chars chars, std::size_t slash, const std::function<void(std::size_t, std::uint16_t)>& found)
{
    en_walk_units(chars, slash + 1, found);
    if (is_span_white(peek(chars, slash + 1)))
        en_walk_units(chars, slash + 2, found);
}

bool unit_follows(Chars chars, std::size_t w)
{
    if (peek(chars, w) == '/')
        return true;
    bool found = false;
    en_walk_units(chars, w, [&](std::size_t end, std::uint16_t) {
        found = found || en_span_end_ok(chars, end) || peek(chars, end) == '/' || peek(chars, end + 1) == '/';
    });
    return found;
}

} // namespace

const WordTable& en_unit_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(unit_text); });
    return table.get();
}

const std::vector<std::pair<std::string, std::string>>& en_unit_forms_table()
{
    return built_once<std::vector<std::pair<std::string, std::string>>, build_unit_forms>();
}

const WordTable& en_unit_lowercase_index()
{
    return built_once<WordTable, build_lowercase_index>();
}

std::uint32_t UnitRecord::pack() const
{
    return (has_main ? 1u : 0u) | (has_per ? 2u : 0u) | (plural ? 4u : 0u) | (std::uint32_t{main} << 8) |
           (std::uint32_t{per} << 20);
}

UnitRecord UnitRecord::unpack(std::uint32_t v)
{
    return {(v & 1u) != 0, static_cast<std::uint16_t>((v >> 8) & 0xFFFu), (v & 2u) != 0,
            static_cast<std::uint16_t>((v >> 20) & 0xFFFu), (v & 4u) != 0};
}

void en_walk_units(Chars chars, std::size_t pos, const std::function<void(std::size_t, std::uint16_t)>& given)
{
    if (pos >= chars.size())
        return;
    // "in" is a unit only shortened with its full stop ("3 in. long").
    const auto report = [&](std::size_t end, std::uint16_t entry) {
        if (end == pos + 2 && (chars[pos] == 'i' || chars[pos] == 'I') && peek(chars, end) != '.' &&
            unit_keys().at(entry) == CodePoints{'i', 'n'})
            return;
        given(end, entry);
    };
    const WordTable& table = en_unit_table();
    PrefixWalk walk = word_table_prefix_walk(table, chars, pos);
    while (const auto match = word_table_prefix_next(walk))
        report(pos + match->consumed, static_cast<std::uint16_t>(match->entry - table.entries.data()));
    if (chars[pos] < 'A' || chars[pos] > 'Z')
        return;
    CodePoints letters;
    for (std::size_t i = pos; i < chars.size() && letters.size() < max_folded_letters && is_ascii_letter(chars[i]); ++i)
        letters.push_back(lower(chars[i]));
    PrefixWalk folded = word_table_prefix_walk(en_unit_lowercase_index(), letters, 0);
    while (const auto match = word_table_prefix_next(folded)) {
        if (match->consumed < 2)
            continue;
        const auto entry = static_cast<std::uint16_t>(match->entry->weight);
        const CodePoints& key = unit_keys().at(entry);
        if (folded_key_matches(chars, pos, key))
            report(pos + key.size(), entry);
    }
}

void en_match_units(Chars chars, std::size_t pos, bool plural, BestPerEnd<UnitRecord>& out)
{
    const bool text = !in_propose_mode();
    const auto add = [&](std::size_t end, std::int64_t cost, const UnitRecord& r) {
        std::string field;
        if (text)
            en_write_units_field(field, r);
        out.insert(static_cast<std::uint32_t>(end), cost, std::move(field), r);
    };
    struct Main {
        std::size_t end;
        std::uint16_t entry;
    };
    std::vector<Main> mains;
    en_walk_units(chars, pos, [&](std::size_t end, std::uint16_t entry) {
        if (en_span_end_ok(chars, end) || slash_follows(chars, end))
            mains.push_back({end, entry});
    });
    for (const Main& m : mains) {
        if (en_span_end_ok(chars, m.end))
            add(m.end, row_weight(m.entry), {true, m.entry, false, 0, plural});
        // A full stop that shortens the unit ("4 min. later") goes with it
        // where the sentence goes on in lower case.
        if (peek(chars, m.end) == '.' && is_ascii_letter(peek(chars, m.end - 1)) && is_span_white(peek(chars, m.end + 1)) &&
            (peek(chars, m.end + 2) >= 'a' && peek(chars, m.end + 2) <= 'z') && en_span_end_ok(chars, m.end + 1))
            add(m.end + 1, row_weight(m.entry), {true, m.entry, false, 0, plural});
        const std::size_t q = is_span_white(peek(chars, m.end)) ? m.end + 1 : m.end;
        if (peek(chars, q) != '/')
            continue;
        per_units(chars, q, [&](std::size_t end, std::uint16_t per) {
            if (en_span_end_ok(chars, end))
                add(end, row_weight(per) + row_weight(m.entry), {true, m.entry, true, per, plural});
        });
    }
    if (peek(chars, pos) == '/')
        per_units(chars, pos, [&](std::size_t end, std::uint16_t per) {
            if (en_span_end_ok(chars, end))
                add(end, row_weight(per), {false, 0, true, per, plural});
        });
}

void en_write_units_field(std::string& out, const UnitRecord& r)
{
    const auto& forms = en_unit_forms_table();
    out += "units: \"";
    if (r.has_main)
        out += r.plural ? forms.at(r.main).second : forms.at(r.main).first;
    if (r.has_per) {
        if (r.has_main)
            out += "\xC2\xA0";
        out += "per\xC2\xA0";
        out += forms.at(r.per).first;
    }
    out += '"';
}

bool en_unit_follows_decimal(Chars chars, std::size_t pos, bool negative)
{
    const std::size_t w = skip_blanks(chars, pos);
    if (w >= chars.size())
        return false;
    if (unit_follows(chars, w))
        return true;
    if (negative)
        return false;
    const char32_t c = peek(chars, pos);
    return c == '-' || c == 'x' || c == 'X' || text_at(chars, w, "AM") || text_at(chars, w, "FM");
}

bool en_unit_follows_cardinal(Chars chars, std::size_t pos)
{
    const std::size_t w = skip_blanks(chars, pos);
    return w < chars.size() && unit_follows(chars, w);
}

} // namespace tavro::normaliser::en
