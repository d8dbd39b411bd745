// The numeric tagger: cardinals, decimals (with or without a quantity word
// such as "లక్షలు"), fractions and ordinals written with "వ".

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/number_signs.h"
#include "lang/te/numeric.h"

#include "lang/te/telugu.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::te {
namespace {

// Shared by the cardinal, decimal and ordinal readings. Only numbers with leading zeros pay more,
// through digit_by_digit_extra.
constexpr std::int64_t numeric_weight = 1100000;

// No word in this list is the ending of another, so at most one can match a span. A new word that
// breaks this would make the order matter, because te_decimal_tagger stops at the first one that
// leaves a number.
constexpr std::array<std::string_view, 13> scale_words_in_order{
    "మిలియన్లు", "బిలియన్లు", "మిలియన్", "బిలియన్", "లక్షలు", "కోట్లు", "లక్షల", "కోట్ల", "వెయ్యి", "వేలు", "వేల", "లక్ష", "కోటి",
};

// Leaves the token open, and the caller has to append the closing brace after its own fields.
std::string open_token(std::string_view name, bool negative)
{
    std::string out(name);
    out += " {";
    if (negative)
        te_push_field(out, "negative", "true");
    return out;
}

std::string cardinal_text(bool negative, std::string_view words)
{
    std::string out = open_token("cardinal", negative);
    te_push_field(out, "integer", words);
    out += " }";
    return out;
}

// A decimal's parts, split at the first full stop: both digits only and the
// integer part a plain integer.
std::optional<std::pair<std::string_view, std::string_view>> decimal_parts(std::string_view number)
{
    // Only the first full stop splits the number, so "1.2.3" fails because its fraction is not all
    // digits, and ".5" and "5." fail for an empty side. The returned views point into number and
    // are valid only as long as its text is.
    const std::size_t stop = number.find('.');
    if (stop == std::string_view::npos || stop == 0 || stop + 1 == number.size())
        return std::nullopt;
    const std::string_view integer = number.substr(0, stop);
    const std::string_view fraction = number.substr(stop + 1);
    if (!te_is_plain_integer(integer) || !te_all_digits(fraction))
        return std::nullopt;
    return std::pair{integer, fraction};
}

std::string decimal_text(bool negative, std::string_view integer, std::string_view fraction, std::string_view quantity)
{
    std::string out = open_token("decimal", negative);
    std::string words;
    // The result is not checked, so a refused integer would leave integer_part empty. Callers must
    // pass one that te_is_plain_integer has accepted.
    te_push_cardinal_from_digits(words, integer);
    te_push_field(out, "integer_part", words);
    // A whole number with a scale word, such as "5 లక్షలు", comes here with an empty fraction and
    // gets no fractional_part field.
    if (!fraction.empty())
        te_push_field(out, "fractional_part", *te_digit_words(fraction));
    if (!quantity.empty())
        te_push_field(out, "quantity", quantity);
    out += " }";
    return out;
}

void ordinal_reading(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    if (!span.ends_with(te_ordinal_suffix) || span.size() == te_ordinal_suffix.size())
        return;
    const std::string_view digits = span.substr(0, span.size() - te_ordinal_suffix.size());
    // Seven digits without a leading zero keep the value between 1 and 9,999,999. That is the
    // range te_ordinal_words accepts, so the dereference in the closure below has a value.
    if (!te_all_digits(digits) || te_is_zero_digit(first_code_point(digits)) || code_point_count(digits) > 7)
        return;
    std::uint64_t value = 0;
    for (const char32_t c : code_point_string(digits))
        value = value * 10 + *te_digit(c);
    if (value == 0 || value > 9'999'999)
        return;
    sink.emit(end, numeric_weight, class_ordinal, [&] {
        std::string out = "ordinal {";
        te_push_field(out, "integer", *te_ordinal_words(value));
        out += " }";
        return out;
    });
}

} // namespace

