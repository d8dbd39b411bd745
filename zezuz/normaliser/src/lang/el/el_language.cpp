#include "lang/el/el_language.h"

#include "lang/common/verbalizers.h"
#include "make_language.h"

namespace tavro::normaliser::el {
namespace {

LanguageDescription describe_el()
{
    LanguageDescription el("el", {4, 0}, basic_verbalize_token);
    el.taggers.push_back(std::make_unique<ElClassifier>());
    el.span_matcher = std::make_unique<ElPunctuationMatcher>();
    return el;
}

} // namespace

const ElClassifier& el_classifier()
{
    return static_cast<const ElClassifier&>(*el_language().taggers().front());
}

const Language& el_language() { return built_language<describe_el>(); }

} // namespace tavro::normaliser::el
