/*
 * Reads fractions written as 3/4 or 4분의3 and returns each possible end together with its fields as
 * text. The position mask is checked first; then a sign, a whole part joined by 과 or 와, and two
 * operands are combined by trying every operand prefix at each step, so one start can give several
 * candidates. The tagger puts a first-character test and a date test in front of this.
 * ko_fraction_candidates runs without those two tests, and that is how the measure row calls it.
 */
#include "lang/ko/ko_language.h"
#include "lang/ko/taggers/taggers.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::ko {
namespace {

constexpr std::u32string_view fraction_word = U"분의";

// The mask's fraction bit: the characters from p lead over digits, signs,
// points, whitespace and connectors to a "/" or 분의.
bool fraction_ahead(Chars text, std::size_t p)
{
    // The bounds test must come first, so that the mask is asked only about a real character. A
    // set bit does not prove a fraction; it only lets the nested operand loops run.
    return p < text.size() && (ko_position_mask(text, p) & (1u << ko_fraction_row)) != 0;
}

// The feature a case particle after a fraction gives, if c is one.
std::string_view particle_feature(char32_t c)
{
    switch (c) {
    case U'이':
    case U'가':
        return "분의_subject";
    case U'은':
    case U'는':
        return "분의_topic";
    case U'을':
    case U'를':
        return "분의_object";
    default:
        // An empty view means no particle, and the caller then adds a single candidate.
        return {};
    }
}

// Fields follow the order in which the parts are written: numerator, denominator, 분의 for 3/4, but
// denominator, 분의, numerator for 4분의3. No space is left at the end, so a caller that adds another
// field must write one first.
std::string fraction_fields(std::string_view first_key, const std::string& first, std::string_view second_key,
                            const std::string& second, bool features_last)
{
    std::string out;
    ko_write_field(out, first_key, first);
    out += ' ';
    if (!features_last) {
        ko_write_field(out, "morphosyntactic_features", "분의");
        out += ' ';
        ko_write_field(out, second_key, second);
        return out;
    }
    ko_write_field(out, second_key, second);
    out += ' ';
    ko_write_field(out, "morphosyntactic_features", "분의");
    return out;
}

// The fraction bodies (with any whole part in front) that begin at s.
KoList fraction_bodies(Chars text, std::size_t s)
{
    const std::size_t n = text.size();
    KoList leads;
    // The empty lead stands for a fraction without a whole part, so the loops below need no
    // special case. Every other lead text ends in a space, and a body can be appended to it
    // directly.
    ko_add_candidate(leads, s, std::string(), 0);
    for (const KoListCandidate& whole : ko_fraction_operands(text, s)) {
        const std::size_t e = whole.end;
        if (e >= n || (text[e] != U'과' && text[e] != U'와'))
            continue;
        std::string field;
        ko_write_field(field, "integer_part", [&](std::string& out) {
            out += whole.text;
            ko_append_utf8(out, text, e, e + 1);
        });
        field += ' ';
        const std::size_t w = ko_skip_space(text, e + 1);
        // For "1과 1/2" the leads end right after 과 and after the space. Operands begin only at a
        // digit or √, so the first of these gives no body.
        for (std::size_t end = e + 1; end <= w; ++end)
            ko_add_candidate(leads, end, field, 0);
    }
    KoList bodies;
    for (const KoListCandidate& lead : leads) {
        for (const KoListCandidate& numerator : ko_fraction_operands(text, lead.end)) {
            // Only a prefix that reaches the slash is used. In 12/34 the numerator 1 is dropped
            // and 12 is kept, while the denominators 3 and 34 both give a body, ending at s + 4
            // and s + 5.
            if (numerator.end >= n || text[numerator.end] != U'/')
                continue;
            for (const KoListCandidate& denominator : ko_fraction_operands(text, numerator.end + 1))
                ko_add_candidate(bodies, denominator.end,
                                 lead.text + fraction_fields("numerator", numerator.text, "denominator",
                                                             denominator.text, true),
                                 0);
        }
    }
    for (const KoListCandidate& lead : leads) {
        for (const KoListCandidate& denominator : ko_fraction_operands(text, lead.end)) {
            // Here the denominator comes first, and the numerator must start directly after 분의,
            // since no whitespace is skipped.
            if (!ko_starts_with(text, denominator.end, fraction_word))
                continue;
            for (const KoListCandidate& numerator : ko_fraction_operands(text, denominator.end + fraction_word.size()))
                ko_add_candidate(bodies, numerator.end,
                                 lead.text + fraction_fields("denominator", denominator.text, "numerator",
                                                             numerator.text, false),
                                 0);
        }
    }
    return bodies;
}

} // namespace

