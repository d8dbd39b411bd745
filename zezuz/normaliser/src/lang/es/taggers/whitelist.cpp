#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "tag/fields.h"
#include "text/table_index.h"

namespace tavro::normaliser::es {

// Every key that the text holds at pos, shortest first; spaces of the
// spoken form become no-break spaces so that it stays one word.
void es_scan_whitelist(Chars chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || !in_char_index(es_abbreviation_first_chars(), chars[pos]))
        return;
    PrefixWalk walk = word_table_prefix_walk(es_abbreviations(), chars, pos);
    while (const auto match = word_table_prefix_next(walk))
        sink.emit(pos + match->consumed, es_whitelist_weight, 0,
                  [&] { return name_field(match->entry->spoken).value(); });
}

} // namespace tavro::normaliser::es
