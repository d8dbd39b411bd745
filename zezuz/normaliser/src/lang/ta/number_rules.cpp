// Cardinals, decimals and numbers with a scale word ("2.5 லட்சம்").

#include "lang/common/numbers.h"
#include "lang/common/code_points.h"
#include "lang/ta/date_time.h"
#include "lang/ta/number.h"
#include "lang/ta/tables.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"

namespace tavro::normaliser::ta {
namespace {

// A lower weight is cheaper, so a zero-led text costs 500,000 more than a plain number.
std::int64_t plain_or_digitwise(NumberClass kind)
{
    return kind == NumberClass::digit_string ? 1'600'000 : 1'100'000;
}

void scale_quantity(const SpanFacts& span, std::string_view t, bool negative, Offer& offer)
{
    // These tests are cheap and come first, so that few spans are compared with the whole list of
    // scale words.
    if (span.white_space >= 3 || !span.may_open_number || !ta_quantity_last_chars().contains(span.last))
        return;
    // The loop goes on after a match or a refused number, because another listed word may also end
    // the text.
    for (const std::string& scale : ta_quantity_words()) {
        if (!t.ends_with(scale))
            continue;
        const std::string_view number = strip_suffix(t.substr(0, t.size() - scale.size()), " ");
        std::string fields;
        double score = 0.0;
        if (const auto split = split_first(number, ".")) {
            const auto whole = ta_spell_grouped_number(split->before);
            const auto digits = ta_spell_digits(split->after);
            // ta_spell_digits accepts an empty text, so a number that stops at its point needs the
            // extra test.
            if (!whole || !digits || digits->empty())
                continue;
            ta_push_field(fields, "integer_part", whole->words);
            fields += ' ';
            ta_push_field(fields, "fractional_part", *digits);
            score = whole->digit_by_digit ? 0.5 : 0.0;
        } else {
            const char32_t first = first_char(number);
            // Without a point, the number may have at most three characters and no leading zero.
            // score can therefore stay 0 here, as only zero-led texts are spelled digit by digit.
            if (code_point_count(number) > 3 || first == U'0' || first == tamil_zero)
                continue;
            const auto whole = ta_spell_number(number);
            if (!whole)
                continue;
            ta_push_field(fields, "integer_part", whole->words);
        }
        // The callback borrows fields and scale by reference, so it is valid only during this pass
        // of the loop.
        offer.final(span.end, weight_from_cost(1.1 + score), decimal, [&] {
            std::string out = "decimal { ";
            if (negative)
                out += "negative: \"true\" ";
            out += fields;
            out += ' ';
            ta_push_field(out, "quantity", scale);
            out += " }";
            return out;
        });
    }
}

} // namespace

// One span may receive offers of several classes. The cardinal is judged on t, where a space after
// the sign still counts, so "- 5" gets no cardinal.
void ta_number_rules(const SpanFacts& span, Offer& offer)
{
    const bool negative = span.text.starts_with('-');
    const std::string_view t = negative ? span.text.substr(1) : span.text;
    const NumberClass kind = ta_classify_number(t);
    if (kind != NumberClass::not_number)
        offer.deferred(span.end, plain_or_digitwise(kind), cardinal);
    // One space may follow the sign ("- 2.5").
    const std::string_view spaced = negative ? strip_prefix(t, " ") : t;
    // The weight follows the whole part alone: "05.2" is offered at 1,600,000 and "5.2" at
    // 1,100,000.
    if (const auto split = split_first(spaced, ".")) {
        const NumberClass whole = ta_classify_number(split->before);
        if (!split->after.empty() && all_digits(split->after) && whole != NumberClass::not_number)
            offer.deferred(span.end, plain_or_digitwise(whole), decimal);
    }
    scale_quantity(span, spaced, negative, offer);
}

} // namespace tavro::normaliser::ta
