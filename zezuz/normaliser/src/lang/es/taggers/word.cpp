#include "lang/es/mod.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::es {
namespace {

bool is_word_space(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0x00A0;
}

// Every end inside the run of non-space characters at pos that a boundary
// or the end of the text follows.
void scan(Chars chars, std::size_t pos, ReadingSink& sink)
{
    for (std::size_t a = pos; a < chars.size() && !is_word_space(chars[a]); ++a) {
        const std::size_t next = a + 1;
        if ((next == chars.size() || es_is_boundary(chars[next])) && quotable(chars.subspan(pos, next - pos)))
            sink.emit(next, es_word_weight, 0, [&] { return name_field(chars.subspan(pos, next - pos)).value(); });
    }
}

} // namespace

void EsWordTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    es_propose_with(scan, chars, pos, out);
}

void EsWordTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    es_render_with(scan, chars, start, candidate);
}

} // namespace tavro::normaliser::es
