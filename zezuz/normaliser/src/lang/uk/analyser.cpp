#include "lang/uk/analyser.h"

#include "built_once.h"
#include "lang/common/one_space.h"
#include "lang/uk/readers.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::uk {
namespace {

using namespace analysed;

constexpr std::int32_t as_written_weight = uk_analysed_as_written_weight;

void add_all(std::vector<SpanReading>& out, WeightedTexts&& readings, Group group)
{
    for (WeightedText& reading : readings)
        out.push_back({std::move(reading.text), reading.weight, group});
}

void add_one(std::vector<SpanReading>& out, std::optional<WeightedText>&& reading, Group group)
{
    if (reading)
        out.push_back({std::move(reading->text), reading->weight, group});
}

// The fraction characters of the table (each row is one character),
// sorted.
const std::vector<char32_t>& vulgar_fraction_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out;
        for (const TsvRow& row : uk_vulgar_fraction_rows())
            if (const CodePoints c = to_code_points(row[0]); c.size() == 1)
                out.push_back(c[0]);
        std::sort(out.begin(), out.end());
        return out;
    });
    return chars.get();
}

// What the section tests ask of a text, found in one pass.
struct TextFacts {
    bool digit = false;
    bool point = false;
    bool comma = false;
    bool colon = false;
    bool at = false;
    bool space = false;
    bool whitespace = false;     // tab, line feed, carriage return or space
    bool telephone_sign = false; // "(", ")", "+", "-" or "."
    bool hyphen_or_s = false;
    bool non_ascii = false;
    bool digits_and_spaces = true;
    std::size_t spaces = 0;
    // Characters beyond ASCII that some class looks for.
    bool vulgar_fraction = false;
    bool en_dash = false;
    bool square_or_cube = false;
    bool no_break_space = false;
};

// What each byte tells the facts, looked up once per byte.
enum FactBit : std::uint16_t {
    digit_bit = 1 << 0,
    point_bit = 1 << 1,
    comma_bit = 1 << 2,
    colon_bit = 1 << 3,
    at_bit = 1 << 4,
    space_bit = 1 << 5,
    whitespace_bit = 1 << 6,
    telephone_sign_bit = 1 << 7,
    hyphen_or_s_bit = 1 << 8,
    non_ascii_bit = 1 << 9,
    digit_or_space_bit = 1 << 10,
};

constexpr std::array<std::uint16_t, 256> fact_bits = [] {
    std::array<std::uint16_t, 256> bits{};
    for (unsigned c = '0'; c <= '9'; ++c)
        bits[c] = digit_bit | digit_or_space_bit;
    bits['.'] = point_bit | telephone_sign_bit;
    bits[','] = comma_bit;
    bits[':'] = colon_bit;
    bits['@'] = at_bit;
    bits[' '] = space_bit | whitespace_bit | digit_or_space_bit;
    bits['\t'] = bits['\n'] = bits['\r'] = whitespace_bit;
    bits['('] = bits[')'] = bits['+'] = telephone_sign_bit;
    bits['-'] = telephone_sign_bit | hyphen_or_s_bit;
    bits['s'] = hyphen_or_s_bit;
    for (unsigned c = 0x80; c < 0x100; ++c)
        bits[c] = non_ascii_bit;
    return bits;
}();

TextFacts text_facts(std::string_view text)
{
    std::uint16_t any = 0;
    std::uint16_t all = ~std::uint16_t{0};
    TextFacts facts;
    for (const char c : text) {
        const std::uint16_t bits = fact_bits[static_cast<unsigned char>(c)];
        any |= bits;
        all &= bits;
        facts.spaces += c == ' ' ? 1 : 0;
    }
    facts.digit = (any & digit_bit) != 0;
    facts.point = (any & point_bit) != 0;
    facts.comma = (any & comma_bit) != 0;
    facts.colon = (any & colon_bit) != 0;
    facts.at = (any & at_bit) != 0;
    facts.space = (any & space_bit) != 0;
    facts.whitespace = (any & whitespace_bit) != 0;
    facts.telephone_sign = (any & telephone_sign_bit) != 0;
    facts.hyphen_or_s = (any & hyphen_or_s_bit) != 0;
    facts.non_ascii = (any & non_ascii_bit) != 0;
    facts.digits_and_spaces = (all & digit_or_space_bit) != 0;
    // One pass over the characters: a search for each of them went over a
    // text of marks whose bytes begin like theirs once per character.
    if (facts.non_ascii) {
        const std::vector<char32_t>& fractions = vulgar_fraction_chars();
        for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
            const char32_t c = decode_at(text, at, length);
            if (c < 0x80)
                continue;
            facts.vulgar_fraction = facts.vulgar_fraction || std::binary_search(fractions.begin(), fractions.end(), c);
            facts.en_dash = facts.en_dash || c == U'\u2013';
            facts.square_or_cube = facts.square_or_cube || c == U'\u00B2' || c == U'\u00B3';
            facts.no_break_space = facts.no_break_space || c == U'\u00A0';
        }
    }
    return facts;
}

} // namespace

