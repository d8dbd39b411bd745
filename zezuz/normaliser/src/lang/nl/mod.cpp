#include "lang/nl/mod.h"

#include "lang/common/verbalisers.h"
#include "lang/nl/punctuation.h"
#include "lang/nl/tagger.h"
#include "make_language.h"

namespace tavro::normaliser::nl {
namespace {

std::unique_ptr<const Language> build_nl()
{
    LanguageDescription nl;
    nl.code = "nl";
    nl.profile = {2, 0};
    nl.taggers.push_back(std::make_unique<NlTagger>());
    nl.span_matcher = std::make_unique<NlPunctuationTagger>();
    nl.verbalize_token = basic_verbalize_token;
    return make_language(std::move(nl));
}

} // namespace

const Language& nl_language() { return built_language<build_nl>(); }

} // namespace tavro::normaliser::nl
