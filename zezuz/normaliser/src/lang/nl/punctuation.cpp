#include "lang/nl/punctuation.h"

#include "text/utf8.h"

#include <string_view>

namespace tavro::normaliser::nl {
namespace {

// The ASCII marks in code-point order (no backslash), then quotes, dashes,
// the ellipsis and the square brackets.
constexpr std::u32string_view punctuation_marks =
    U"!#$%&'()*+,-./:;<=>?@^_`{|}~\"\u00AB\u00BB\u201E\u201C\u201D\u2018\u2019\u2013\u2014\u2026[]";

} // namespace

bool nl_is_punctuation_mark(char32_t c)
{
    return punctuation_marks.find(c) != std::u32string_view::npos;
}

void NlPunctuationTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                  std::vector<SpanCandidate>& out) const
{
    if (nl_is_punctuation_mark(chars[pos]))
        out.push_back({std::string(), static_cast<std::uint32_t>(pos + 1), nl_punctuation_weight, 0});
}

void NlPunctuationTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // The mark is a double quote at most, which a name field holds.
    candidate.text = "name: \"";
    append_utf8(candidate.text, chars[start]);
    candidate.text += '"';
}

} // namespace tavro::normaliser::nl
