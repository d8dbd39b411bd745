/*
 * Assembles the language from a composite tagger, a punctuation span matcher and two verbalisers;
 * both accessors go through the one build function, so the tagger comes from the language object
 * and not from a second build.
 */
#include "lang/pa/pa_language.h"

#include "lang/common/span_matcher.h"
#include "lang/pa/composite.h"
#include "lang/pa/verbalize.h"
#include "make_language.h"

namespace tavro::normaliser::pa {
namespace {

// The last two marks take three bytes each in UTF-8, so this is a set of code points, not of
// bytes.
constexpr std::string_view punctuation = "!#%&'()*+,-./:;<=>?@^_`{|}~\"।॥";
constexpr std::int64_t span_matcher_weight = 2100000;

LanguageDescription describe_pa()
{
    LanguageDescription pa("pa", {0, 0}, pa_verbalize_token);
    pa.taggers.push_back(std::make_unique<PaCompositeTagger>());
    pa.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new_with_table(punctuation, span_matcher_weight));
    pa.verbalize_sentence = pa_verbalize_sentence;
    return pa;
}

} // namespace

const Language& pa_language() { return built_language<describe_pa>(); }

const Tagger& pa_tagger() { return first_tagger(pa_language()); }

} // namespace tavro::normaliser::pa
