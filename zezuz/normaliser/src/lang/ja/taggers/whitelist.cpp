// Abbreviations, signs and Greek letters read as words ("Mr." is ミスター).

#include "lang/common/reading_sink.h"
#include "lang/ja/tables.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "tag/fields.h"

namespace tavro::normaliser::ja {

void ja_whitelist_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    // Keys are looked up only from ! (U+0021) to ω (U+03C9); a new table entry that starts outside
    // this range is not found until the range is widened.
    if (chars[p] < 0x21 || chars[p] > 0x3C9)
        return;
    PrefixWalk walk = word_table_prefix_walk(ja_whitelist_table(), chars, p);
    // Each match is offered with its own end, leaving the choice between a short and a long one to
    // the path costs.
    while (const auto match = word_table_prefix_next(walk)) {
        const WordTableEntry& entry = *match.value().entry;
        sink.emit(p + match.value().consumed, ja_w_whitelist + entry.weight, 0,
                  [&] { return name_field(entry.spoken).value_or(std::string()); });
    }
}

} // namespace tavro::normaliser::ja
