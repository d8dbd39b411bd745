#include "lang/da/da_language.h"

#include "lang/common/span_matcher.h"
#include "make_language.h"

namespace tavro::normaliser::da {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

LanguageDescription describe_da()
{
    LanguageDescription da("da", {5, 0}, verbalize_plain_word);
    da.taggers.push_back(std::make_unique<DanishTagger>());
    da.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(span_matcher_weight));
    return da;
}

} // namespace

const DanishTagger& da_tagger() { return first_tagger<DanishTagger>(da_language()); }

const Language& da_language() { return built_language<describe_da>(); }

} // namespace tavro::normaliser::da
