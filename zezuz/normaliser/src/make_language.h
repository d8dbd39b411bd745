#pragma once
// A language described as data: its code, segmentation profile, taggers in
// order, optional span matcher, token verbaliser and, where it has them, its
// own sentence verbaliser, preparation and finishing. make_language turns
// the description into the Language object the registry hands out.
//
// A new language is one build-once accessor over make_language, one row in
// registry.cpp, one tn_language_checks(xx) call and one tn_embed_tables
// call for its tables (README, "Adding a language").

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

} // namespace tavro::normaliser
