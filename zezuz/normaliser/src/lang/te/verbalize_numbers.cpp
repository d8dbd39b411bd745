// Verbalisers of the number classes: cardinal, decimal, fraction, measure
// and money.

#include "lang/common/last_code_point.h"
#include "lang/common/verbalizers.h"
#include "lang/te/money.h"
#include "lang/te/telugu.h"
#include "lang/te/verbalize.h"

namespace tavro::normaliser::te {
namespace {

// The trailing space belongs to the value: the prefix is joined straight onto the number words
// with no separator of its own.
constexpr std::string_view minus_word = "ఋణ ";

} // namespace

// Puts a denominator into the "out of" form. Telugu characters take three bytes in UTF-8, so when
// the last one is the vowel sign U+0C41 or U+0C3F, cutting three bytes removes exactly that sign
// and the new ending brings its own vowel: "మూడు" becomes "మూడింటిలో". Other words keep their full
// form and take "లో", as "వంద" becomes "వందలో".
std::string te_denominator_locative(std::string_view word)
{
    if (word.size() >= 3) {
        const char32_t last = last_code_point(word);
        if (last == 0x0C41 || last == 0x0C3F)
            return std::string(word.substr(0, word.size() - 3)) + "ింటిలో";
    }
    return std::string(word) + "లో";
}

std::optional<std::string> te_verbalize_cardinal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    return signed_integer(cursor, minus_word);
}

// Reads the fields strictly in the order sign, integer_part, fractional_part, quantity. Each read
// moves the shared cursor, so the reads can't be reordered without changing which field lists are
// accepted.
std::optional<std::string> te_verbalize_decimal(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const std::optional<std::string> prefix = minus_prefix(cursor, minus_word);
    const std::optional<std::string_view> integer = prefix ? next_string_field(cursor, "integer_part") : std::nullopt;
    if (!integer)
        return std::nullopt;
    const OptionalText fraction = next_optional_text(cursor, "fractional_part");
    // A failed fraction is passed on as a failed quantity, so the single test of quantity.failed
    // below covers both reads and the cursor isn't used after a failure.
    const OptionalText quantity = fraction.failed ? OptionalText{true, {}} : next_optional_text(cursor, "quantity");
    // Leftover fields refuse the whole token, and so does a bare integer: at least one of fraction
    // and quantity must be there.
    if (quantity.failed || !at_end(cursor) || (!fraction.value && !quantity.value))
        return std::nullopt;
    if (quantity.value && !te_is_scale_word(*quantity.value))
        return std::nullopt;
    std::string out = std::string(*prefix) + std::string(*integer);
    if (fraction.value)
        out += " దశాంశం " + std::string(*fraction.value);
    if (quantity.value)
        out += " " + std::string(*quantity.value);
    return out;
}

// Speaks either a ready idiom or a fraction built from its parts, with the denominator read and
// spoken before the numerator. Whole "రెండు", denominator "మూడు" and numerator "ఒకటి" give "రెండు
// మరియు మూడింటిలో ఒకటి".
std::optional<std::string> te_verbalize_fraction(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const std::optional<std::string> prefix = minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    const OptionalText idiom = next_optional_text(cursor, "morphosyntactic_features");
    if (idiom.failed)
        return std::nullopt;
    // An idiom stands for the complete fraction, so only the sign may come before it and no field
    // may follow it.
    if (idiom.value) {
        if (!at_end(cursor))
            return std::nullopt;
        return std::string(*prefix) + std::string(*idiom.value);
    }
    const OptionalText whole = next_optional_text(cursor, "integer_part");
    const std::optional<std::string_view> denominator =
        whole.failed ? std::nullopt : next_string_field(cursor, "denominator");
    const std::optional<std::string_view> numerator =
        denominator ? next_string_field(cursor, "numerator") : std::nullopt;
    if (!numerator || !at_end(cursor))
        return std::nullopt;
    std::string out(*prefix);
    if (whole.value)
        out += std::string(*whole.value) + " మరియు ";
    out += te_denominator_locative(*denominator) + " " + std::string(*numerator);
    return out;
}

