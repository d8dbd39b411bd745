/*
 * Assembles the Tagalog language from its tagger, span matcher and two verbalizer functions, and
 * gives access to it and to its tagger.
 */
#include "lang/tl/mod.h"

#include "lang/common/span_matcher.h"
#include "lang/tl/verbalizers.h"
#include "make_language.h"

namespace tavro::normaliser::tl {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

std::unique_ptr<const Language> build_tl()
{
    LanguageDescription tl;
    tl.code = "tl";
    tl.profile = {2, 0};
    // tl_tagger returns the first tagger of the language, so this one has to stay at the front of
    // the list.
    tl.taggers.push_back(std::make_unique<TagalogTagger>());
    tl.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(span_matcher_weight));
    tl.verbalize_token = tl_verbalize_token;
    tl.verbalize_sentence = tl_verbalize_sentence;
    return make_language(std::move(tl));
}

} // namespace

const Tagger& tl_tagger() { return first_tagger(tl_language()); }

const Language& tl_language() { return built_language<build_tl>(); }

} // namespace tavro::normaliser::tl
