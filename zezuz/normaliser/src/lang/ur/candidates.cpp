#include "lang/ur/candidates.h"

#include "lang/ur/cardinal.h"
#include "lang/ur/decimal.h"
#include "lang/ur/fraction.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/money.h"
#include "lang/ur/number_words.h"
#include "lang/ur/ordinal.h"
#include "lang/ur/roman.h"
#include "lang/ur/word.h"
#include "text/utf8.h"
#include "text_scratch.h"

namespace tavro::normaliser::ur {
namespace {

// A token that holds whitespace (a spaced abbreviation) is grown no further
// than this; a token without whitespace is also offered whole.
constexpr std::size_t longest_spaced_token = 64;

// An end after which another word may follow.
bool is_boundary(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t end)
{
    return end >= chars.size() || is_ur_space(chars[end]) || char_set_contains(tagger.punctuation(), chars[end]);
}

std::string utf8_of(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    std::string text;
    for (std::size_t i = start; i < end; ++i)
        append_utf8(text, chars[i]);
    return text;
}

struct ClassCandidates {
    std::vector<SpanCandidate> list;
    void clear() { list.clear(); }
};

struct TokenText {
    std::string bytes;
    void clear() { bytes.clear(); }
};

void number_pass(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos,
                 std::vector<SpanCandidate>& out)
{
    const char32_t c0 = chars[pos];
    const bool money = ur_money_may_start_at(chars, pos);
    if (c0 != U'-' && !ur_fraction_may_start_with(c0) && !money)
        return;
    auto found = call_scratch<ClassCandidates>();
    ReadingSink sink = ReadingSink::collect(found->list);
    if (money)
        ur_money_tagger(chars, pos, sink);
    ur_cardinal_tagger(chars, pos, sink);
    ur_decimal_tagger(chars, pos, sink);
    ur_fraction_tagger(chars, pos, sink);
    ur_ordinal_tagger(chars, chars.size(), pos, sink);
    for (SpanCandidate& candidate : found->list)
        if (is_boundary(tagger, chars, candidate.end))
            out.push_back(std::move(candidate));
}

// Grows the written token at pos and offers it, at every end where a word
// may end, to the whole-word readers and as a plain name.
void token_pass(const UrduTagger& tagger, const UrTextCounts& counts, std::span<const char32_t> chars,
                std::size_t pos, bool prefixed, std::vector<SpanCandidate>& out)
{
    const char32_t c0 = chars[pos];
    const bool capital = is_ascii_capital(c0);
    bool word = capital || ur_abbreviation_starts_with(c0);
    const bool roman = ur_roman_may_start_at(chars, pos);
    bool no_space = true;
    auto token = call_scratch<TokenText>();
    const std::size_t limit = std::min(chars.size(), pos + longest_spaced_token);
    const auto offer_plain_name = [&](std::size_t end) {
        if (prefixed)
            return;
        if (const auto weight = ur_plain_name_weight(tagger.punctuation(), counts, chars, pos, end))
            out.push_back({std::string(), static_cast<std::uint32_t>(end), *weight, rank_of(UrKind::raw_name)});
    };
    std::size_t e = pos + 1;
    for (; e <= limit; ++e) {
        const char32_t ch = chars[e - 1];
        if (is_ur_space(ch)) {
            no_space = false;
            word = word && capital;
        }
        if (!no_space && !word && !roman)
            return;
        append_utf8(token->bytes, ch);
        if (!is_boundary(tagger, chars, e))
            continue;
        ReadingSink sink = ReadingSink::collect(out);
        if (word)
            ur_word_tagger(token->bytes, e, sink);
        if (roman)
            ur_roman_tagger(token->bytes, e, sink);
        if (no_space)
            offer_plain_name(e);
    }
    // Past the bound only the whole token is offered, when no whitespace
    // came before its end.
    const std::size_t word_end = counts.word_end[pos];
    if (no_space && word_end > limit)
        offer_plain_name(word_end);
}

} // namespace

void ur_generate_candidates(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos, bool prefixed,
                            std::vector<SpanCandidate>& out)
{
    auto counts = text_scratch<UrTextCounts>(pos);
    if (counts->arabic_before.size() != chars.size() + 1)
        counts->count(chars);
    number_pass(tagger, chars, pos, out);
    token_pass(tagger, *counts, chars, pos, prefixed, out);
}

bool ur_render_candidate(const UrduTagger&, std::span<const char32_t> chars, std::size_t start,
                         SpanCandidate& candidate)
{
    const UrKind kind = static_cast<UrKind>(candidate.rank);
    if (kind == UrKind::raw_name) {
        candidate.text = "name: \"" + utf8_of(chars, start, candidate.end) + "\"";
        return true;
    }
    ReadingSink sink = ReadingSink::render(candidate.end, candidate.weight, candidate.rank);
    switch (kind) {
    case UrKind::cardinal:
        ur_cardinal_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::decimal:
        ur_decimal_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::fraction:
        ur_fraction_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::money:
        ur_money_tagger(chars.first(candidate.end), start, sink);
        break;
    case UrKind::ordinal:
        ur_ordinal_tagger(chars, candidate.end, start, sink);
        break;
    case UrKind::word:
        ur_word_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    case UrKind::roman:
        ur_roman_tagger(utf8_of(chars, start, candidate.end), candidate.end, sink);
        break;
    default:
        break;
    }
    if (!sink.done())
        return false;
    candidate.text = kind == UrKind::roman ? "roman { " + sink.take_text() + " }" : sink.take_text();
    return true;
}

} // namespace tavro::normaliser::ur
