#include "lang/common/reading_sink.h"
#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
#include "text/ascii_chars.h"

namespace tavro::normaliser::fr {
namespace {

// The first digit after an optional minus or plus sign, or none.
std::optional<std::size_t> number_start(Chars chars, std::size_t pos)
{
    const std::size_t s = pos + (chars[pos] == '-' || chars[pos] == '+' ? 1 : 0);
    if (s >= chars.size() || !is_ascii_digit(chars[s]))
        return std::nullopt;
    return s;
}

constexpr std::size_t longest_country_code = 3;
constexpr std::size_t longest_signed_run = 6;

// "+" before a run of more digits than a signed quantity has, unbroken by
// spaces, is a telephone number written without its gaps ("+33612345678"):
// it is no signed number.
bool telephone_like(Chars chars, std::size_t pos, std::size_t s, std::size_t e)
{
    if (chars[pos] != '+' || e - s <= longest_signed_run)
        return false;
    for (std::size_t i = s; i < e; ++i)
        if (!is_ascii_digit(chars[i]))
            return false;
    return true;
}

// "+33 1 23 45 67 89", "+33 (0)1 …": the end of the country code of a
// telephone number, "+" and one to three digits before a space and the rest
// of the number; none elsewhere.
std::optional<std::size_t> country_code_end(Chars chars, std::size_t pos)
{
    if (chars[pos] != '+')
        return std::nullopt;
    std::size_t e = pos + 1;
    while (e < chars.size() && is_ascii_digit(chars[e]))
        ++e;
    const std::size_t digits = e - pos - 1;
    if (digits == 0 || digits > longest_country_code || e + 1 >= chars.size() || chars[e] != ' ')
        return std::nullopt;
    const std::size_t rest = chars[e + 1] == '(' ? e + 2 : e + 1;
    if (rest >= chars.size() || !is_ascii_digit(chars[rest]))
        return std::nullopt;
    return e;
}

} // namespace

void FrCardinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (const auto e = country_code_end(chars, pos)) {
        const FrReadingKind kind = fr_cardinal_check(chars.subspan(pos + 1, *e - pos - 1));
        if (kind != FrReadingKind::none)
            out.push_back({{}, static_cast<std::uint32_t>(*e), fr_number_weight, fr_reading_rank(kind)});
        return;
    }
    const auto s = number_start(chars, pos);
    if (!s)
        return;
    fr_walk_digit_run(chars, *s, [&](std::size_t e) {
        if (telephone_like(chars, pos, *s, e))
            return;
        const FrReadingKind kind = fr_cardinal_check(chars.subspan(*s, e - *s));
        if (kind != FrReadingKind::none)
            out.push_back({{}, static_cast<std::uint32_t>(e), fr_number_weight,
                           fr_reading_rank(kind)});
    });
}

void FrCardinalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        if (const auto e = country_code_end(chars, start)) {
            std::string text = "cardinal { integer: \"plus ";
            const FrReadingKind kind = fr_spell_cardinal(chars.subspan(start + 1, *e - start - 1), text);
            if (kind == FrReadingKind::none)
                return;
            text += "\" }";
            sink.emit(*e, fr_number_weight, fr_reading_rank(kind), [&] { return std::move(text); });
            return;
        }
        const auto s = number_start(chars, start);
        if (!s)
            return;
        const bool negative = chars[start] == '-';
        const bool positive = chars[start] == '+';
        fr_walk_digit_run(chars, *s, [&](std::size_t e) {
            if (e != candidate.end || telephone_like(chars, start, *s, e))
                return;
            std::string text = negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
            if (positive)
                text += "plus ";
            const FrReadingKind kind = fr_spell_cardinal(chars.subspan(*s, e - *s), text);
            if (kind == FrReadingKind::none)
                return;
            text += "\" }";
            sink.emit(e, fr_number_weight, fr_reading_rank(kind), [&] { return std::move(text); });
        });
    });
}

} // namespace tavro::normaliser::fr
