/*
 * Spells fractions from two tables, one keyed by single characters such as "½" and one by the
 * written denominator. nl_spell_fraction tries the character table first and then splits at the
 * slash. nl_fraction_readings puts a whole number before either form and takes that number's
 * readings, with their penalties, from nl_numeric_readings.
 */
#include "lang/nl/fraction.h"

#include "lang/nl/cardinal.h"
#include "lang/nl/numeric.h"
#include "lang/nl/tables.h"
#include "text/utf8.h"

namespace tavro::normaliser::nl {

std::optional<std::string> nl_vulgar_fraction_words(std::string_view text)
{
    if (const TsvRow* row = find_row(nl_fraction_characters(), text))
        return (*row)[1];
    return std::nullopt;
}

std::optional<std::string> nl_spell_fraction(std::string_view text)
{
    if (auto words = nl_vulgar_fraction_words(text))
        return words;
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view numerator = text.substr(0, slash);
    // One or two bytes without a leading zero are accepted as numerator, so "0/4", "03/4" and
    // "100/4" get no words.
    if (numerator.empty() || numerator.size() > 2 || numerator[0] == '0')
        return std::nullopt;
    const auto count = nl_spell_cardinal(numerator);
    const TsvRow* denominator = find_row(nl_denominator_words(), text.substr(slash + 1));
    if (!count || denominator == nullptr)
        return std::nullopt;
    return *count + " " + (*denominator)[1];
}

Readings nl_fraction_readings(std::string_view text)
{
    Readings out;
    if (const std::size_t space = text.find(' '); space != std::string_view::npos) {
        if (const auto words = nl_spell_fraction(text.substr(space + 1)))
            for (const Reading& r : nl_numeric_readings(text.substr(0, space)))
                out.push_back({r.text + " en " + *words, r.penalty});
    }
    if (!text.empty()) {
        // The last character is encoded again to learn its length in bytes: "2½" is three bytes
        // long, "½" takes two of them, and "2" is left as the whole number.
        const CodePoints chars = to_code_points(text);
        std::string last;
        append_utf8(last, chars.back());
        if (const auto words = nl_vulgar_fraction_words(last))
            for (const Reading& r : nl_numeric_readings(text.substr(0, text.size() - last.size())))
                out.push_back({r.text + " en " + *words, r.penalty});
    }
    if (auto words = nl_spell_fraction(text))
        out.push_back({std::move(*words), 0.01});
    return out;
}

// A cheap first test that lets through more than can be read: "100/4" passes here, though
// nl_spell_fraction refuses its numerator.
bool nl_fraction_trigger(std::string_view text)
{
    if (text.find('/') != std::string_view::npos)
        return true;
    for (char32_t c : to_code_points(text))
        if ((c >= 0x00BC && c <= 0x00BE) || (c >= 0x2151 && c <= 0x215E))
            return true;
    return false;
}

} // namespace tavro::normaliser::nl
