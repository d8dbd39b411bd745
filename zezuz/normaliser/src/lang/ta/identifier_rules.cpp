// Telephone numbers, numbers beside a card or PIN word, electronic
// addresses, identifiers read as words and Roman numerals.

#include "lang/common/numbers.h"
#include "lang/ta/context_words.h"
#include "lang/ta/date_time.h"
#include "lang/ta/identifiers.h"
#include "lang/ta/number.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"
#include "tag/fields.h"

namespace tavro::normaliser::ta {
namespace {

// Telephone numbers hold digits and these signs only.
bool telephone_chars(std::string_view text)
{
    return text.find_first_not_of("0123456789 -.()+\xE0\xAF\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF") ==
           std::string_view::npos;
}

void telephone_rule(const SpanFacts& span, Offer& offer)
{
    if (span.digits <= 6 || (!span.starts_with_digit && span.first != U'+' && span.first != U'(') ||
        !telephone_chars(span.text))
        return;
    for (TaReading& reading : ta_telephone_readings(span.text))
        offer.final(span.end, weight_from_cost(1.1 + reading.adjustment), telephone,
                    [&] { return "telephone { " + reading.text + " }"; });
    if (!span.text.starts_with('+') || span.text.size() == 1)
        return;
    std::string digits;
    for (char c : span.text.substr(1)) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.')
            return;
    }
    if (digits.size() >= 7 && digits.size() <= 15)
        offer.final(span.end, 1'100'000, telephone,
                    [&] { return ta_name_text("பிளஸ் " + *ta_spell_digits(digits)); });
}

void context_rule(const SpanFacts& span, Offer& offer)
{
    if (span.digits <= 3 || !span.first_word_all_digits || !span.no_digit_after_space)
        return;
    if (!(in_tamil_block(span.first) || (span.starts_with_digit && span.first_word_digits >= 4)))
        return;
    for (const ContextGroup& group : ta_context_groups())
        if (ta_context_accepts(span.text, group))
            offer.deferred(span.end, weight_from_cost(1.1 + group.score), telephone);
}

void electronic_rule(const SpanFacts& span, Offer& offer)
{
    // The readings copy the span into their fields.
    // Without a letter only an e-mail, a formula, a path or a dotted
    // address of digits can be read.
    const bool dotted_digits =
        span.text.find_first_not_of("0123456789.") == std::string_view::npos && span.digits > 0;
    const bool readable = span.letter || span.subscript || span.slash || dotted_digits ||
                          span.text.find('@') != std::string_view::npos;
    if (!span.address_sign || !readable || !quotable(span.text))
        return;
    for (TaReading& reading : ta_electronic_readings(span.text))
        offer.final(span.end, weight_from_cost(1.1 + reading.adjustment), electronic,
                    [&] { return "electronic { " + reading.text + " }"; });
}

void identifier_words_rule(const SpanFacts& span, bool digit_branch, Offer& offer)
{
    if (span.white_space > 0 || !(span.symbol || (digit_branch && span.letter)))
        return;
    // Codes are read from letters, digits and the signs read as words.
    if (!span.letter && span.digits == 0 && !span.word_sign)
        return;
    // Words are built only for the reading written.
    const std::vector<TaReading> readings = ta_composite_readings(span.text, false);
    for (std::size_t i = 0; i < readings.size(); ++i)
        offer.final(span.end, weight_from_cost(1.11 + readings[i].adjustment), identifier,
                    [&] { return ta_name_text(ta_composite_readings(span.text)[i].text); });
}

void roman_rule(const SpanFacts& span, Offer& offer)
{
    if (!span.roman_capital || !span.tamil_block || !quotable(span.text))
        return;
    for (std::string& fields : ta_roman_readings(span.text))
        offer.final(span.end, 1'100'000, roman, [&] { return "roman { " + fields + " }"; });
}

} // namespace

void ta_identifier_rules(const SpanFacts& span, bool digit_branch, Offer& offer)
{
    if (digit_branch) {
        telephone_rule(span, offer);
        context_rule(span, offer);
    }
    electronic_rule(span, offer);
    identifier_words_rule(span, digit_branch, offer);
    roman_rule(span, offer);
}

} // namespace tavro::normaliser::ta
