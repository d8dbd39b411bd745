/*
 * Lets a reader accept text that has a sign in front of it. Proposing first collects the reader's
 * own readings at the position, then its readings of the text behind the sign, moved back into the
 * caller's positions and made cheaper. Rendering knows a candidate by its end, weight and rank, so
 * it repeats those proposals to find the path that produced it, and then lets the reader write the
 * text. Both methods must therefore try the same splits and apply the same discount.
 */
#include "lang/ar/modifier.h"

#include "lang/ar/digits.h"
#include "text_scratch.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace tavro::normaliser::ar {
namespace {

struct SignWord {
    char32_t sign;
    std::string_view word;
    std::string_view doubled; // empty: the sign has no plural
};

// Multi-word signs join their words with U+00A0, so each stays one name.
constexpr std::array<SignWord, 5> sign_words{{
    {U'~', "حوالي", ""},
    {U'\u2248', "حوالي", ""},
    {U'\u00A7', "الفقرة", "الفقرات"},
    {U'\u00A9', "حقوق\u00A0النشر", ""},
    {U'\u00B1', "زائد\u00A0أو\u00A0ناقص", ""},
}};

struct Alternative {
    std::string_view word;
    std::size_t consumed;
};

// add() relies on the callers to stay within four entries: alternatives_at adds at most three for
// a doubled sign and two for a single one.
struct Alternatives {
    std::array<Alternative, 4> list;
    std::size_t size = 0;
    void add(std::string_view word, std::size_t consumed) { list[size++] = {word, consumed}; }
};

Alternatives alternatives_at(std::span<const char32_t> chars, std::size_t p)
{
    Alternatives alternatives;
    if (p >= chars.size())
        return alternatives;
    const SignWord* sign = nullptr;
    for (const SignWord& s : sign_words)
        if (s.sign == chars[p])
            sign = &s;
    if (sign == nullptr)
        return alternatives;
    const auto space_at = [&](std::size_t i) { return i < chars.size() && chars[i] == U' '; };
    // "§§ 12" gives the plural with 2 and with 3 characters consumed, then the singular with 1.
    if (!sign->doubled.empty() && p + 1 < chars.size() && chars[p + 1] == sign->sign) {
        alternatives.add(sign->doubled, 2);
        if (space_at(p + 2))
            alternatives.add(sign->doubled, 3);
    }
    alternatives.add(sign->word, 1);
    if (space_at(p + 1))
        alternatives.add(sign->word, 2);
    return alternatives;
}

struct ModifierScratch {
    std::vector<SpanCandidate> list;
    void clear() { list.clear(); }
};

bool same_reading(const SpanCandidate& a, std::size_t end, std::int64_t weight, std::int32_t rank)
{
    return a.end == end && a.weight == weight && a.rank == rank;
}

} // namespace

void ArModifierTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const CharSet& punctuation = ar_span_matcher().members();
    module_.propose(punctuation, chars, pos, out);
    const Alternatives alternatives = alternatives_at(chars, pos);
    for (std::size_t a = 0; a < alternatives.size; ++a) {
        const std::size_t q = pos + alternatives.list[a].consumed;
        if (q >= chars.size())
            continue;
        // out may already hold other readings, so the shift and discount start at this index. The
        // reader counted from q: behind "± " an end of 3 becomes 5.
        const std::size_t first = out.size();
        module_.propose(punctuation, chars.subspan(q), 0, out);
        for (std::size_t i = first; i < out.size(); ++i) {
            out[i].end += static_cast<std::uint32_t>(q);
            out[i].weight -= modifier_discount;
        }
    }
}

void ArModifierTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const Alternatives alternatives = alternatives_at(chars, start);
    if (alternatives.size == 0) {
        module_.render(chars, start, candidate);
        return;
    }
    const CharSet& punctuation = ar_span_matcher().members();
    auto scratch = call_scratch<ModifierScratch>();
    std::vector<SpanCandidate>& list = scratch->list;
    module_.propose(punctuation, chars, start, list);
    // Ranks restart with each propose call, so rank alone cannot tell a direct reading from one
    // behind a sign.
    for (SpanCandidate& direct : list)
        if (same_reading(direct, candidate.end, candidate.weight, candidate.rank)) {
            module_.render(chars, start, direct);
            candidate.text = std::move(direct.text);
            return;
        }
    for (std::size_t a = 0; a < alternatives.size; ++a) {
        const std::size_t q = start + alternatives.list[a].consumed;
        // A q beyond the candidate's end would make the unsigned subtraction below wrap.
        if (q >= chars.size() || q > candidate.end)
            continue;
        list.clear();
        const std::span<const char32_t> rest = chars.subspan(q);
        module_.propose(punctuation, rest, 0, list);
        // Undoes the shift and the discount, to compare with the reader's own numbers.
        for (SpanCandidate& inner : list)
            if (same_reading(inner, candidate.end - q, candidate.weight + modifier_discount, candidate.rank)) {
                module_.render(rest, 0, inner);
                candidate.text = "name: \"";
                candidate.text += alternatives.list[a].word;
                // Closes the sign's token and opens the one that the reader's text fills.
                candidate.text += "\" } tokens { ";
                candidate.text += inner.text;
                return;
            }
    }
    throw std::logic_error("recognized Arabic modifier path must materialize");
}

} // namespace tavro::normaliser::ar
