// Common fractions: with a slash, as one fraction character, mixed
// numbers, and with a minus sign.

#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"

namespace tavro::normaliser::uk {
namespace {

std::optional<std::string> vulgar(std::string_view text)
{
    if (const auto words = uk_lookup(uk_vulgar_fraction_rows(), text))
        return std::string(*words);
    return std::nullopt;
}

// Whatever follows the first slash must be a key of the denominator table, so only listed
// denominators are read. The numerator picks the form: "1/3" takes column 1 of its row, "2/3"
// column 2.
std::optional<std::string> slash_fraction(std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view numerator = text.substr(0, slash);
    const TsvRow* denominator = uk_find_row(uk_denominator_rows(), text.substr(slash + 1));
    if (denominator == nullptr || denominator->size() != 3)
        return std::nullopt;
    const auto words = uk_cardinal_words(numerator, Gender::feminine);
    if (!words)
        return std::nullopt;
    return *words + " " + (uk_ends_in_one(numerator) ? (*denominator)[1] : (*denominator)[2]);
}

// Takes the part as an optional so that callers can pass on a failed lookup, which then refuses
// the whole number too.
std::optional<std::string> whole_and_part(std::string_view whole, const std::optional<std::string>& part)
{
    const auto words = uk_cardinal_words(whole, Gender::feminine);
    if (!words || !part)
        return std::nullopt;
    return *words + (uk_ends_in_one(whole) ? " ціла " : " цілих ") + *part;
}

std::optional<std::string> unsigned_fraction(std::string_view body)
{
    if (auto words = vulgar(body))
        return words;
    // "1 1/2" splits at the space into "1" and "1/2"; the right side may also be a single fraction
    // character.
    if (const std::size_t space = body.find(' '); space != std::string_view::npos) {
        const std::string_view right = body.substr(space + 1);
        auto part = slash_fraction(right);
        if (!part)
            part = vulgar(right);
        return whole_and_part(body.substr(0, space), part);
    }
    // Finds where a fraction character is joined to its number: "1½" splits into "1" and "½". That
    // character is several bytes in UTF-8, none of them an ASCII digit, so the cut falls before
    // it. With nothing but digits and slashes left, only the slash form remains.
    const std::size_t rest = body.find_first_not_of("0123456789/");
    if (rest == std::string_view::npos)
        return slash_fraction(body);
    if (rest == 0)
        return std::nullopt;
    return whole_and_part(body.substr(0, rest), vulgar(body.substr(rest)));
}

} // namespace

std::optional<WeightedText> uk_fraction_reading(std::string_view text)
{
    // The sign is taken from a copy and put before the whole result, so it covers mixed numbers as
    // well.
    std::string_view body = text;
    const std::string sign = uk_take_minus(body) ? "мінус " : "";
    if (auto words = unsigned_fraction(body))
        return WeightedText{sign + *words, 107};
    return std::nullopt;
}

} // namespace tavro::normaliser::uk
