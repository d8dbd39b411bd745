#pragma once
// The German language object: the one tagger set of twelve taggers, the
// span matcher, and the German verbalisers.

#include "lang/de/tagger_set.h"
#include "language.h"

#include <memory>

namespace tavro::normaliser::de {

class GermanLanguage final : public Language {
public:
    GermanLanguage();

    std::string_view code() const override { return "de"; }
    SegmentationProfile segmentation_profile() const override { return {1, 0}; }
    std::span<const Tagger* const> taggers() const override { return {&set_tagger_, 1}; }
    std::optional<std::string> verbalize_token(const FieldList& fields) const override;
    std::optional<std::string> verbalize_sentence(const TokenItems& items) const override;
    std::optional<CodePoints> preprocess(std::span<const char32_t> chars) const override;

    const DeTaggerSet& tagger_set() const { return set_; }

private:
    DeTaggerSet set_;
    const Tagger* set_tagger_ = &set_;
};

// The one German object, built on first use.
const Language& de_language();

} // namespace tavro::normaliser::de
