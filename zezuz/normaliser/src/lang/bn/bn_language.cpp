/*
 * Builds the Bengali language object from one tagger, the token verbalizer and a span matcher over
 * Bengali punctuation; the tagger getter takes its tagger from that same object, so the two
 * accessors agree.
 */
#include "lang/bn/bn_language.h"

#include "lang/bn/tagger.h"
#include "lang/bn/verbalizers.h"
#include "make_language.h"

namespace tavro::normaliser::bn {
namespace {

LanguageDescription describe_bn()
{
    LanguageDescription bn("bn", {0, 0}, bn_verbalize_token);
    bn.taggers.push_back(std::make_unique<BnTagger>());
    bn.span_matcher =
        std::make_unique<SpanMatcher>(span_matcher_new_with_table(bn_punctuation, bn_span_matcher_weight));
    return bn;
}

} // namespace

const Language& bn_language() { return built_language<describe_bn>(); }

const Tagger& bn_tagger() { return first_tagger(bn_language()); }

} // namespace tavro::normaliser::bn
