/*
 * Assembles the Hebrew LanguageDescription from one function tagger per HeKind listed, the word
 * tagger and a span matcher over the Hebrew punctuation text, and he_language returns the Language
 * that built_language makes from it.
 */
#include "lang/he/mod.h"

#include "lang/common/span_matcher.h"
#include "lang/common/verbalisers.h"
#include "lang/he/dispatch.h"
#include "make_language.h"

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

LanguageDescription describe_he()
{
    LanguageDescription he("he", {2, 0}, basic_verbalize_token);
    // Taggers are stored in the order of this list, before the word tagger; a kind left out of it
    // gets no tagger.
    for (const HeKind kind : {HeKind::whitelist, HeKind::date, HeKind::time, HeKind::roman, HeKind::money, HeKind::measure,
                              HeKind::electronic, HeKind::telephone, HeKind::serial, HeKind::fraction, HeKind::decimal,
                              HeKind::ordinal, HeKind::cardinal})
        he.taggers.push_back(std::make_unique<HeFunctionTagger>(kind));
    he.taggers.push_back(std::make_unique<HeWordTagger>());
    he.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new_with_table(he_punctuation_text(), span_matcher_weight));
    return he;
}

} // namespace

const Language& he_language() { return built_language<describe_he>(); }

} // namespace tavro::normaliser::he
