// The last resort: every word of a whitespace-free chunk, passed on as
// written at a weight no other reading reaches.

#include "lang/pl/frame.h"
#include "lang/common/span_white.h"
#include "lang/pl/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::pl {

void PlFallbackWordTagger::propose(std::span<const char32_t> chars, std::size_t pos,
                                   std::vector<SpanCandidate>& out) const
{
    // Only where the text or white space before it begins one. After a mark
    // the one way on to a word is the span matcher's punctuation (a word
    // after a word needs a mark or a space between them), and the word
    // from where that punctuation began reaches the same ends for less, so
    // no word from here is ever chosen; offering every end from every mark
    // of a run cost the square of its length.
    if (pos > 0 && !is_span_white(chars[pos - 1]))
        return;
    const auto accept = [](char32_t c, std::string_view) { return !is_span_white(c); };
    const auto evaluate = [](std::size_t end, std::string_view, std::vector<SpanCandidate>& found) {
        push_deferred(found, end, pl_word_weight);
    };
    run_frame(chars, pos, out, {pl_word_weight}, accept, evaluate);
}

void PlFallbackWordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    if (auto text = name_field(chars.subspan(start, candidate.end - start)))
        candidate.text = std::move(*text);
}

} // namespace tavro::normaliser::pl
