/*
 * Adapts a LanguageDescription, a bundle of function pointers and owned taggers, to the Language
 * interface. make_language refuses a description without a token verbaliser, then moves it into
 * the adapter, which forwards calls and falls back to a default where an optional function is
 * null. The description doesn't change after construction, so the views and pointers handed out
 * last as long as the language object.
 */
#include "make_language.h"

#include <stdexcept>

namespace tavro::normaliser {
namespace {

class DescribedLanguage final : public Language {
public:
    explicit DescribedLanguage(LanguageDescription description) : d_(std::move(description))
    {
        // taggers() returns a span of plain pointers, and the vector of unique_ptrs can't be
        // viewed as one, so a parallel list is kept in the same order.
        for (const auto& tagger : d_.taggers)
            tagger_list_.push_back(tagger.get());
    }

    std::string_view code() const override { return d_.code; }
    SegmentationProfile segmentation_profile() const override { return d_.profile; }
    std::span<const Tagger* const> taggers() const override { return tagger_list_; }
    const Tagger* span_matcher() const override { return d_.span_matcher.get(); }
    std::optional<CodePoints> preprocess(std::span<const char32_t> chars) const override
    {
        return d_.preprocess != nullptr ? d_.preprocess(chars) : std::nullopt;
    }
    std::optional<std::string> verbalize_token(const FieldList& fields) const override
    {
        // No null test here: make_language has already thrown for a null pointer.
        return d_.verbalize_token(fields);
    }
    std::optional<std::string> verbalize_sentence(const TokenItems& items) const override
    {
        return d_.verbalize_sentence != nullptr ? d_.verbalize_sentence(*this, items)
                                                : verbalize_sentence_shared(*this, items);
    }
    std::string_view word_separator() const override { return d_.word_separator; }
    std::string postprocess(std::string text) const override
    {
        return d_.postprocess != nullptr ? d_.postprocess(std::move(text)) : text;
    }

private:
    LanguageDescription d_;
    std::vector<const Tagger*> tagger_list_;
};

} // namespace

std::unique_ptr<const Language> make_language(LanguageDescription description)
{
    if (description.verbalize_token == nullptr)
        throw std::invalid_argument("a language needs a token verbaliser");
    return std::make_unique<DescribedLanguage>(std::move(description));
}

} // namespace tavro::normaliser
