/*
 * Reads a tilde and its quantity by delegating: both methods find the first character behind the
 * tilde and any white space, then run the same fixed list of inner taggers from there. Proposing
 * keeps the end and a shifted weight of each inner candidate and leaves the text empty. Rendering
 * repeats the search in the same order to find that end and weight again, so the two loops and the
 * weight shift must stay in step.
 */
#include "lang/vi/taggers/approx.h"

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/vi/taggers/cardinal.h"
#include "lang/vi/taggers/decimal.h"
#include "lang/vi/taggers/fraction.h"
#include "lang/vi/taggers/measure.h"
#include "lang/vi/taggers/money.h"
#include "lang/vi/taggers/readings.h"

#include <array>
#include <optional>

namespace tavro::normaliser::vi {

namespace {

constexpr std::int64_t approx_base = 1'050'000;

const std::array<const Tagger*, 5>& approx_inner_taggers()
{
    // Static, since the array returned by reference holds their addresses.
    static const ViMoneyTagger money;
    static const ViMeasureTagger measure;
    static const ViDecimalTagger decimal;
    static const ViFractionTagger fraction;
    static const std::array<const Tagger*, 5> inner = {&money, &measure, &decimal, &fraction, &vi_cardinal_tagger()};
    return inner;
}

// Where the quantity after a tilde at pos begins; none without one.
std::optional<std::size_t> approx_quantity_start(std::span<const char32_t> chars, std::size_t pos)
{
    // Testing pos + 1 first also covers a pos past the end, before chars[pos] is read.
    if (pos + 1 >= chars.size() || chars[pos] != U'~')
        return std::nullopt;
    std::size_t q = pos + 1;
    while (q < chars.size() && is_span_white(chars[q]))
        ++q;
    // A tilde followed by nothing but white space has no quantity.
    if (q >= chars.size())
        return std::nullopt;
    return q;
}

std::int64_t approx_rebased(const SpanCandidate& inner)
{
    // Swaps one base for the other and keeps the reading's own cost: an inner weight of
    // vi_tagger_base + 30 becomes 1,050,030.
    return inner.weight - vi_tagger_base + approx_base;
}

} // namespace

void ViApproxTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const auto q = approx_quantity_start(chars, pos);
    if (!q)
        return;
    std::vector<SpanCandidate> inner;
    for (const Tagger* tagger : approx_inner_taggers()) {
        inner.clear();
        tagger->propose(chars, *q, inner);
        for (const SpanCandidate& candidate : inner)
            out.push_back({std::string(), candidate.end, approx_rebased(candidate), 0});
    }
}

void ViApproxTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const auto q = approx_quantity_start(chars, start);
    if (!q)
        return;
    // The first inner candidate with the chosen end and weight.
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        std::vector<SpanCandidate> inner;
        for (const Tagger* tagger : approx_inner_taggers()) {
            inner.clear();
            tagger->propose(chars, *q, inner);
            for (SpanCandidate& chosen : inner) {
                sink.emit(chosen.end, approx_rebased(chosen), [&] {
                    tagger->render(chars, *q, chosen);
                    // The first brace closes the token that holds "khoảng" and the last opens the
                    // quantity's token, so the outer pair is left to the code that frames this
                    // text.
                    return "name: \"khoảng\" } tokens { " + chosen.text;
                });
                if (sink.done())
                    return;
            }
        }
    });
}

} // namespace tavro::normaliser::vi
