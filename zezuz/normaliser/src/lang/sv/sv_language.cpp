/*
 * Puts the Swedish tagger, span matcher, verbalisers and preprocessing step together in one shared
 * Language object. The tagger works in two steps: propose collects the candidates at a position,
 * and render later fills in the words of a candidate that has none yet.
 */
#include "lang/sv/sv_language.h"

#include "lang/common/rewrites_in_turn.h"
#include "lang/common/span_matcher.h"
#include "lang/sv/driver.h"
#include "lang/sv/one_before_names.h"
#include "lang/sv/scores.h"
#include "lang/sv/verbalize.h"
#include "lang/sv/word_starts.h"
#include "text_scratch.h"
#include "make_language.h"

namespace tavro::normaliser::sv {
namespace {

// "1 minut" is "en minut"; then scores.
std::optional<CodePoints> sv_preprocess(std::span<const char32_t> chars)
{
    return rewrite_in_turn(chars, sv_one_before_common_names, sv_join_scores);
}

LanguageDescription describe_sv()
{
    LanguageDescription sv("sv", {0, 0}, sv_verbalize_token);
    sv.taggers.push_back(std::make_unique<SvTagger>());
    sv.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(sv_span_matcher_weight));
    sv.verbalize_sentence = sv_verbalize_sentence;
    sv.preprocess = sv_preprocess;
    return sv;
}

} // namespace

void SvTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    auto starts = text_scratch<SvWordStarts>(pos);
    const bool words = starts->words_from(chars, pos);
    // `out` may already hold candidates from elsewhere; only those added from this index on are
    // reported to `starts`. The word check comes before the readers run because they take its
    // answer.
    const std::size_t first = out.size();
    ReadingSink sink = ReadingSink::collect(out);
    sv_propose_at(chars, pos, sink, true, words);
    starts->offered(pos, std::span<const SpanCandidate>(out).subspan(first));
}

void SvTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    if (auto text = sv_materialize_at(chars, start, candidate, true))
        candidate.text = std::move(*text);
}

// Relies on describe_sv adding SvTagger as the first tagger.
const Tagger& sv_tagger() { return first_tagger(sv_language()); }

const Language& sv_language() { return built_language<describe_sv>(); }

} // namespace tavro::normaliser::sv