// Joins an optional rate phrase, a nested number and the units. The number is spoken by the
// cardinal or decimal verbaliser above, so their refusals also refuse the measure.
std::optional<std::string> te_verbalize_measure(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const OptionalText rate = next_optional_text(cursor, "morphosyntactic_features");
    // The at_end test must come before fields[cursor.index] is read below, or a list without a
    // number would be indexed past its end.
    if (rate.failed || at_end(cursor))
        return std::nullopt;
    const TokenField& number = fields[cursor.index];
    if (number.kind != TokenField::Kind::nested)
        return std::nullopt;
    // Stays empty for a nested field with any other key, which the test below then refuses.
    std::optional<std::string> words;
    if (number.key == "decimal")
        words = te_verbalize_decimal(number.children);
    else if (number.key == "cardinal")
        words = te_verbalize_cardinal(number.children);
    if (!words)
        return std::nullopt;
    // The nested number was read by direct indexing, which leaves the cursor in place, so it is
    // stepped over by hand before units can be read.
    ++cursor.index;
    const std::optional<std::string_view> units = next_string_field(cursor, "units");
    if (!units)
        return std::nullopt;
    if (!at_end(cursor) && fields[cursor.index].key == "preserve_order" &&
        fields[cursor.index].kind == TokenField::Kind::preserve_order)
        ++cursor.index;
    if (!at_end(cursor))
        return std::nullopt;
    std::string out;
    if (rate.value)
        out += std::string(*rate.value) + " ";
    out += *words + " " + std::string(*units);
    return out;
}

// Accepts two field orders. A currency before the amount goes with a fractional amount; a currency
// after it goes with a whole amount. The tests after the reads enforce this pairing, and a token
// that mixes the two gives no text.
std::optional<std::string> te_verbalize_money(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const OptionalText rate = next_optional_text(cursor, "morphosyntactic_features");
    const std::optional<std::string> prefix = rate.failed ? std::nullopt : minus_prefix(cursor, minus_word);
    if (!prefix)
        return std::nullopt;
    const OptionalText leading = next_optional_text(cursor, "currency_maj");
    if (leading.failed)
        return std::nullopt;
    const std::optional<std::string_view> amount = next_string_field(cursor, "integer_part");
    if (!amount)
        return std::nullopt;
    // The leading currency if there was one; otherwise the field right after the amount must
    // supply it.
    std::optional<std::string_view> currency = leading.value;
    if (!currency) {
        currency = next_string_field(cursor, "currency_maj");
        if (!currency)
            return std::nullopt;
    }
    const OptionalText fraction = next_optional_text(cursor, "fractional_part");
    const OptionalText minor = fraction.failed ? OptionalText{true, {}} : next_optional_text(cursor, "currency_min");
    if (minor.failed || !at_end(cursor))
        return std::nullopt;
    // A leading currency needs both a fraction and a name that te_is_currency_name accepts; the
    // trailing order makes no such check on the name.
    if (leading.value && (!fraction.value || !te_is_currency_name(*leading.value)))
        return std::nullopt;
    if (!leading.value && fraction.value)
        return std::nullopt;
    if (minor.value && !fraction.value)
        return std::nullopt;
    std::string out;
    if (rate.value)
        out += std::string(*rate.value) + " ";
    out += *prefix;
    // Four shapes, chosen by which parts exist. Amount "ఐదు", currency "రూపాయలు", fraction "పది"
    // and minor unit "పైసలు" give "ఐదు రూపాయలు పది పైసలు". With the amount "సున్నా" the major part
    // is dropped, leaving "పది పైసలు". Without a minor unit the fraction is spoken after the
    // decimal word and the currency comes last.
    if (!fraction.value)
        out += std::string(*amount) + " " + std::string(*currency);
    else if (!minor.value)
        out += std::string(*amount) + "  దశాంశం " + std::string(*fraction.value) + " " + std::string(*currency);
    else if (*amount == "సున్నా")
        out += std::string(*fraction.value) + " " + std::string(*minor.value);
    else
        out += std::string(*amount) + " " + std::string(*currency) + " " + std::string(*fraction.value) + " " +
               std::string(*minor.value);
    return out;
}

} // namespace tavro::normaliser::te
