#include "lang/en/taggers/money_amounts.h"

#include "built_once.h"
#include "lang/en/number_words.h"
#include "lang/en/plural.h"
#include "lang/en/taggers/decimal.h"
#include "tag/token_text.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

namespace tavro::normaliser::en {
namespace {

constexpr std::string_view currency_text =
    "$\tdollar\n$\tus dollar\nUS$\tus dollar\n฿\tThai Baht\n£\tpound\n€\teuro\n₩\twon\n"
    "nzd\tnew zealand dollar\nrs\trupee\nchf\tswiss franc\ndkk\tdanish kroner\nfim\tfinnish markka\n"
    "aed\tarab emirates dirham\n¥\tyen\nczk\tczech koruna\nmro\tmauritanian ouguiya\npkr\tpakistani rupee\n"
    "crc\tcosta rican colon\nhk$\thong kong dollar\nnpr\tnepalese rupee\nawg\taruban florin\n"
    "nok\tnorwegian kroner\ntzs\ttanzanian shilling\nsek\tswedish kronor\ncyp\tcypriot pound\nr\treal\n"
    "sar\tsaudi riyal\ncve\tcape verde escudo\nrsd\tserbian dinar\ndm\tgerman mark\n"
    "shp\tsaint helena pounds\nphp\tphilippine peso\ncad\tcanadian dollar\nssp\tsouth sudanese pound\n"
    "scr\tseychelles rupee\nmvr\tmaldivian rufiyaa\nDH\tdirham\nDh\tdirham\nDhs.\tdirham\n";

constexpr std::string_view minor_plural_text = "$\tcents\nUS$\tcents\n€\tcents\n£\tpence\n";
// No "US$" row: one US cent has no name of its own here.
constexpr std::string_view minor_singular_text = "$\tcent\n€\tcent\n£\tpenny\n";

constexpr std::int64_t cents_bonus = -100;

WordTable build_currency_plural_table()
{
    std::vector<WordTableEntry> entries;
    for (const WordTableEntry& e : en_currency_table().entries)
        entries.push_back({e.written, en_pluralize(e.spoken), e.weight});
    return word_table_build(std::move(entries));
}

// The cents of fraction digits: 5 and 50 give 50, 05 gives 5, 25 and 250
// give 25; 00 and 255 give none.
std::optional<std::string> en_cents_digits(std::string digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty() || digits.size() > 2)
        return std::nullopt;
    if (digits.size() == 1)
        return digits + "0";
    return digits[0] == '0' ? digits.substr(1) : digits;
}

struct Names {
    std::string key;
    std::string singular;
    std::string plural;
};

Names currency_names(std::uint32_t row)
{
    const std::string& key = en_currency_table().entries.at(row).written;
    return {key, no_break_spaces(word_table_best_value(en_currency_table(), key).value_or(std::string())),
            no_break_spaces(word_table_best_value(en_currency_plural_table(), key).value_or(std::string()))};
}

struct Cents {
    std::string words;
    std::string minor;
};

// The cents words and minor unit name for fraction digits, or none.
std::optional<Cents> cents_reading(const std::string& key, const std::string& digits)
{
    const auto cents = en_cents_digits(digits);
    if (!cents)
        return std::nullopt;
    std::optional<std::string> minor;
    std::optional<std::string> words;
    if (*cents == "1") {
        minor = word_table_best_value(en_minor_currency_singular_table(), key);
        words = "one";
    } else {
        minor = word_table_best_value(en_minor_currency_plural_table(), key);
        words = en_small_cardinal_words(*cents);
    }
    if (!minor || !words)
        return std::nullopt;
    return Cents{std::move(*words), no_break_spaces(*minor)};
}

void write_major(std::string& out, const std::string& digits, const Names& names, bool currency_first)
{
    std::string words = "one";
    const std::string* name = &names.singular;
    if (digits != "1") {
        const auto read = en_cardinal_words_with_and(digits);
        words = read ? read->words : std::string();
        name = &names.plural;
    }
    if (currency_first) {
        push_quoted_field(out, "currency_maj", *name);
        out.push_back(' ');
        push_quoted_field(out, "integer_part", words);
    } else {
        push_quoted_field(out, "integer_part", words);
        out.push_back(' ');
        push_quoted_field(out, "currency_maj", *name);
        out.push_back(' ');
    }
}

void write_cents(std::string& out, const Cents& cents)
{
    push_quoted_field(out, "fractional_part", cents.words);
    out += "  ";
    push_quoted_field(out, "currency_min", cents.minor);
    out += " preserve_order: true";
}

class MoneyForms {
public:
    MoneyForms(Chars chars, std::size_t key_end, std::uint32_t row, BestPerEnd<MoneyFound>& list)
        : chars_(chars), key_end_(key_end), row_(row), list_(list), names_(currency_names(row)),
          text_(!in_propose_mode())
    {
        for (std::size_t i = key_end; i < number_run_end(chars, key_end); ++i)
            if (is_ascii_digit(chars[i]))
                integer_ends_.push_back(i + 1);
    }

