// Fractions: named and vulgar fractions, the general rule over the
// listed denominators, mixed numbers and a leading minus.

#include "lang/ro/readers.h"

#include "lang/ro/tables.h"
#include "text/utf8.h"

namespace tavro::normaliser::ro {
namespace {

// The fraction after a whole number: "2½" is "doi și jumătate".
std::optional<std::string_view> mixed_fraction_word(std::string_view text)
{
    // These short words fit only after a whole number. Other fractions in a mixed number get their
    // words from ro_fraction_words.
    if (text == "1/2" || text == "½")
        return "jumătate";
    if (text == "1/4" || text == "¼")
        return "un sfert";
    if (text == "3/4" || text == "¾")
        return "trei sferturi";
    return std::nullopt;
}

} // namespace

// Puts the named reading first, then those built from numerator and denominator. Without a slash,
// or with an unlisted denominator, only the named one, if there is one, is returned.
Words ro_fraction_words(std::string_view text)
{
    Words out;
    if (const auto found = ro_named_fractions().find(std::string(text)); found != ro_named_fractions().end())
        out.push_back(found->second);
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return out;
    const Denominator* denominator = ro_denominator(text.substr(slash + 1));
    if (denominator == nullptr)
        return out;
    const std::string_view numerator = text.substr(0, slash);
    if (numerator == "1")
        out.push_back("o " + std::string(denominator->singular));
    if (auto words = ro_number_words(numerator, feminine))
        out.push_back(*words + " " + std::string(denominator->plural));
    return out;
}

Words ro_fraction_readings(std::string_view text)
{
    std::string_view rest = text;
    const bool negative = !ro_take_minus(rest).empty();
    Words out = ro_fraction_words(rest);
    std::size_t length = 1;
    // Tries every character boundary as the end of the whole number. Position 0 is decoded only
    // for its length, since the whole part may not be empty. "2½" is cut before "½"; "2 1/2" is
    // cut at the space, which is dropped.
    for (std::size_t at = 0; at < rest.size(); at += length) {
        const char32_t c = decode_at(rest, at, length);
        if (at == 0)
            continue;
        const auto whole = ro_number_words(rest.substr(0, at), masculine);
        if (!whole)
            continue;
        const std::string_view fraction = c == ' ' ? rest.substr(at + 1) : rest.substr(at);
        if (const auto word = mixed_fraction_word(fraction))
            out.push_back(*whole + " și " + std::string(*word));
        // The general rule needs a space before the fraction. Without this test "23/5" could also
        // be read as two and three fifths.
        if (c != ' ')
            continue;
        for (const std::string& reading : ro_fraction_words(fraction))
            out.push_back(*whole + " și " + reading);
    }
    // The sign was taken off before any reading was built, so it goes in front of plain and mixed
    // readings alike.
    if (negative)
        for (std::string& reading : out)
            reading.insert(0, "minus ");
    return out;
}

} // namespace tavro::normaliser::ro
