#include "lang/pa/recognisers.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/pa/affix_tables.h"
#include "lang/pa/commerce.h"
#include "lang/pa/context.h"
#include "lang/pa/date_time.h"
#include "lang/pa/electronic.h"
#include "lang/pa/number_words.h"
#include "lang/pa/numeric.h"
#include "lang/pa/reading.h"
#include "lang/pa/tables.h"
#include "lang/pa/table_lines.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pa {
namespace {

constexpr std::array<std::int64_t, pa_entry_count> entry_weights{
    1010000, 1100000, 1100000, 1050000, 1100000, 1100000, 1100000,
    1100000, 1100000, 1100000, 1100000, 1110000, 1100000,
};

void add_distinct(std::u32string& set, char32_t c)
{
    if (!contains(set, c))
        set.push_back(c);
}

// Every character of a table's written column that is not a digit.
void add_written_chars(std::u32string& set, std::string_view table_text)
{
    pa_for_each_line(table_text, [&](const PaTableLine& line) {
        for (char32_t c : PaChars(line.written))
            if (!pa_is_digit(c))
                add_distinct(set, c);
    });
}

std::u32string build_ordinal_suffix_chars()
{
    std::u32string set;
    add_written_chars(set, table::ordinal_suffixes());
    add_written_chars(set, table::ordinals());
    for (char32_t c : std::u32string_view(U"ਵਾstndrh"))
        add_distinct(set, c);
    return set;
}

std::u32string first_chars_of(std::string_view table_text)
{
    std::u32string set;
    pa_for_each_line(table_text, [&](const PaTableLine& line) {
        if (!line.written.empty())
            add_distinct(set, first_code_point(line.written));
    });
    return set;
}

std::u32string build_abbreviation_first_chars()
{
    return first_chars_of(table::abbreviations());
}

std::u32string build_unit_last_chars()
{
    std::u32string set;
    for (const auto& [last, units] : pa_unit_table())
        add_distinct(set, last);
    return set;
}

std::u32string build_currency_first_chars()
{
    std::u32string set;
    for (const AffixEntry& entry : pa_currency_table().entries)
        if (!entry.written.empty())
            add_distinct(set, first_code_point(entry.written));
    return set;
}

// The loop every recogniser shares: read a character, stop when the kind
// reads no further, report the reading at token boundaries.
template <class Reader>
void read_on(PaPass& pass, std::size_t entry, PaReading reading, Reader& reader)
{
    const std::int64_t weight = pa_entry_weight(entry);
    const std::int32_t code = pa_entry_code(entry);
    const std::size_t last = std::min(pass.chars.size(), pass.pos + pa_longest_reading_of(entry));
    for (std::size_t end = pass.pos + 1; end <= last && !pass.sink.done(); ++end) {
        const char32_t c = pass.chars[end - 1];
        append_utf8(pass.text, c);
        if (!reader.read(c, pass.text))
            return;
        if (!pass.memo.at(pass.chars, end) || !reader.ready(pass.text))
            continue;
        if constexpr (requires { reader.open_at(pass, end); })
            if (!reader.open_at(pass, end))
                continue;
        const PaCost cost = reading(pass.text, nullptr);
        if (!cost)
            continue;
        pass.sink.emit(end, weight + *cost, code, [&] {
            std::string token;
            reading(pass.text, &token);
            return token;
        });
    }
}

// Cardinals: number characters, then at most an ordinal ending.
struct CardinalReader {
    bool digit = false;
    std::size_t suffix_start = std::string::npos;
    // With two dashes, or a dash and another operator, only a number with
    // an ordinal ending still reads.
    std::size_t dashes = 0;
    bool other_operator = false;

