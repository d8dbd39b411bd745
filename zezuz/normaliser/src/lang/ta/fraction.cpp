// Fractions: "1/2", "¾", "3½", "2 3/4", "5⅔", proposed by their weights and
// written as the reading whose weight the lattice chose.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/numbers.h"
#include "lang/ta/date_time.h"
#include "lang/ta/number.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"

#include <array>

namespace tavro::normaliser::ta {
namespace {

constexpr std::array<std::string_view, 11> and_a_half_words = {
    "", "ஒன்றரை", "இரண்டரை", "மூன்றரை", "நான்கரை", "ஐந்தரை", "ஆறரை", "ஏழரை", "எட்டரை", "ஒன்பதரை", "பத்தரை"};

bool is_digit_char(std::string_view text)
{
    return code_point_count(text) == 1 && all_digits(text);
}

// "அரை", "கால்" or "முக்கால்" for ½, ¼, ¾ or their one-digit ratios.
std::optional<std::string_view> idiomatic(std::string_view u)
{
    if (u == "½")
        return "அரை";
    if (u == "¼")
        return "கால்";
    if (u == "¾")
        return "முக்கால்";
    const auto split = split_first(u, "/");
    if (!split || !is_digit_char(split->before) || !is_digit_char(split->after))
        return std::nullopt;
    const unsigned a = digit_of(first_char(split->before)), b = digit_of(first_char(split->after));
    if (a == 1 && b == 2)
        return "அரை";
    if (a == 1 && b == 4)
        return "கால்";
    if (a == 3 && b == 4)
        return "முக்கால்";
    return std::nullopt;
}

// The whole number before "and a half", 1 to 10, or none.
std::optional<unsigned> whole_and_half(std::string_view u, bool space_before_ratio)
{
    std::string_view whole;
    if (u.ends_with(space_before_ratio ? " 1/2" : "1/2"))
        whole = u.substr(0, u.size() - (space_before_ratio ? 4 : 3));
    else if (u.ends_with(space_before_ratio ? " ௧/௨" : "௧/௨"))
        whole = u.substr(0, u.size() - std::string_view(space_before_ratio ? " ௧/௨" : "௧/௨").size());
    else if (u.ends_with("½"))
        whole = strip_suffix(u.substr(0, u.size() - std::string_view("½").size()), " ");
    else
        return std::nullopt;
    if (!space_before_ratio)
        whole = strip_suffix(whole, " ");
    if (whole.empty() || !all_digits(whole) || (code_point_count(whole) != 1 && whole != "10"))
        return std::nullopt;
    const auto value = static_cast<unsigned>(ta_digits_value(whole));
    if (value < 1 || value > 10)
        return std::nullopt;
    return value;
}

struct Ratio {
    std::optional<std::string_view> whole;
    std::string_view numerator;
    std::string_view denominator;
};

Ratio split_ratio(std::string_view u, std::size_t slash)
{
    const std::string_view before = u.substr(0, slash);
    Ratio ratio{std::nullopt, before, u.substr(slash + 1)};
    if (const std::size_t space = before.rfind(' '); space != std::string_view::npos) {
        ratio.whole = before.substr(0, space);
        ratio.numerator = before.substr(space + 1);
    }
    return ratio;
}

bool grouping_ok(NumberClass kind)
{
    return kind != NumberClass::not_number;
}

double digitwise(NumberClass kind)
{
    return kind == NumberClass::digit_string ? 0.5 : 0.0;
}

} // namespace

std::string_view ta_and_a_half(unsigned whole)
{
    return and_a_half_words[whole];
}

void ta_fraction_rule(const SpanFacts& span, Offer& offer)
{
    if (span.white_space >= 2 || !span.may_open_number ||
        !(span.vulgar_fraction || span.text.find('/') != std::string_view::npos))
        return;
    const bool negative = span.text.starts_with('-');
    const std::string_view s = negative ? span.text.substr(1) : span.text;
    const auto propose = [&](std::int64_t weight) { offer.deferred(span.end, weight, fraction); };
    const auto simple = split_first(s, "/");
    const bool simple_half = simple && is_digit_char(simple->before) && is_digit_char(simple->after) && idiomatic(s);
    if (simple_half || s == "½" || s == "¼" || s == "¾")
        propose(negative ? 1'050'000 : 1'049'000);
    if (whole_and_half(s, true))
        propose(negative ? 1'050'000 : 1'048'000);
    if (const std::size_t slash = s.find('/'); slash != std::string_view::npos) {
        const Ratio ratio = split_ratio(s, slash);
        const NumberClass numerator = ta_classify_number(ratio.numerator);
        const NumberClass denominator = ta_classify_number(ratio.denominator);
        double score = digitwise(numerator) + digitwise(denominator);
        if (ratio.whole) {
            const NumberClass whole = ta_classify_number(*ratio.whole);
            if (whole == NumberClass::not_number)
                return;
            score += digitwise(whole);
        }
        if (grouping_ok(numerator) && grouping_ok(denominator))
            propose(weight_from_cost(1.05 + score));
    }
    if (s.empty())
        return;
    const char32_t u = last_code_point(s);
    if (!ta_vulgar_fraction(u))
        return;
    const std::string_view rest = strip_suffix(drop_last_char(s), " ");
    if (rest.empty()) {
        if (u != U'¼' && u != U'½' && u != U'¾')
            propose(1'050'000);
        return;
    }
    const NumberClass kind = ta_classify_number(rest);
    if (kind != NumberClass::not_number)
        propose(kind == NumberClass::digit_string ? 1'550'000 : 1'050'000);
}

void ta_fraction_alternatives(std::string_view u, std::string_view negative, const Alternatives& out)
{
    const bool signed_span = !negative.empty();
    const auto field = [&](std::string_view key, std::string_view value) {
        return std::string(negative) + field_text(key, value);
    };
    if (const auto word = idiomatic(u))
        out.add(field("morphosyntactic_features", *word), signed_span ? 0.0 : -0.001);
    if (const auto whole = whole_and_half(u, true))
        out.add(field("morphosyntactic_features", ta_and_a_half(*whole)), signed_span ? 0.0 : -0.002);
    if (const std::size_t slash = u.find('/'); slash != std::string_view::npos) {
        const Ratio ratio = split_ratio(u, slash);
        const auto numerator = ta_spell_grouped_number(ratio.numerator);
        const auto denominator = ta_spell_grouped_number(ratio.denominator);
        std::optional<SpelledNumber> whole;
        if (ratio.whole) {
            whole = ta_spell_grouped_number(*ratio.whole);
            if (!whole)
                return;
        }
        if (numerator && denominator) {
            std::string fields(negative);
            double score = 0.0;
            if (whole) {
                ta_push_field(fields, "integer_part", whole->words);
                fields += ' ';
                score += whole->digit_by_digit ? 0.5 : 0.0;
            }
            ta_push_field(fields, "numerator", numerator->words);
            fields += ' ';
            ta_push_field(fields, "denominator", denominator->words);
            score += (numerator->digit_by_digit ? 0.5 : 0.0) + (denominator->digit_by_digit ? 0.5 : 0.0);
            out.add(fields, score);
        }
    }
    if (u.empty())
        return;
    const char32_t last = last_code_point(u);
    const auto vulgar = ta_vulgar_fraction(last);
    if (!vulgar)
        return;
    const std::string_view integer = strip_suffix(drop_last_char(u), " ");
    if (integer.empty() && (last == U'¼' || last == U'½' || last == U'¾'))
        return;
    std::string fields(negative);
    double score = 0.0;
    if (!integer.empty()) {
        const auto whole = ta_spell_grouped_number(integer);
        if (!whole)
            return;
        ta_push_field(fields, "integer_part", whole->words);
        fields += ' ';
        score = whole->digit_by_digit ? 0.5 : 0.0;
    }
    ta_push_field(fields, "numerator", ta_spell_grouped_number(std::to_string(vulgar->numerator))->words);
    fields += ' ';
    ta_push_field(fields, "denominator", ta_spell_grouped_number(std::to_string(vulgar->denominator))->words);
    out.add(fields, score);
}

} // namespace tavro::normaliser::ta
