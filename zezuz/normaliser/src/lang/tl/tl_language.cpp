/*
 * Assembles the Tagalog language: describe_tl joins the tagger, the span matcher and the
 * verbalising functions, and both accessors go through tl_language.
 */
#include "lang/tl/tl_language.h"

#include "lang/common/span_matcher.h"
#include "lang/tl/verbalizers.h"
#include "make_language.h"

namespace tavro::normaliser::tl {
namespace {

// Equal to number_cost in taggers.cpp, above its time and money costs and below electronic_cost.
constexpr std::int64_t span_matcher_weight = 1'100'000;

LanguageDescription describe_tl()
{
    LanguageDescription tl("tl", {2, 0}, tl_verbalize_token);
    tl.taggers.push_back(std::make_unique<TagalogTagger>());
    tl.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(span_matcher_weight));
    tl.verbalize_sentence = tl_verbalize_sentence;
    return tl;
}

} // namespace

const Tagger& tl_tagger() { return first_tagger(tl_language()); }

const Language& tl_language() { return built_language<describe_tl>(); }

} // namespace tavro::normaliser::tl
