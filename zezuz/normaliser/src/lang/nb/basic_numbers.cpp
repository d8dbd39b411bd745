/*
 * Builds phrases for written numbers by cutting the text at a sign, mark or dash and spelling the
 * pieces with the cardinal and digit helpers. Each cut whose pieces can be read adds its phrases,
 * so one input may give several, and an unreadable piece just adds none. Decimal phrases feed the
 * percentages, and single fractions feed the signed and mixed ones. Functions returning Readings
 * add up or carry over the penalties of their pieces, while those returning Texts give bare
 * phrases.
 */
#include "lang/nb/basic.h"

#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/nb/number.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::nb {
namespace {

// Both views borrow: prefix points at a literal and rest into the caller's text, which must
// outlive this value.
struct Signed {
    std::string_view prefix;
    std::string_view rest;
};

// Without a minus the prefix is empty and rest is the whole text, so callers can put the prefix in
// front without testing for a sign.
Signed take_minus(std::string_view text)
{
    if (const auto rest = after_minus(text))
        return {"minus ", *rest};
    return {"", text};
}

// The decimal readings of a part, then its cardinal.
Texts part_readings(std::string_view part)
{
    Texts out = nb_decimal_readings(part);
    if (auto words = nb_spell_cardinal(part))
        out.push_back(std::move(*words));
    return out;
}

// Cheap byte scan that lets nb_fraction_readings return before any table lookup. It must cover
// each fraction character the tables hold: one outside these ranges would never be read there
// unless the text also had a slash.
bool has_fraction_mark(std::string_view text)
{
    if (text.find('/') != std::string_view::npos)
        return true;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        if (b0 == 0xC2 && b1 >= 0xBC && b1 <= 0xBE) // U+00BC..U+00BE
            return true;
        if (i + 2 < text.size() && b0 == 0xE2 && b1 == 0x85) {
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            if (b2 >= 0x91 && b2 <= 0x9E) // U+2151..U+215E
                return true;
        }
    }
    return false;
}

// A stray continuation byte counts as 2, so stepping by this length moves forward even on
// malformed text.
std::size_t utf8_length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

// Empty input gives an empty string, not nullopt; the callers here check for a length of at least
// two first.
std::optional<std::string> nb_spell_digits(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (!is_ascii_digit(c))
            return std::nullopt;
        if (!out.empty())
            out += ' ';
        out += nb_unit_word(static_cast<unsigned>(c - '0'));
    }
    return out;
}

Readings nb_cardinal_readings(std::string_view text)
{
    Readings out = nb_cardinal_variants(text);
    if (const auto rest = after_minus(text))
        for (Reading& variant : nb_cardinal_variants(*rest))
            out.push_back({"minus " + variant.text, variant.penalty});
    // A lone "0" is left to the cardinal variants. "007" is added as three digit words at no
    // penalty.
    if (text.size() > 1 && text[0] == '0')
        if (auto digits = nb_spell_digits(text))
            out.push_back({std::move(*digits), 0.0});
    // Only the left side may carry a minus: "-5-10" can read as minus five to ten, while the right
    // side goes to the cardinal variants as it stands.
    for_each_dash_split(text, [&](std::string_view left, std::string_view right) {
        const Signed lower = take_minus(left);
        const Readings rights = nb_cardinal_variants(right);
        for (const Reading& l : nb_cardinal_variants(lower.rest))
            for (const Reading& r : rights)
                out.push_back({joined(std::string(lower.prefix) + l.text, " til ", r.text), l.penalty + r.penalty});
    });
    // Only the first colon splits, and a ratio is spoken with the same joining word as a range.
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const Readings rights = nb_cardinal_variants(text.substr(colon + 1));
        for (const Reading& l : nb_cardinal_variants(text.substr(0, colon)))
            for (const Reading& r : rights)
                out.push_back({joined(l.text, " til ", r.text), l.penalty + r.penalty});
    }
    return out;
}

