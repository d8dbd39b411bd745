#include "lang/bn/mod.h"

#include "built_once.h"
#include "lang/bn/tagger.h"
#include "lang/bn/verbalisers.h"
#include "make_language.h"

namespace tavro::normaliser::bn {
namespace {

std::unique_ptr<const Language> build_bn()
{
    LanguageDescription bn;
    bn.code = "bn";
    bn.profile = {0, 0};
    bn.taggers.push_back(std::make_unique<BnTagger>());
    bn.span_matcher =
        std::make_unique<SpanMatcher>(span_matcher_new_with_table(bn_punctuation, bn_span_matcher_weight));
    bn.verbalize_token = bn_verbalize_token;
    return make_language(std::move(bn));
}

} // namespace

const Language& bn_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(build_bn);
    return *language.get();
}

const Tagger& bn_tagger()
{
    return *bn_language().taggers().front();
}

} // namespace tavro::normaliser::bn