    void run()
    {
        if (form_allowed(1))
            whole();
        if (form_allowed(2))
            with_quantity();
        if (form_allowed(3))
            long_fractions();
        if (form_allowed(4))
            with_cents();
        if (form_allowed(5))
            cents_only();
    }

private:
    void insert(std::size_t end, std::int64_t weight, std::uint8_t form, std::array<std::uint32_t, 7> kind_values)
    {
        MoneyFound found{form, {money_payload_tag, {}}};
        for (std::size_t i = 0; i < kind_values.size(); ++i)
            found.payload.values[i] = kind_values[i];
        found.payload.values[9] = row_;
        list_.insert(u32(end), weight, text_ ? en_money_fields(chars_, found.payload) : std::string(), found);
    }

    std::string integer_text(std::size_t e) const { return ascii_text(chars_, key_end_, e); }

    // What reading the integer up to e costs: nothing for "1" (read with the
    // singular name), else the cost of its words; none when it has none.
    std::optional<std::int64_t> integer_weight(std::size_t e) const
    {
        const std::string digits = integer_text(e);
        if (digits == "1")
            return 0;
        const auto read = en_cardinal_words_with_and(digits);
        if (!read)
            return std::nullopt;
        return read->cost;
    }

    void whole()
    {
        for (std::size_t e : integer_ends_) {
            const std::optional<std::int64_t> weight = integer_weight(e);
            if (!weight)
                continue;
            const std::array<std::uint32_t, 7> v{static_cast<std::uint32_t>(MoneyKind::whole), u32(key_end_), u32(e)};
            insert(e, *weight, 1, v);
            if (peek(chars_, e) == '.' && e + 1 < chars_.size())
                for (std::size_t z = e + 1; peek(chars_, z) == '0'; ++z)
                    insert(z + 1, *weight, 1, v);
        }
    }

    void with_quantity()
    {
        BestPerEnd<DecimalMatch> matches;
        const std::size_t key_end = key_end_;
        const EndTest letter_before = [this, key_end](std::size_t p) {
            return p > key_end && is_ascii_letter(peek(chars_, p - 1));
        };
        en_match_decimals(chars_, key_end_, true, letter_before, matches);
        for (const auto& m : matches.entries) {
            if (m.end == key_end_ || !is_ascii_letter(peek(chars_, m.end - std::size_t{1})))
                continue;
            std::array<std::uint32_t, 7> v{static_cast<std::uint32_t>(MoneyKind::quantity)};
            m.payload.pack(v.data() + 1);
            insert(m.end, m.cost, 2, v);
        }
    }

    void long_fractions()
    {
        std::vector<std::size_t> points;
        for (std::size_t e : integer_ends_)
            if (peek(chars_, e) == '.')
                points.push_back(e);
        if (peek(chars_, key_end_) == '.')
            points.push_back(key_end_);
        for (std::size_t dot : points) {
            std::int64_t weight = 0;
            if (dot != key_end_) {
                const auto read = en_cardinal_words_with_and(integer_text(dot));
                if (!read)
                    continue;
                weight = read->cost;
            }
            for (std::size_t f = dot + 2; is_ascii_digit(peek(chars_, f - 1)); ++f) {
                std::size_t significant = f;
                while (significant > dot + 1 && chars_[significant - 1] == '0')
                    --significant;
                if (significant - (dot + 1) < 3)
                    continue;
                insert(f, weight, 3,
                       {static_cast<std::uint32_t>(MoneyKind::long_fraction), u32(key_end_), u32(dot), u32(dot + 1),
                        u32(significant)});
            }
        }
    }

    void add_cents(std::size_t dot, bool has_integer, std::int64_t prefix_weight, std::uint8_t form)
    {
        for (std::size_t f = dot + 2; is_ascii_digit(peek(chars_, f - 1)); ++f) {
            if (!cents_reading(names_.key, ascii_text(chars_, dot + 1, f)))
                continue;
            insert(f, prefix_weight + cents_bonus, form,
                   {static_cast<std::uint32_t>(MoneyKind::cents), u32(dot + 1), u32(f), has_integer ? 1u : 0u,
                    u32(key_end_), u32(dot)});
        }
    }