Texts nb_decimal_readings(std::string_view text)
{
    const Signed number = take_minus(text);
    Texts out;
    for (std::size_t p = 0; p < number.rest.size(); ++p) {
        if (number.rest[p] != ',' && number.rest[p] != '.')
            continue;
        const auto integer = nb_spell_cardinal(number.rest.substr(0, p));
        if (!integer)
            continue;
        const std::string head = std::string(number.prefix) + *integer + " komma ";
        const std::string_view fraction = number.rest.substr(p + 1);
        // For "3,14" the digit by digit phrase comes first and the cardinal fourteen second. A
        // single decimal digit would sound the same both ways, so "3,5" gets the cardinal alone.
        if (fraction.size() >= 2)
            if (const auto digits = nb_spell_digits(fraction))
                out.push_back(head + *digits);
        if (const auto words = nb_spell_cardinal(fraction))
            out.push_back(head + *words);
    }
    return out;
}

Texts nb_percent_readings(std::string_view text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> signs{
        {{"%", "prosent"}, {"\u2030", "promille"}}};
    Texts out = nb_decimal_readings(text);
    for (const auto& [sign, sign_word] : signs) {
        const std::string word(sign_word);
        // A sign with nothing before it has no number to speak and is passed over.
        if (!text.ends_with(sign) || text.size() == sign.size())
            continue;
        std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - sign.size()));
        std::string_view prefix;
        if (number.size() > 1 && number.starts_with("\u00B1")) {
            prefix = "pluss minus ";
            // The plus-minus sign takes two bytes in UTF-8, hence the two removed.
            number.remove_prefix(2);
        }
        for (const std::string& reading : part_readings(number))
            out.push_back(std::string(prefix) + reading + " " + word);
        // A number after plus-minus is not tried as a range.
        if (!prefix.empty())
            continue;
        // The sign word is spoken once, after the right side: "5-10 %" gives both numbers joined
        // by "til" and then "prosent".
        for_each_dash_split(number, [&](std::string_view left, std::string_view right) {
            const Texts rights = part_readings(right);
            for (const std::string& l : part_readings(left))
                for (const std::string& r : rights)
                    out.push_back(l + " til " + r + " " + word);
        });
    }
    return out;
}

Readings nb_fraction_words(std::string_view text)
{
    Readings out;
    if (const auto vulgar = nb_look_up(nb_vulgar_fractions(), text))
        out.push_back({std::string(*vulgar), 0.0});
    if (const auto slash = nb_look_up(nb_slash_fractions(), text))
        out.push_back({std::string(*slash), -0.1});
    const std::size_t slash_at = text.find('/');
    if (slash_at == std::string_view::npos)
        return out;
    const std::string_view denominator = text.substr(slash_at + 1);
    const std::string_view numerator = text.substr(0, slash_at);
    if (denominator.empty() || denominator.size() > 4)
        return out;
    const auto word = nb_look_up(nb_fraction_denominators(), denominator);
    const auto count = nb_spell_cardinal(numerator);
    if (!word || !count)
        return out;
    // Only the numerator "1" keeps the singular, so "1/5" uses the denominator word as it is and
    // "3/5" adds "er".
    out.push_back({*count + " " + std::string(*word) + (numerator == "1" ? "" : "er"), 0.0});
    return out;
}

Readings nb_fraction_readings(std::string_view text)
{
    if (!has_fraction_mark(text))
        return {};
    const Signed number = take_minus(text);
    const std::string_view rest = number.rest;
    Readings out;
    for (Reading& reading : nb_fraction_words(rest))
        out.push_back({std::string(number.prefix) + reading.text, reading.penalty});
    if (rest.empty())
        return out;
    // Tries each character boundary after the first character as the start of the fraction, so the
    // whole part is never empty and no character is cut in two. For "2 1/2" the cut at offset 2
    // leaves "1/2" and, once the space is dropped, "2". "21/2" is also tried as 2 and 1/2.
    for (std::size_t o = utf8_length(static_cast<unsigned char>(rest[0])); o < rest.size();
         o += utf8_length(static_cast<unsigned char>(rest[o]))) {
        // A whole part holding any other byte never reads, nor does a longer one.
        const char last = rest[o - 1];
        if (!is_ascii_digit(last) && last != ' ' && last != '.')
            break;
        const Readings fractions = nb_fraction_words(rest.substr(o));
        if (fractions.empty())
            continue;
        const auto whole = nb_spell_cardinal(drop_one_trailing_space(rest.substr(0, o)));
        if (!whole)
            continue;
        for (const Reading& fraction : fractions)
            out.push_back({std::string(number.prefix) + *whole + " og " + fraction.text, fraction.penalty});
    }
    return out;
}

} // namespace tavro::normaliser::nb