bool uk_unread_digit_groups(bool digits_and_spaces, std::size_t spaces)
{
    // Digits and spaces read only as a telephone number in short groups or
    // as a grouped number: the tagger tries every longer run of digit
    // groups too.
    return digits_and_spaces && spaces + 1 > uk_most_telephone_groups;
}

std::vector<SpanReading> uk_analyse_span(std::string_view text)
{
    const TextFacts facts = text_facts(text);
    std::vector<SpanReading> out;
    if (uk_unread_digit_groups(facts.digits_and_spaces, facts.spaces))
        return out;
    // A text led by a space, as after a comma, reads only as a money range,
    // which trims the amounts beside its dash: every other class needs a
    // digit, a sign, a letter or a table word first.
    if (text.starts_with(' ')) {
        if (facts.digit && !facts.digits_and_spaces)
            add_one(out, uk_money_reading(text), money);
        return out;
    }
    WeightedTexts found;
    if (!facts.digits_and_spaces) {
        uk_whitelist_readings(text, found);
        add_all(out, std::move(found), whitelist);
        add_one(out, uk_roman_reading(text), roman);
    }
    // Across a space only the whitelist and the Roman numerals read a text
    // without digits.
    if (facts.space && !facts.digit)
        return out;
    if (facts.point || facts.at || text.starts_with("http://") || text.starts_with("https://")) {
        found.clear();
        uk_electronic_readings(text, found);
        add_all(out, std::move(found), electronic);
    }
    if (facts.digit && (facts.space || facts.telephone_sign)) {
        found.clear();
        uk_telephone_readings(text, found);
        add_all(out, std::move(found), telephone);
    }
    // Every other class needs a sign, a letter or a separator beside the
    // digits.
    const bool signed_digits = facts.digit && !facts.digits_and_spaces;
    if (signed_digits)
        add_one(out, uk_date_reading(text), date);
    if (facts.digit && facts.colon)
        add_one(out, uk_time_reading(text), time);
    if (signed_digits)
        add_one(out, uk_money_reading(text), money);
    if (signed_digits || text == "°" || text == "%" || text == "‰")
        add_one(out, uk_measure_reading(text), measure);
    if (signed_digits || facts.vulgar_fraction)
        add_one(out, uk_fraction_reading(text), fraction);
    if (facts.digit && (facts.point || facts.comma)) {
        found.clear();
        uk_decimal_readings(text, found);
        add_all(out, std::move(found), decimal);
    }
    if (facts.digit && (facts.hyphen_or_s || facts.en_dash)) {
        found.clear();
        uk_ordinal_ending_readings(text, found);
        add_all(out, std::move(found), ordinal_ending);
    }
    if (facts.digit || facts.square_or_cube) {
        found.clear();
        uk_cardinal_readings(text, found);
        for (WeightedText& reading : found)
            out.push_back({std::move(reading.text), uk_number_shape_weight + reading.weight, number});
    }
    if (!text.empty() && !facts.whitespace && !facts.no_break_space)
        out.push_back({std::string(text), as_written_weight, as_written});
    return out;
}

std::vector<SpanReading> uk_analyse_with_prefix(std::string_view text)
{
    std::vector<SpanReading> out = uk_analyse_span(text);
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs{{
        {"~", "приблизно"}, {"±", "плюс-мінус"}}};
    for (const auto& [sign, word] : signs) {
        if (!text.starts_with(sign))
            continue;
        std::string_view rest = text.substr(sign.size());
        rest = drop_one_leading_space(rest);
        for (SpanReading& reading : uk_analyse_span(rest))
            out.push_back({std::string(word) + uk_reading_separator + reading.text,
                           reading.weight - uk_sign_rest_lighter, reading.group + uk_sign_rest_groups_up});
    }
    return out;
}

} // namespace tavro::normaliser::uk
