// Ordinal words with their article, and Roman numerals read as ordinals.

#include "lang/ro/readers.h"

#include "lang/common/numbers.h"
#include "lang/ro/tables.h"

namespace tavro::normaliser::ro {
namespace {

// The two limits differ, so XXII (22) is read as a masculine ordinal but gives nothing as a
// feminine one.
constexpr unsigned largest_masculine_roman = 22;
constexpr unsigned largest_feminine_roman = 21;

// The result is a view into the given words, so their storage must outlive it. Words that don't
// start with the article come back unchanged.
std::string_view without_article(std::string_view words, bool feminine)
{
    const std::string_view article = feminine ? "a " : "al ";
    return words.starts_with(article) ? words.substr(article.size()) : words;
}

// The ordinal of 1 to 99 without its article: "doilea", "douăzeci și una".
std::string rest_below_hundred(unsigned r, bool feminine)
{
    if (r <= 19) {
        const auto [masculine_word, feminine_word] = ro_ordinal_table_word(r);
        return std::string(without_article(feminine ? feminine_word : masculine_word, feminine));
    }
    if (r % 10 == 0)
        return std::string(ro_ordinal_ten(r, feminine));
    // For 42 this joins the cardinal of 40, "și" and the ordinal of 2, so only the unit takes the
    // ordinal form.
    return std::string(ro_cardinal_word(r / 10 * 10)) + " și " + std::string(ro_ordinal_unit(r % 10, feminine));
}

// The hundreds before the rest of an ordinal: "o sută", "două sute".
std::string hundreds_words(unsigned hundreds)
{
    std::string out;
    ro_words_below_thousand(hundreds * 100, feminine, out);
    return out;
}

} // namespace

std::optional<std::string> ro_ordinal_words(std::uint64_t n, bool feminine)
{
    if (n < 1 || n > 1000)
        return std::nullopt;
    // The range check above keeps this narrowing lossless.
    const auto value = static_cast<unsigned>(n);
    // These table entries are returned whole; the forms built below get their article here, once,
    // in front.
    if (value <= 19 || value == 100 || value == 1000) {
        const auto [masculine_word, feminine_word] = ro_ordinal_table_word(value);
        return std::string(feminine ? feminine_word : masculine_word);
    }
    const std::string article = feminine ? "a " : "al ";
    const unsigned hundreds = value / 100;
    const unsigned r = value % 100;
    // The count is 2 to 9 here, as 100 and 1000 have already returned. "Sută" is feminine, so two
    // must be "două".
    if (r == 0) {
        // Whole hundreds end like one hundred: "al două sutelea", "a două suta".
        const std::string count = hundreds == 2 ? std::string("două") : std::string(ro_cardinal_word(hundreds));
        return article + count + (feminine ? " suta" : " sutelea");
    }
    if (hundreds == 0)
        return article + rest_below_hundred(r, feminine);
    return article + hundreds_words(hundreds) + " " + rest_below_hundred(r, feminine);
}

std::optional<std::string> ro_roman_ordinal_words(std::string_view text, bool feminine)
{
    // Zero means no match: the text must equal a listed standard form exactly. 23 to 25 can match
    // but exceed both limits.
    unsigned value = 0;
    for (unsigned v = 1; v <= largest_listed_roman && value == 0; ++v)
        if (roman_standard_form(v) == text)
            value = v;
    if (value == 0 || value > (feminine ? largest_feminine_roman : largest_masculine_roman))
        return std::nullopt;
    const auto words = ro_ordinal_words(value, feminine);
    if (!words)
        return std::nullopt;
    // The view points into the local words, so it is copied before they go.
    return std::string(without_article(*words, feminine));
}

} // namespace tavro::normaliser::ro
