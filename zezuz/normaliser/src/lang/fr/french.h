#pragma once
// The French language object: one tagger group, the special-span tagger
// and the token verbaliser. Numbers reach the verbaliser already spelled.

#include "lang/common/span_matcher.h"
#include "lang/common/number_units.h"
#include "lang/common/telephone_shapes.h"
#include "lang/fr/tagger_group.h"
#include "language.h"

#include <array>
#include <memory>

namespace tavro::normaliser::fr {

// The span matcher proposes only where neither a word nor a number can
// start: not at a space, an ASCII digit or an ASCII letter.
class FrenchSpanTagger final : public Tagger {
public:
    explicit FrenchSpanTagger(SpanMatcher matcher) : matcher_(std::move(matcher)) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override;

private:
    SpanMatcher matcher_;
};

class FrenchLanguage final : public Language {
public:
    FrenchLanguage();

    std::string_view code() const override { return "fr"; }
    SegmentationProfile segmentation_profile() const override { return {6, 0}; }
    std::span<const Tagger* const> taggers() const override { return taggers_; }
    const Tagger* span_matcher() const override { return &span_tagger_; }
    std::optional<std::string> verbalize_token(const FieldList& fields) const override;
    std::optional<std::string> verbalize_sentence(const TokenItems& items) const override;
    std::optional<CodePoints> preprocess(std::span<const char32_t> chars) const override;

    const FrenchTaggerGroup& group() const { return group_; }

private:
    FrenchTaggerGroup group_;
    NumberUnitTagger units_;
    TelephoneShapeTagger telephones_;
    const std::array<const Tagger*, 3> taggers_{&group_, &units_, &telephones_};
    FrenchSpanTagger span_tagger_;
};

// The one French object, built on first use.
const Language& fr_language();

} // namespace tavro::normaliser::fr