    void with_cents()
    {
        for (std::size_t e : integer_ends_) {
            if (peek(chars_, e) != '.')
                continue;
            const std::string digits = integer_text(e);
            if (digits == "0" || (digits.find(',') != std::string::npos && digits[0] == '0'))
                continue;
            const std::optional<std::int64_t> weight = integer_weight(e);
            if (!weight)
                continue;
            add_cents(e, true, *weight, 4);
        }
    }

    void cents_only()
    {
        if (peek(chars_, key_end_) == '.')
            add_cents(key_end_, false, 0, 5);
        if (peek(chars_, key_end_) == '0' && peek(chars_, key_end_ + 1) == '.')
            add_cents(key_end_ + 1, false, 0, 5);
    }

    Chars chars_;
    std::size_t key_end_;
    std::uint32_t row_;
    BestPerEnd<MoneyFound>& list_;
    Names names_;
    bool text_;
    std::vector<std::size_t> integer_ends_;
};

} // namespace

const WordTable& en_currency_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(currency_text); });
    return table.get();
}

const WordTable& en_currency_plural_table()
{
    return built_once<WordTable, build_currency_plural_table>();
}

const WordTable& en_minor_currency_plural_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(minor_plural_text); });
    return table.get();
}

const WordTable& en_minor_currency_singular_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(minor_singular_text); });
    return table.get();
}

std::optional<std::string> word_table_best_value(const WordTable& table, std::string_view key)
{
    WordLookup lookup = word_table_get(table, key);
    const WordTableEntry* best = nullptr;
    while (const WordTableEntry* e = lookup.next())
        if (best == nullptr || e->weight < best->weight)
            best = e;
    return best ? std::optional<std::string>(best->spoken) : std::nullopt;
}

void en_money_amounts(Chars chars, std::size_t start, BestPerEnd<MoneyFound>& out)
{
    if (start >= chars.size())
        return;
    const WordTable& currencies = en_currency_table();
    BestPerEnd<MoneyFound> collected;
    PrefixWalk walk = word_table_prefix_walk(currencies, chars, start);
    while (const auto match = word_table_prefix_next(walk)) {
        if (word_table_get(currencies, match->entry->written).next() != match->entry)
            continue;
        const auto row = u32(static_cast<std::size_t>(match->entry - currencies.entries.data()));
        MoneyForms(chars, start + match->consumed, row, collected).run();
    }
    const WordTable& per_units = en_per_unit_table();
    const bool text = !in_propose_mode();
    for (const auto& reading : collected.entries) {
        out.insert(reading.end, reading.cost, reading.text, reading.payload);
        if (reading.end >= chars.size())
            continue;
        PrefixWalk per = word_table_prefix_walk(per_units, chars, reading.end);
        while (const auto unit = word_table_prefix_next(per)) {
            MoneyFound with_unit = reading.payload;
            with_unit.payload.values[7] = 1;
            with_unit.payload.values[8] = u32(static_cast<std::size_t>(unit->entry - per_units.entries.data()));
            out.insert(u32(reading.end + unit->consumed), reading.cost + unit->entry->weight,
                       text ? en_money_fields(chars, with_unit.payload) : std::string(), with_unit);
        }
    }
}

std::string en_money_fields(Chars chars, const TagPayload& payload)
{
    const std::uint32_t* v = payload.values.data();
    const Names names = currency_names(v[9]);
    std::string out;
    switch (static_cast<MoneyKind>(v[0])) {
    case MoneyKind::whole:
        write_major(out, ascii_text(chars, v[1], v[2]), names, true);
        break;
    case MoneyKind::quantity:
        push_quoted_field(out, "currency_maj", names.plural);
        out.push_back(' ');
        en_write_decimal_fields(chars, DecimalMatch::unpack(v + 1), out);
        break;
    case MoneyKind::long_fraction: {
        push_quoted_field(out, "currency_maj", names.plural);
        out.push_back(' ');
        if (v[2] > v[1]) {
            const auto read = en_cardinal_words_with_and(ascii_text(chars, v[1], v[2]));
            push_quoted_field(out, "integer_part", read ? read->words : std::string());
            out.push_back(' ');
        }
        out.push_back(' ');
        push_quoted_field(out, "fractional_part",
                          en_spell_digit_by_digit(ascii_text(chars, v[3], v[4])).value_or(std::string()));
        break;
    }
    case MoneyKind::cents:
        if (v[3] != 0)
            write_major(out, ascii_text(chars, v[4], v[5]), names, false);
        if (const auto cents = cents_reading(names.key, ascii_text(chars, v[1], v[2])))
            write_cents(out, *cents);
        break;
    case MoneyKind::none:
        break;
    }
    if (v[7] != 0) {
        out.push_back(' ');
        push_quoted_field(out, "morphosyntactic_features", en_per_unit_table().entries.at(v[8]).spoken);
    }
    return out;
}

} // namespace tavro::normaliser::en