    bool read(char32_t c, const std::string& text)
    {
        static constexpr std::u32string_view number_chars = U" +,-=~±×÷−–";
        if (suffix_start == std::string::npos) {
            if (pa_is_digit(c)) {
                digit = true;
                return true;
            }
            dashes += c == U'-' || c == U'–';
            other_operator = other_operator || c == U'+' || c == U'=' || c == U'×' || c == U'÷';
            if (contains(number_chars, c))
                return true;
            suffix_start = pa_last_char_start(text);
        }
        const std::string_view suffix = std::string_view(text).substr(suffix_start);
        if (suffix.size() > 9)
            return false;
        for (std::string_view word : {"ਵਾਂ", "ਵੇਂ", "ਵੀਂ"})
            if (word.starts_with(suffix))
                return true;
        return false;
    }
    bool ready(const std::string&) const
    {
        const bool chain_or_number = dashes < 2 && !(dashes == 1 && other_operator);
        return digit && (chain_or_number || suffix_start != std::string::npos);
    }
};

// Decimals: a sign, digits with at most one point, then a magnitude word,
// after one space only when a point was read.
struct DecimalReader {
    bool digit = false;
    bool point = false;

    bool read(char32_t c, const std::string& text)
    {
        if (pa_last_char_start(text) == 0 && !pa_is_digit(c) && c != U'.' && c != U'-' && c != U'~' && c != U'±' &&
            c != U'−')
            return false;
        const std::string_view rest = pa_split_sign(text).rest;
        std::size_t at = 0;
        bool seen_point = false;
        bool seen_digit = false;
        for (std::size_t length = 0; at < rest.size(); at += length) {
            const char32_t d = decode_at(rest, at, length);
            if (d == U'.') {
                if (seen_point)
                    return false;
                seen_point = true;
            } else if (pa_is_digit(d)) {
                seen_digit = true;
            } else {
                break;
            }
        }
        if (at == 0 && !rest.empty())
            return false;
        digit = seen_digit;
        point = seen_point;
        std::string_view magnitude = rest.substr(at);
        if (!magnitude.empty() && magnitude.front() == ' ' && point)
            magnitude.remove_prefix(1);
        return magnitude.empty() || pa_magnitude_table().prefixes.contains(magnitude);
    }
    bool ready(const std::string& text) const
    {
        return pa_ends_with_magnitude(text, pa_last_char(text), digit, point);
    }
};

// Fractions: no fraction holds two slashes or marks, so the reader stops
// at a second one.
struct FractionReader {
    bool number = false;
    bool slash = false;

    bool read(char32_t c, const std::string&)
    {
        if (pa_is_digit(c)) {
            number = true;
        } else if (is_vulgar_fraction(c) || c == U'/') {
            if (slash)
                return false;
            slash = true;
            number = number || c != U'/';
        } else if (c != U' ' && c != U',' && c != U'-' && c != U'−' && !is_whitespace(c)) {
            return false;
        }
        return true;
    }
    bool ready(const std::string&) const { return number && slash; }
};

struct OrdinalReader {
    bool digit = false;
    bool last_digit = false;

    bool read(char32_t c, const std::string&)
    {
        last_digit = pa_is_digit(c);
        digit = digit || last_digit;
        return last_digit || contains(pa_ordinal_suffix_chars(), c);
    }
    bool ready(const std::string&) const { return digit && !last_digit; }
};

// Dates: no colon; once a space is read, the first word must be a month,
// a day before a month, or a year before an era.
struct DateReader {
    bool digit = false;
    bool other = false;
    // No date holds more than two dashes or slashes (a day, a month and a
    // year) or three points (a month abbreviation and an era).
    std::size_t dashes = 0;
    std::size_t slashes = 0;
    std::size_t points = 0;

    bool read(char32_t c, const std::string& text)
    {
        dashes += c == U'-';
        slashes += c == U'/';
        points += c == U'.';
        if (c == U':' || dashes > 2 || slashes > 2 || points > 3)
            return false;
        (pa_is_digit(c) ? digit : other) = true;
        const std::size_t space = text.find(' ');
        if (space == std::string::npos)
            return true;
        const std::string_view first = std::string_view(text).substr(0, space);
        const std::string_view rest = std::string_view(text).substr(space + 1);
        if (!pa_is_digit(first_code_point(first))) {
            std::string_view name = first;
            while (!name.empty() && name.back() == ',')
                name.remove_suffix(1);
            std::string_view abbreviation = first;
            if (abbreviation.ends_with("."))
                abbreviation.remove_suffix(1);
            if (pa_lookup_word(table::month_names(), name) || pa_lookup_word(table::month_abbreviations(), abbreviation))
                return true;
        }
        if (pa_is_day_word(first) && pa_prefix_key_match(pa_month_sets(), rest))
            return true;
        return year_like(first) && pa_prefix_key_match(pa_era_sets(), rest);
    }
    bool ready(const std::string&) const { return digit && other; }