// The list is empty unless a digit stands at q or directly after one √. For 12.5 it holds the
// readings of 1, 12, "12." and 12.5, in that order.
KoList ko_fraction_operands(Chars text, std::size_t q)
{
    KoList list;
    std::string_view prefix;
    if (q < text.size() && text[q] == U'√') {
        prefix = "√";
        ++q;
    }
    if (q >= text.size() || !is_ascii_digit(text[q]))
        return list;
    // A leading 0 is an operand by itself: 05 gives just 0, while 0.5 still gets its point and
    // fraction digits below.
    const std::size_t last = text[q] == U'0' ? q + 1 : std::min(ko_digit_run_end(text, q), q + ko_longest_number);
    for (std::size_t e = q + 1; e <= last; ++e) {
        std::string integer(prefix);
        ko_read_cardinal_digits(text, q, e, integer);
        ko_add_candidate(list, e, integer, 0);
        if (e >= text.size() || text[e] != U'.')
            continue;
        std::string point = integer + "점";
        ko_add_candidate(list, e + 1, point, 0);
        for (std::size_t k = e + 1; k < text.size() && is_ascii_digit(text[k]); ++k) {
            point += ko_spoken_digit(text[k]);
            ko_add_candidate(list, k + 1, point, 0);
        }
    }
    return list;
}

KoList ko_fraction_candidates(Chars text, std::size_t p)
{
    KoList result;
    if (!fraction_ahead(text, p))
        return result;
    struct Sign {
        std::string_view text;
        std::size_t start;
    };
    constexpr std::string_view negative = "negative: \"마이너스\" ";
    // Slot 0 is the unsigned reading; slot 1 is used only when a sign is found. Slot 0 then gives
    // nothing, because no operand begins with - or 마.
    std::array<Sign, 2> signs{{{std::string_view(), p}, {}}};
    std::size_t sign_count = 1;
    if (ko_starts_with(text, p, ko_minus_word))
        signs[sign_count++] = {negative, p + ko_minus_word.size()};
    else if (p < text.size() && text[p] == U'-')
        signs[sign_count++] = {negative, p + 1};
    for (std::size_t i = 0; i < sign_count; ++i) {
        for (const KoListCandidate& body : fraction_bodies(text, signs[i].start)) {
            std::string fields = std::string(signs[i].text) + body.text;
            if (body.end < text.size()) {
                const std::string_view feature = particle_feature(text[body.end]);
                if (!feature.empty()) {
                    // Both ends are offered, so 3/4이 can stop before or after 이. The copy must be
                    // made before fields is moved, and the continue keeps the moved string from
                    // being added again.
                    std::string with_particle = fields + ' ';
                    ko_write_field(with_particle, "morphosyntactic_features", feature);
                    ko_add_candidate(result, body.end, std::move(fields), 0);
                    ko_add_candidate(result, body.end + 1, std::move(with_particle), 0);
                    continue;
                }
            }
            ko_add_candidate(result, body.end, std::move(fields), 0);
        }
    }
    return result;
}

KoList ko_fraction_tagger(Chars text, std::size_t p)
{
    if (p >= text.size())
        return {};
    const char32_t c = text[p];
    // 마 is only the first character of ko_minus_word; the whole word is compared in
    // ko_fraction_candidates.
    if (!is_ascii_digit(c) && c != U'-' && c != U'√' && c != U'마')
        return {};
    if (ko_month_day_with_weekday_at(text, p))
        return {};
    return ko_fraction_candidates(text, p);
}

} // namespace tavro::normaliser::ko
