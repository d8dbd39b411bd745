#pragma once
// The English language object: the tagger group, the span matcher, the token
// verbalisers and the post-processing.

#include "lang/en/tagger_group.h"
#include "language.h"

#include <memory>

namespace tavro::normaliser::en {

class EnglishLanguage final : public Language {
public:
    EnglishLanguage();

    std::string_view code() const override { return "en"; }
    SegmentationProfile segmentation_profile() const override { return {0, 0}; }
    std::span<const Tagger* const> taggers() const override { return {&group_tagger_, 1}; }
    std::optional<CodePoints> preprocess(std::span<const char32_t> chars) const override;
    std::optional<std::string> verbalize_token(const FieldList& fields) const override;
    std::optional<std::string> verbalize_sentence(const TokenItems& items) const override;
    std::string postprocess(std::string text) const override;

    const EnglishTaggerGroup& group() const { return group_; }

private:
    EnglishTaggerGroup group_;
    const Tagger* group_tagger_ = &group_;
};

// The one English object, built on first use.
const Language& en_language();

} // namespace tavro::normaliser::en
