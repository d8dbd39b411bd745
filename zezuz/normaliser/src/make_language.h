#pragma once
// A language described as data: its code, segmentation profile, taggers in
// order, optional span matcher, token verbaliser and, where it has them, its
// own sentence verbaliser, preparation and finishing. make_language turns
// the description into the Language object the registry hands out.
//
// A new language is one function that describes it, one accessor over
// built_language and its entry in TN_LANGUAGE_SLOTS (README, "Adding a
// language").

#include "built_once.h"
#include "language.h"

#include <memory>
#include <string>
#include <vector>

namespace tavro::normaliser {

using TokenVerbalizer = std::optional<std::string> (*)(const FieldList& fields);

struct LanguageDescription {
    LanguageDescription() = default;
    // What every language gives: its code, its profile and how it reads a token.
    LanguageDescription(std::string code, SegmentationProfile profile, TokenVerbalizer verbalize_token)
        : code(std::move(code)), profile(profile), verbalize_token(verbalize_token)
    {
    }

    std::string code;
    SegmentationProfile profile{0, 0};
    std::vector<std::unique_ptr<const Tagger>> taggers; // run in this order
    std::unique_ptr<const Tagger> span_matcher;          // none: no span matcher
    TokenVerbalizer verbalize_token = nullptr; // required
    // None: the shared sentence verbaliser over verbalize_token.
    std::optional<std::string> (*verbalize_sentence)(const Language& language, const TokenItems& items) = nullptr;
    std::optional<CodePoints> (*preprocess)(std::span<const char32_t> chars) = nullptr;
    std::string (*postprocess)(std::string text) = nullptr;
    std::string word_separator = " ";
};

// A description without a token verbaliser is a programming error
// (std::invalid_argument).
std::unique_ptr<const Language> make_language(LanguageDescription description);

// The language that describe describes, built on first use and shared: the
// body of a language's accessor,
//   const Language& xx_language() { return built_language<describe_xx>(); }
template <LanguageDescription (*describe)()>
const Language& built_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(+[] { return make_language(describe()); });
    return *language.get();
}

// A language that derives from Language itself, built on first use and
// shared: the body of its accessor,
//   const Language& xx_language() { return built_language_object<XxLanguage>(); }
template <class Derived>
const Language& built_language_object()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(
        +[]() -> std::unique_ptr<const Language> { return std::make_unique<const Derived>(); });
    return *language.get();
}

// The first tagger of a language, as the type its description gave it.
template <class T = Tagger>
const T& first_tagger(const Language& language)
{
    return static_cast<const T&>(*language.taggers().front());
}

} // namespace tavro::normaliser
