/*
 * Gives languages and taggers their fallback behaviour; the default sentence verbaliser passes the
 * object itself to the shared one, which calls back into that language's verbalize_token.
 */
#include "language.h"

#include "lang/common/span_matcher.h"
#include "permute.h"

namespace tavro::normaliser {

void Tagger::render(std::span<const char32_t>, std::size_t, SpanCandidate&) const {}

bool Tagger::repeats_offers(std::span<const char32_t>, std::size_t, std::size_t) const
{
    // False is the cautious answer: the lattice goes on asking at pos, whereas a wrong true could
    // lose candidates.
    return false;
}

// Defined here because the header only forward-declares SpanMatcher, and destroying the unique_ptr
// needs the complete type.
Language::Language() = default;
Language::~Language() = default;

Language::Language(std::unique_ptr<const SpanMatcher> matcher) : matcher_(std::move(matcher)) {}

const Tagger* Language::span_matcher() const
{
    return matcher_.get();
}

std::optional<CodePoints> Language::preprocess(std::span<const char32_t>) const
{
    return std::nullopt;
}

std::optional<std::string> Language::verbalize_sentence(const TokenItems& items) const
{
    return verbalize_sentence_shared(*this, items);
}

std::string_view Language::word_separator() const
{
    return " ";
}

std::string Language::postprocess(std::string text) const
{
    return text;
}

std::optional<std::string> verbalize_sentence_shared(const Language& language, const TokenItems& items)
{
    const VerbalizeCheck token = [&](const FieldList& fields) { return language.verbalize_token(fields); };
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const FieldList& item = items[i];
        // One unsuitable item rejects the whole sentence, with no partial text; an empty list
        // yields an empty string, not nullopt.
        if (item.size() != 1 || item[0].kind != TokenField::Kind::nested || item[0].key != "tokens")
            return std::nullopt;
        std::optional<std::string> spoken = permute_verbalize(item[0].children, token);
        if (!spoken)
            return std::nullopt;
        // Tests the index, not out, so an item spoken as nothing still gets its space.
        if (i > 0)
            out.push_back(' ');
        out += *spoken;
    }
    return out;
}

} // namespace tavro::normaliser
