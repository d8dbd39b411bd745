/*
 * Assembles the Greek language description and hands out the built language and its classifier.
 */
#include "lang/el/mod.h"

#include "lang/common/verbalisers.h"
#include "make_language.h"

namespace tavro::normaliser::el {
namespace {

std::unique_ptr<const Language> build_el()
{
    LanguageDescription el;
    el.code = "el";
    el.profile = {4, 0};
    el.taggers.push_back(std::make_unique<ElClassifier>());
    el.span_matcher = std::make_unique<ElPunctuationMatcher>();
    el.verbalize_token = basic_verbalize_token;
    return make_language(std::move(el));
}

} // namespace

const ElClassifier& el_classifier()
{
    // The cast is unchecked: it relies on build_el adding ElClassifier before any other tagger.
    return static_cast<const ElClassifier&>(*el_language().taggers().front());
}

const Language& el_language() { return built_language<build_el>(); }

} // namespace tavro::normaliser::el
