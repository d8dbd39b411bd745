#include "lang/fr/render_list.h"
#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"

namespace tavro::normaliser::fr {
namespace {

// The first digit after an optional minus sign, or none.
std::optional<std::size_t> number_start(Chars chars, std::size_t pos)
{
    const std::size_t s = pos + (chars[pos] == '-' ? 1 : 0);
    if (s >= chars.size() || !fr_is_digit(chars[s]))
        return std::nullopt;
    return s;
}

} // namespace

void FrCardinalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const auto s = number_start(chars, pos);
    if (!s)
        return;
    fr_walk_digit_run(chars, *s, [&](std::size_t e) {
        const FrReadingKind kind = fr_cardinal_check(chars.subspan(*s, e - *s));
        if (kind != FrReadingKind::none)
            out.push_back({{}, static_cast<std::uint32_t>(e), fr_number_weight,
                           fr_reading_rank(kind)});
    });
}

void FrCardinalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const auto s = number_start(chars, start);
    if (!s)
        return;
    const bool negative = *s != start;
    fr_render_through_list(candidate, [&](RenderedReadings& list) {
        fr_walk_digit_run(chars, *s, [&](std::size_t e) {
            if (e != candidate.end)
                return;
            std::string text = negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
            const FrReadingKind kind = fr_spell_cardinal(chars.subspan(*s, e - *s), text);
            if (kind == FrReadingKind::none)
                return;
            text += "\" }";
            list.push_back({std::move(text), static_cast<std::uint32_t>(e), fr_number_weight,
                            fr_reading_rank(kind)});
        });
    });
}

} // namespace tavro::normaliser::fr
