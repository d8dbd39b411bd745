#pragma once
// A language described as data: its code, segmentation profile, taggers in
// order, optional span matcher, token verbaliser and, where it has them, its
// own sentence verbaliser, preparation and finishing. make_language turns
// the description into the Language object the registry hands out.
//
// A new language is one accessor over built_language and its entry in
// TN_LANGUAGE_SLOTS (README, "Adding a language").

#include "built_once.h"
#include "language.h"

#include <memory>
#include <string>
#include <vector>

namespace tavro::normaliser {

struct LanguageDescription {
    std::string code;
    SegmentationProfile profile{0, 0};
    std::vector<std::unique_ptr<const Tagger>> taggers; // run in this order
    std::unique_ptr<const Tagger> span_matcher;          // none: no span matcher
    std::optional<std::string> (*verbalize_token)(const FieldList& fields) = nullptr; // required
    // None: the shared sentence verbaliser over verbalize_token.
    std::optional<std::string> (*verbalize_sentence)(const Language& language, const TokenItems& items) = nullptr;
    std::optional<CodePoints> (*preprocess)(std::span<const char32_t> chars) = nullptr;
    std::string (*postprocess)(std::string text) = nullptr;
    std::string word_separator = " ";
};

// A description without a token verbaliser is a programming error
// (std::invalid_argument).
std::unique_ptr<const Language> make_language(LanguageDescription description);

// The language that build describes, built on first use and shared: the
// body of a language's accessor,
//   const Language& xx_language() { return built_language<build_xx>(); }
template <std::unique_ptr<const Language> (*build)()>
const Language& built_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(build);
    return *language.get();
}

// The first tagger of a language, as the type its description gave it.
template <class T = Tagger>
const T& first_tagger(const Language& language)
{
    return static_cast<const T&>(*language.taggers().front());
}

} // namespace tavro::normaliser