const std::set<char32_t>& te_scale_word_endings()
{
    // Derived from the word list, so a new scale word is let through by te_numeric_tagger without
    // a second edit.
    static const std::set<char32_t> endings = [] {
        std::set<char32_t> set;
        for (const std::string_view word : scale_words_in_order)
            set.insert(last_code_point(word));
        return set;
    }();
    return endings;
}

std::span<const std::string_view> te_scale_words()
{
    return scale_words_in_order;
}

std::string te_cardinal_token_text(bool negative, std::string_view words)
{
    return cardinal_text(negative, words);
}

void te_cardinal_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    const bool negative = span.starts_with('-');
    const std::string_view rest = negative ? span.substr(1) : span;
    // A text that te_strip_group_commas accepts is settled in this branch: it either gives a plain
    // cardinal or no reading, and the digit branches below are not tried.
    if (const std::optional<std::string> digits = te_strip_group_commas(rest)) {
        if (te_is_plain_integer(*digits)) {
            sink.emit(end, numeric_weight, class_cardinal, [&] {
                std::string words;
                te_push_cardinal_from_digits(words, *digits);
                return cardinal_text(negative, words);
            });
        }
        return;
    }
    if (!te_all_digits(rest))
        return;
    // "007" is read digit by digit so that its zeros are heard, at a higher weight. A single "0"
    // is too short for this and goes on to the plain branch.
    if (code_point_count(rest) >= 2 && te_is_zero_digit(first_code_point(rest))) {
        sink.emit(end, numeric_weight + digit_by_digit_extra, class_cardinal,
                  [&] { return cardinal_text(negative, *te_digit_words(rest)); });
        return;
    }
    if (te_is_plain_integer(rest)) {
        sink.emit(end, numeric_weight, class_cardinal, [&] {
            std::string words;
            te_push_cardinal_from_digits(words, rest);
            return cardinal_text(negative, words);
        });
    }
}

void te_decimal_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    const bool negative = span.starts_with('-');
    const std::string_view rest = negative ? span.substr(1) : span;
    for (const std::string_view word : scale_words_in_order) {
        if (!rest.ends_with(word))
            continue;
        const std::string_view number = te_drop_trailing(rest.substr(0, rest.size() - word.size()), ' ');
        // A span that is just a scale word has no number to go with it, and it gets no reading
        // from the plain decimal step at the end either.
        if (number.empty())
            continue;
        if (number.find('.') != std::string_view::npos) {
            const auto parts = decimal_parts(number);
            if (parts)
                sink.emit(end, numeric_weight, class_decimal,
                          [&] { return decimal_text(negative, parts->first, parts->second, word); });
        } else if (te_is_plain_integer(number)) {
            sink.emit(end, numeric_weight, class_decimal, [&] { return decimal_text(negative, number, {}, word); });
        }
        // Once a scale word has been split off a number, the search ends even if that number was
        // unreadable.
        return;
    }
    if (const auto parts = decimal_parts(rest))
        sink.emit(end, numeric_weight, class_decimal,
                  [&] { return decimal_text(negative, parts->first, parts->second, {}); });
}

// The last code point decides which readers run, and several may run on one span. A final digit
// leads to the cardinal reader, then to the decimal reader if there is a full stop and the
// fraction reader if there is a slash. A final scale-word ending leads to the decimal reader, and
// a vulgar fraction sign such as "½" to the fraction reader.
void te_numeric_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    if (span.empty())
        return;
    const char32_t last = last_code_point(span);
    bool fraction = is_vulgar_fraction(last);
    if (te_is_digit(last)) {
        te_cardinal_tagger(span, end, sink);
        if (span.find('.') != std::string_view::npos)
            te_decimal_tagger(span, end, sink);
        fraction = span.find('/') != std::string_view::npos;
    } else if (te_scale_word_endings().contains(last)) {
        te_decimal_tagger(span, end, sink);
    }
    if (fraction)
        te_fraction_tagger(span, end, sink);
    // U+0C35 is the letter "వ", as in "5వ". This is just a quick filter, and ordinal_reading still
    // checks the whole suffix and the digits before it.
    if (last == 0x0C35)
        ordinal_reading(span, end, sink);
}

} // namespace tavro::normaliser::te
