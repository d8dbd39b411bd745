#include "lang/common/reading_sink.h"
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
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        const auto s = number_start(chars, start);
        if (!s)
            return;
        const bool negative = *s != start;
        fr_walk_digit_run(chars, *s, [&](std::size_t e) {
            if (e != candidate.end)
                return;
            std::string text = negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
            const FrReadingKind kind = fr_spell_cardinal(chars.subspan(*s, e - *s), text);
            if (kind == FrReadingKind::none)
                return;
            text += "\" }";
            sink.emit(e, fr_number_weight, fr_reading_rank(kind), [&] { return std::move(text); });
        });
    });
}

} // namespace tavro::normaliser::fr
