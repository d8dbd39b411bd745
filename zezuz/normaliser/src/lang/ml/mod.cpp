/*
 * Builds the Malayalam language object and defines its punctuation matcher. build_ml puts together
 * the description that make_language turns into a Language, ml_language keeps the one instance,
 * and ml_matcher hands out the word matcher held inside it.
 */
#include "lang/ml/mod.h"

#include "built_once.h"
#include "lang/ml/verbalize.h"
#include "make_language.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ml {
namespace {

constexpr std::int64_t span_weight = 1'100'000;
constexpr std::array<char32_t, 6> alone_characters{U'~', U'\u00A7', U'\u00B6', U'%', U'&', U'\u2030'};

bool reads_alone(char32_t c)
{
    return std::find(alone_characters.begin(), alone_characters.end(), c) != alone_characters.end();
}

std::unique_ptr<const Language> build_ml()
{
    LanguageDescription ml;
    ml.code = "ml";
    ml.profile = {2, 0};
    // ml_matcher casts the tagger at index 0 without a check, so this one has to stay first.
    ml.taggers.push_back(std::make_unique<MalayalamMatcher>());
    ml.span_matcher = std::make_unique<MalayalamPunctuationMatcher>();
    ml.verbalize_token = ml_verbalize_fields;
    return make_language(std::move(ml));
}

} // namespace

MalayalamPunctuationMatcher::MalayalamPunctuationMatcher() : marks_(span_matcher_new_plain(span_weight)) {}

void MalayalamPunctuationMatcher::propose(std::span<const char32_t> chars, std::size_t pos,
                                          std::vector<SpanCandidate>& out) const
{
    // The vector may already hold candidates; those before this index are left alone.
    const std::size_t first = out.size();
    scan_special_span(marks_, chars, pos, alone_characters, out);
    // Markup that holds a character read on its own is no markup.
    const auto markup_with_alone = [&](const SpanCandidate& candidate) {
        // The end is exclusive and counts from the start of chars. With pos 4, "<a&b>" ends at 9
        // and is dropped for its "&", while a lone "&" ends at 5 and stays.
        return candidate.end > pos + 1 && std::any_of(chars.begin() + static_cast<std::ptrdiff_t>(pos),
                                                      chars.begin() + static_cast<std::ptrdiff_t>(candidate.end),
                                                      reads_alone);
    };
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), markup_with_alone),
              out.end());
}

void MalayalamPunctuationMatcher::render(std::span<const char32_t> chars, std::size_t start,
                                         SpanCandidate& candidate) const
{
    render_special_span(chars, start, candidate);
}

const Language& ml_language()
{
    // The static outlives the call, so the returned reference stays valid for later callers.
    static const BuiltOnce<std::unique_ptr<const Language>> language(build_ml);
    return *language.get();
}

const MalayalamMatcher& ml_matcher()
{
    return static_cast<const MalayalamMatcher&>(*ml_language().taggers()[0]);
}

} // namespace tavro::normaliser::ml
