#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "tag/fields.h"
#include "text/table_index.h"

namespace tavro::normaliser::es {
namespace {

// Every key that the text holds at pos, shortest first; spaces of the
// spoken form become no-break spaces so that it stays one word.
void scan_whitelist(Chars chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || !in_char_index(es_abbreviation_first_chars(), chars[pos]))
        return;
    PrefixWalk walk = word_table_prefix_walk(es_abbreviations(), chars, pos);
    while (const auto match = word_table_prefix_next(walk))
        sink.emit(pos + match->consumed, es_whitelist_weight, 0,
                  [&] { return name_field(match->entry->spoken).value(); });
}

} // namespace

void EsWhitelistTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    es_propose_with(scan_whitelist, chars, pos, out);
}

void EsWhitelistTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    es_render_with(scan_whitelist, chars, start, candidate);
}

} // namespace tavro::normaliser::es
