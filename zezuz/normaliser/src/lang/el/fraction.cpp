/*
 * Reads fractions, mixed numbers and ratios by cutting the text at a slash and, for mixed numbers,
 * also at a byte offset between integer and fraction. The recognisers take off a leading minus,
 * hand the rest to the unsigned readers and put the spoken sign back in front. Mixed readings come
 * together in integer_and, whether the offset is searched for or given by the caller. While
 * proposing, a match carries empty words, so callers must test the optional and not the text.
 */
#include "lang/el/fraction.h"

#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "lang/el/tables.h"
#include "text/utf8.h"

namespace tavro::normaliser::el {
namespace {

// Goes with a fraction read with "προς", so that it weighs more than an ordinal one.
// el_recognize_ratio returns bare words and drops it.
constexpr double ratio_extra = 0.5;

struct Signed {
    std::string_view prefix;
    std::string_view rest;
};

// The spoken prefix brings its own trailing space. U+2212 takes three bytes in UTF-8, so its
// length is computed, unlike that of the ASCII hyphen.
Signed without_sign(std::string_view span)
{
    if (span.starts_with("-"))
        return {"μείον ", span.substr(1)};
    if (span.starts_with("\u2212"))
        return {"μείον ", span.substr(std::string_view("\u2212").size())};
    return {"", span};
}

// The end of the text is no boundary, so the part after a split holds at least one byte. In "3½"
// offset 1 passes, while offset 2 falls inside the two-byte "½" and is refused.
bool on_character_boundary(std::string_view text, std::size_t p)
{
    return p < text.size() && !is_continuation_byte(text[p]);
}

// The integer before p (one trailing space dropped) and the fraction or
// ratio from p, joined by "και".
Fraction integer_and(std::string_view text, std::size_t p, bool ratio_mode)
{
    // "1 3/4" split at 2 gives "1 ", read without its space, and "3/4".
    const Words integer = el_number_words(drop_one_trailing_space(text.substr(0, p)));
    if (!integer)
        return std::nullopt;
    Fraction fraction;
    if (ratio_mode) {
        if (Words ratio = el_ratio_words(text.substr(p)))
            fraction = FractionWords{std::move(*ratio), ratio_extra};
    } else {
        fraction = el_fraction_words(text.substr(p));
    }
    if (!fraction)
        return std::nullopt;
    if (el_words_mode())
        fraction->words = *integer + " και " + fraction->words;
    return fraction;
}

Fraction with_prefix(std::string_view prefix, Fraction fraction)
{
    // The sign is left out while proposing, because the words must stay empty then. An absent
    // fraction passes through unchanged.
    if (fraction && el_words_mode())
        fraction->words.insert(0, prefix);
    return fraction;
}

} // namespace

Fraction el_fraction_words(std::string_view text)
{
    if (const std::string* words = el_vulgar_fraction_words(text))
        return FractionWords{el_words_mode() ? *words : std::string(), 0};
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view numerator = text.substr(0, slash);
    const std::string_view denominator = text.substr(slash + 1);
    const Words numerator_words = el_number_words(numerator);
    if (!numerator_words)
        return std::nullopt;
    // Up to four digits with no leading zero are tried as an ordinal, from 2 upwards. "1/3" asks
    // for the ending "ο" (ένα τρίτο) and "3/4" for "α" (τρία τέταρτα). A denominator of 1, or one
    // without an ordinal, goes on to the "προς" reading.
    if (!denominator.empty() && denominator.size() <= 4 && all_ascii_digits(denominator) && denominator[0] != '0') {
        const unsigned long value = std::stoul(std::string(denominator));
        if (value >= 2)
            if (const Words ordinal = el_ordinal_words(value, numerator == "1" ? "ο" : "α"))
                return FractionWords{el_words_mode() ? *numerator_words + " " + *ordinal : std::string(), 0};
    }
    const Words denominator_words = el_number_words(denominator);
    if (!denominator_words)
        return std::nullopt;
    return FractionWords{el_words_mode() ? *numerator_words + " προς " + *denominator_words : std::string(),
                         ratio_extra};
}

Words el_ratio_words(std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const Words left = el_number_words(text.substr(0, slash));
    const Words right = el_number_words(text.substr(slash + 1));
    if (!left || !right)
        return std::nullopt;
    return accepted([&] { return *left + " προς " + *right; });
}

Fraction el_mixed_fraction_words(std::string_view text)
{
    // The whole text is tried first, so "13/4" is thirteen over four and not 1 and 3/4. Failing
    // that, the leftmost split whose two sides can both be read wins.
    if (Fraction fraction = el_fraction_words(text))
        return fraction;
    for (std::size_t b = 1; b < text.size(); ++b)
        if (on_character_boundary(text, b))
            if (Fraction mixed = integer_and(text, b, false))
                return mixed;
    return std::nullopt;
}

Fraction el_recognize_fraction(std::string_view span)
{
    const Signed s = without_sign(span);
    return with_prefix(s.prefix, el_mixed_fraction_words(s.rest));
}

Words el_recognize_ratio(std::string_view span)
{
    const Signed s = without_sign(span);
    Words words = el_ratio_words(s.rest);
    // The loop stops at the first split that reads. Its condition tests the optional, so a match
    // with empty words, as while proposing, ends it too.
    for (std::size_t b = 1; !words && b < s.rest.size(); ++b)
        if (on_character_boundary(s.rest, b))
            if (Fraction mixed = integer_and(s.rest, b, true))
                words = std::move(mixed->words);
    if (!words)
        return std::nullopt;
    return accepted([&] { return std::string(s.prefix) + *words; });
}

Fraction el_split_fraction_words(std::string_view span, std::size_t p, bool ratio_mode)
{
    const Signed s = without_sign(span);
    // p counts from after the sign: "-13/4" with p = 1 gives "1" and "3/4", a reading
    // el_mixed_fraction_words passes over. An offset of 0 would leave no integer, so it is
    // refused.
    if (p == 0 || !on_character_boundary(s.rest, p))
        return std::nullopt;
    return with_prefix(s.prefix, integer_and(s.rest, p, ratio_mode));
}

} // namespace tavro::normaliser::el