    static bool year_like(std::string_view word)
    {
        const std::size_t length = code_point_count(word);
        return length >= 1 && length <= 4 && pa_all_digits(word) && !pa_is_zero_digit(first_code_point(word));
    }
};

// Clock times: Gurmukhi only in digits and the letters of the day halves.
struct TimeReader {
    bool colon = false;
    bool digit = false;

    bool read(char32_t c, const std::string&)
    {
        static constexpr std::u32string_view time_letters = U"ਏਐਮਪੀ";
        if (pa_is_gurmukhi(c) && !pa_is_gurmukhi_digit(c) && !contains(time_letters, c))
            return false;
        colon = colon || c == U':';
        digit = digit || pa_is_digit(c);
        return true;
    }
    bool ready(const std::string&) const { return colon && digit; }
};

// Money: reads on while a currency or magnitude word may still follow.
struct MoneyReader {
    bool digit = false;
    bool currency = false;
    // While only a sign and number characters were read, the amount may
    // still be followed by its currency.
    bool number_only = true;

    bool read(char32_t c, const std::string& text)
    {
        digit = digit || pa_is_digit(c);
        currency = currency || contains(pa_currency_first_chars(), c);
        const bool first = pa_last_char_start(text) == 0;
        number_only = number_only && (pa_is_digit(c) || c == U',' || c == U'.' || (first && pa_is_sign(c)));
        return number_only || pa_money_viable(text);
    }
    bool ready(const std::string&) const { return digit && currency; }
};

// Measures: number characters, then a unit that is still a prefix of one.
struct MeasureReader {
    bool digit = false;
    bool dimension = false;
    std::size_t unit_start = std::string::npos;
    // A range has one dash; a leading "-" is a sign.
    std::size_t dashes = 0;

    bool read(char32_t c, const std::string& text)
    {
        static constexpr std::u32string_view number_marks = U"*,-.xX–—";
        static constexpr std::u32string_view signs = U"~±−";
        dimension = dimension || c == U'x' || c == U'X' || c == U'*';
        if ((c == U'-' || c == U'–' || c == U'—') && pa_last_char_start(text) > 0 && ++dashes > 1)
            return false;
        if (unit_start == std::string::npos) {
            const bool at_start = pa_last_char_start(text) == 0;
            if (pa_is_digit(c)) {
                digit = true;
                return true;
            }
            if (is_whitespace(c) || contains(number_marks, c) || (at_start && contains(signs, c)))
                return true;
            unit_start = pa_last_char_start(text);
        }
        return pa_unit_prefixes().contains(std::string_view(text).substr(unit_start));
    }
    bool ready(const std::string& text) const
    {
        return digit && (dimension || contains(pa_unit_last_chars(), pa_last_char(text)));
    }
};

struct TelephoneReader {
    bool digit = false;

    bool read(char32_t c, const std::string&)
    {
        digit = digit || pa_is_digit(c);
        return pa_is_digit(c) || contains(U" ()+-.", c);
    }
    bool ready(const std::string&) const { return digit; }
};

struct AbbreviationReader {
    bool read(char32_t, const std::string& text) const { return pa_abbreviation_viable(text); }
    bool ready(const std::string&) const { return true; }
};

// Roman numerals: a text that starts with a keyword stays a keyword, then
// Roman letters; one that starts with a numeral reads on.
struct RomanReader {
    bool keyword = false;

