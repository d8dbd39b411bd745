// The fraction reading: the idiomatic half, quarter and three quarters, a
// whole number "and a half", vulgar fraction signs and written fractions
// with a solidus.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/te/telugu.h"

#include <array>

namespace tavro::normaliser::te {
namespace {

// The idiomatic readings lie 300,000 below the plain ones, which keeps the two apart when one span
// gets both.
constexpr std::int64_t idiomatic_weight = 750000;
constexpr std::int64_t plain_weight = 1050000;
constexpr std::string_view and_a_half = "న్నర";

struct VulgarFraction {
    std::string_view sign;
    std::string_view numerator;
    std::string_view denominator;
};

constexpr std::array<VulgarFraction, 18> vulgar_fractions{{
    {"½", "ఒకటి", "రెండు"},     {"¼", "ఒకటి", "నాలుగు"},   {"¾", "మూడు", "నాలుగు"},    {"⅓", "ఒకటి", "మూడు"},
    {"⅔", "రెండు", "మూడు"},    {"⅕", "ఒకటి", "ఐదు"},     {"⅖", "రెండు", "ఐదు"},     {"⅗", "మూడు", "ఐదు"},
    {"⅘", "నాలుగు", "ఐదు"},   {"⅙", "ఒకటి", "ఆరు"},     {"⅚", "ఐదు", "ఆరు"},      {"⅐", "ఒకటి", "ఏడు"},
    {"⅛", "ఒకటి", "ఎనిమిది"}, {"⅜", "మూడు", "ఎనిమిది"}, {"⅝", "ఐదు", "ఎనిమిది"}, {"⅞", "ఏడు", "ఎనిమిది"},
    {"⅑", "ఒకటి", "తొమ్మిది"}, {"⅒", "ఒకటి", "పది"},
}};

// The finished words go out in one field, without numerator or denominator, as the idiom is not
// built from its parts.
void emit_idiomatic(ReadingSink& sink, std::uint32_t end, std::int64_t weight, bool negative, std::string_view words)
{
    sink.emit(end, weight, class_fraction,
              [&] { return te_token("fraction", negative, {{"morphosyntactic_features", words}}); });
}

// An empty result means the sign has no idiom. vulgar relies on this to leave out the signs that
// idiomatic_alone has already emitted.
std::string_view idiom_of_sign(std::string_view rest)
{
    if (rest == "½")
        return "సగం";
    if (rest == "¼")
        return "పావు";
    if (rest == "¾")
        return "ముప్పావు";
    return {};
}

// Rule 1: a half, a quarter or three quarters alone.
void idiomatic_alone(std::string_view rest, bool negative, std::uint32_t end, ReadingSink& sink)
{
    if (const std::string_view idiom = idiom_of_sign(rest); !idiom.empty()) {
        emit_idiomatic(sink, end, idiomatic_weight, negative, idiom);
        return;
    }
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return;
    const std::string_view top = rest.substr(0, slash);
    const std::string_view bottom = rest.substr(slash + 1);
    // Both sides must be a single digit, which also guarantees that te_digit has a value for each
    // below.
    if (code_point_count(top) != 1 || code_point_count(bottom) != 1 || !te_all_digits(top) || !te_all_digits(bottom))
        return;
    const unsigned n = *te_digit(first_code_point(top));
    const unsigned d = *te_digit(first_code_point(bottom));
    std::string_view idiom;
    // The comparison is by value, so the script of the digits does not matter. Nothing is reduced:
    // "2/4" gets no idiom and is left to the written rule.
    if (n == 1 && d == 2)
        idiom = "సగం";
    else if (n == 1 && d == 4)
        idiom = "పావు";
    else if (n == 3 && d == 4)
        idiom = "ముప్పావు";
    if (!idiom.empty())
        emit_idiomatic(sink, end, idiomatic_weight, negative, idiom);
}

// Rule 2: a whole number and a half ("రెండున్నర").
void and_half(std::string_view rest, bool negative, std::uint32_t end, ReadingSink& sink)
{
    std::string_view whole;
    // The sign may follow the number directly or after spaces, while "1/2" needs a space before
    // it; otherwise "11/2" would read as one and a half. The last four bytes removed are the space
    // and the three ASCII characters.
    if (rest.ends_with("½"))
        whole = te_drop_trailing(rest.substr(0, rest.size() - std::string_view("½").size()), ' ');
    else if (rest.ends_with(" 1/2"))
        whole = rest.substr(0, rest.size() - 4);
    else if (rest.ends_with(" ౧/౨"))
        whole = rest.substr(0, rest.size() - std::string_view(" ౧/౨").size());
    else
        return;
    // A lone "½" leaves whole empty, which has no number words, so it stops here and stays with
    // the first rule.
    const std::optional<CostedWords> words = te_number_words_with_cost(whole);
    if (!words)
        return;
    // The ending is joined straight on to the word, so the word must end in the vowel sign u
    // (U+0C41) or i (U+0C3F). For 2, "రెండు" plus "న్నర" gives "రెండున్నర"; a word with another
    // ending gets no such reading.
    const char32_t last = last_code_point(words->words);
    if (last != 0x0C41 && last != 0x0C3F)
        return;
    emit_idiomatic(sink, end, idiomatic_weight + words->extra_weight, negative, words->words + std::string(and_a_half));
}

// Rule 3: vulgar fraction signs, alone or after a whole number.
void vulgar(std::string_view rest, bool negative, std::uint32_t end, ReadingSink& sink)
{
    for (const VulgarFraction& row : vulgar_fractions) {
        // Half, quarter and three quarters are skipped when alone, since idiomatic_alone has
        // emitted them.
        if (rest == row.sign && idiom_of_sign(rest).empty())
            sink.emit(end, plain_weight, class_fraction, [&] {
                return te_token("fraction", negative, {{"numerator", row.numerator}, {"denominator", row.denominator}});
            });
        // After a whole number no sign is left out, so "2½" can get this reading as well as the
        // one from and_half.
        if (!rest.ends_with(row.sign))
            continue;
        const std::string_view whole = te_drop_trailing(rest.substr(0, rest.size() - row.sign.size()), ' ');
        if (whole.empty())
            continue;
        // The cost alone decides whether the reading exists; the words are made inside the
        // callback. A cost being present also means te_number_words_with_cost has a value there.
        const std::optional<std::int64_t> cost = te_number_cost(whole);
        if (!cost)
            continue;
        sink.emit(end, plain_weight + *cost, class_fraction, [&] {
            return te_token("fraction", negative, {{"integer_part", te_number_words_with_cost(whole)->words},
                                             {"numerator", row.numerator},
                                             {"denominator", row.denominator}});
        });
    }
}

// Rule 4: written fractions with a solidus, with or without a whole number.
void written(std::string_view rest, bool negative, std::uint32_t end, ReadingSink& sink)
{
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return;
    std::string_view before = rest.substr(0, slash);
    std::string_view after = rest.substr(slash + 1);
    const bool space_before = before.ends_with(' ');
    const bool space_after = after.starts_with(' ');
    // The solidus has a space on both sides or on neither: "1/2" and "1 / 2" pass, "1 /2" does
    // not. One space is then removed from each side, so any further space next to it makes a
    // number fail.
    if (space_before != space_after)
        return;
    if (space_before) {
        before.remove_suffix(1);
        after.remove_prefix(1);
    }
    // A second solidus would end up in this part and is refused, as it is not a digit.
    const std::optional<std::int64_t> denominator_cost = te_number_cost(after);
    if (!denominator_cost)
        return;
    // The first space left parts the whole number from the numerator: "3 1/2" gives 3 and 1. A
    // doubled space stays in front of the numerator and makes it fail.
    const std::size_t space = before.find(' ');
    const std::string_view whole = space == std::string_view::npos ? std::string_view() : before.substr(0, space);
    const std::string_view numerator = space == std::string_view::npos ? before : before.substr(space + 1);
    const std::optional<std::int64_t> numerator_cost = te_number_cost(numerator);
    if (!numerator_cost)
        return;
    std::int64_t whole_cost = 0;
    if (space != std::string_view::npos) {
        const std::optional<std::int64_t> cost = te_number_cost(whole);
        if (!cost)
            return;
        whole_cost = *cost;
    }
    // Each zero-led part adds its own extra, so "01/02" costs two extras over "1/2".
    const std::int64_t weight = plain_weight + *denominator_cost + *numerator_cost + whole_cost;
    sink.emit(end, weight, class_fraction, [&] {
        const std::string top = te_number_words_with_cost(numerator)->words;
        const std::string bottom = te_number_words_with_cost(after)->words;
        // The test is on the space rather than on whole, matching the way the cost was worked out
        // above.
        if (space == std::string_view::npos)
            return te_token("fraction", negative, {{"numerator", top}, {"denominator", bottom}});
        const std::string whole_words = te_number_words_with_cost(whole)->words;
        return te_token("fraction", negative, {{"integer_part", whole_words}, {"numerator", top}, {"denominator", bottom}});
    });
}

} // namespace

void te_fraction_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    // One minus sign is taken off and passed on as a flag, so the rules see the bare number; a
    // second one is left in place and no rule accepts it.
    const bool negative = span.starts_with('-');
    const std::string_view rest = negative ? span.substr(1) : span;
    // The rules are independent and may each emit: "1/2" gets the idiom from the first and the
    // plain fraction from the last.
    idiomatic_alone(rest, negative, end, sink);
    and_half(rest, negative, end, sink);
    vulgar(rest, negative, end, sink);
    written(rest, negative, end, sink);
}

} // namespace tavro::normaliser::te
