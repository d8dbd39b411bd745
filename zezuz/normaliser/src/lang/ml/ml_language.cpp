#include "lang/ml/ml_language.h"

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

LanguageDescription describe_ml()
{
    LanguageDescription ml("ml", {2, 0}, ml_verbalize_fields);
    ml.taggers.push_back(std::make_unique<MalayalamMatcher>());
    ml.span_matcher = std::make_unique<MalayalamPunctuationMatcher>();
    return ml;
}

} // namespace

MalayalamPunctuationMatcher::MalayalamPunctuationMatcher() : marks_(span_matcher_new_plain(span_weight)) {}

void MalayalamPunctuationMatcher::propose(std::span<const char32_t> chars, std::size_t pos,
                                          std::vector<SpanCandidate>& out) const
{
    const std::size_t first = out.size();
    scan_special_span(marks_, chars, pos, alone_characters, out);
    // Markup that holds a character read on its own is no markup.
    if (chars[pos] != '<' || out.size() == first)
        return;
    // Only markup holds more than one character and one read alone.
    std::uint32_t longest = 0;
    for (std::size_t k = first; k < out.size(); ++k)
        longest = std::max(longest, out[k].end);
    const auto alone = std::find_if(chars.begin() + static_cast<std::ptrdiff_t>(pos),
                                    chars.begin() + static_cast<std::ptrdiff_t>(longest), reads_alone);
    const auto first_alone = static_cast<std::size_t>(alone - chars.begin());
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                             [&](const SpanCandidate& c) { return c.end > pos + 1 && c.end > first_alone; }),
              out.end());
}

void MalayalamPunctuationMatcher::render(std::span<const char32_t> chars, std::size_t start,
                                         SpanCandidate& candidate) const
{
    render_special_span(chars, start, candidate);
}

// Inside a run, a position offers the ends of the rest of the run, which
// the run's start offered too; a character read alone starts a run of its
// own, and its run ends where it does.
bool MalayalamPunctuationMatcher::repeats_offers(std::span<const char32_t> chars, std::size_t start,
                                                 std::size_t pos) const
{
    return start < pos && pos < chars.size() && !reads_alone(chars[start]) && !reads_alone(chars[pos]) &&
           marks_.repeats_offers(chars, start, pos);
}

const Language& ml_language() { return built_language<describe_ml>(); }

const MalayalamMatcher& ml_matcher()
{
    return static_cast<const MalayalamMatcher&>(*ml_language().taggers()[0]);
}

} // namespace tavro::normaliser::ml
