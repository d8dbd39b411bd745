/*
 * Assembles the Danish language from one tagger, a weighted span matcher and a plain-word
 * verbaliser, and gives access to it through da_language.
 */
#include "lang/da/mod.h"

#include "lang/common/span_matcher.h"
#include "make_language.h"

namespace tavro::normaliser::da {
namespace {

constexpr std::int64_t span_matcher_weight = 1'100'000;

std::unique_ptr<const Language> build_da()
{
    LanguageDescription da;
    da.code = "da";
    da.profile = {5, 0};
    da.taggers.push_back(std::make_unique<DanishTagger>());
    da.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(span_matcher_weight));
    da.verbalize_token = verbalize_plain_word;
    return make_language(std::move(da));
}

} // namespace

// Fetches the tagger held by the language instead of creating a second one.
const DanishTagger& da_tagger() { return first_tagger<DanishTagger>(da_language()); }

const Language& da_language() { return built_language<build_da>(); }

} // namespace tavro::normaliser::da
