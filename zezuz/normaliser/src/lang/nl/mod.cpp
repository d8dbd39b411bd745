#include "lang/nl/mod.h"

#include "lang/common/verbalisers.h"
#include "lang/nl/punctuation.h"
#include "lang/nl/tagger.h"
#include "make_language.h"

namespace tavro::normaliser::nl {
namespace {

LanguageDescription describe_nl()
{
    LanguageDescription nl("nl", {2, 0}, basic_verbalize_token);
    nl.taggers.push_back(std::make_unique<NlTagger>());
    nl.span_matcher = std::make_unique<NlPunctuationTagger>();
    return nl;
}

} // namespace

const Language& nl_language() { return built_language<describe_nl>(); }

} // namespace tavro::normaliser::nl