    bool read(char32_t c, const std::string& text)
    {
        if (pa_last_char_start(text) == 0)
            keyword = c >= 0x80;
        return !keyword || pa_roman_keyword_viable(text);
    }
    bool ready(const std::string&) const { return true; }
};

// Mixed codes: no whitespace, only digits, letters, Gurmukhi and a few
// marks; a digit or symbol must be read.
struct ContextReader {
    bool read(char32_t c, const std::string&) const
    {
        return pa_is_digit(c) || is_ascii_letter(c) || pa_is_gurmukhi(c) || contains(U"%&-./@^", c);
    }
    bool ready(const std::string&) const { return true; }
};

// Electronic forms: no Gurmukhi letters; an end another reading already
// takes well below the electronic weight is left to it.
struct ElectronicReader {
    bool word_char = false;

    bool read(char32_t c, const std::string&)
    {
        word_char = word_char || pa_is_alphanumeric(c) || (c >= U'\u2080' && c <= U'\u2089');
        return !pa_is_gurmukhi(c) || pa_is_gurmukhi_digit(c);
    }
    // An address, path, name or formula holds a letter or digit; a run of
    // marks alone is none of them.
    bool ready(const std::string&) const { return word_char; }
    bool open_at(const PaPass& pass, std::size_t end) const
    {
        if (pass.proposed == nullptr)
            return true;
        const std::int64_t below = pa_entry_weight(10) + 1000000;
        return std::none_of(pass.proposed->begin() + static_cast<std::ptrdiff_t>(pass.first), pass.proposed->end(),
                            [&](const SpanCandidate& c) { return c.end == end && c.weight < below; });
    }
};

} // namespace

std::size_t pa_longest_reading_of(std::size_t entry)
{
    return entry == 7 || entry == 10 ? pa_longest_reading : pa_longest_short_reading;
}

std::int64_t pa_entry_weight(std::size_t entry)
{
    return entry_weights.at(entry);
}

const std::u32string& pa_ordinal_suffix_chars()
{
    return built_once<std::u32string, build_ordinal_suffix_chars>();
}

const std::u32string& pa_abbreviation_first_chars()
{
    return built_once<std::u32string, build_abbreviation_first_chars>();
}

const std::u32string& pa_unit_last_chars()
{
    return built_once<std::u32string, build_unit_last_chars>();
}

const std::u32string& pa_currency_first_chars()
{
    return built_once<std::u32string, build_currency_first_chars>();
}

void pa_run_recogniser(std::size_t entry, PaPass& pass)
{
    pass.text.clear();
    switch (entry) {
    case 0: {
        AbbreviationReader reader;
        read_on(pass, entry, pa_read_abbreviation, reader);
        break;
    }
    case 1: {
        CardinalReader reader;
        read_on(pass, entry, pa_read_cardinal, reader);
        break;
    }
    case 2: {
        DecimalReader reader;
        read_on(pass, entry, pa_read_decimal, reader);
        break;
    }
    case 3: {
        FractionReader reader;
        read_on(pass, entry, pa_read_fraction, reader);
        break;
    }
    case 4: {
        DateReader reader;
        read_on(pass, entry, pa_read_date, reader);
        break;
    }
    case 5: {
        TimeReader reader;
        read_on(pass, entry, pa_read_time, reader);
        break;
    }
    case 6: {
        MeasureReader reader;
        read_on(pass, entry, pa_read_measure, reader);
        break;
    }
    case 7: {
        MoneyReader reader;
        read_on(pass, entry, pa_read_money, reader);
        break;
    }
    case 8: {
        TelephoneReader reader;
        read_on(pass, entry, pa_read_telephone, reader);
        break;
    }
    case 9: {
        OrdinalReader reader;
        read_on(pass, entry, pa_read_ordinal, reader);
        break;
    }
    case 10: {
        ElectronicReader reader;
        read_on(pass, entry, pa_read_electronic, reader);
        break;
    }
    case 11: {
        ContextReader reader;
        read_on(pass, entry, pa_read_context, reader);
        break;
    }
    case 12: {
        RomanReader reader;
        read_on(pass, entry, pa_read_roman, reader);
        break;
    }
    default:
        break;
    }
}

} // namespace tavro::normaliser::pa
