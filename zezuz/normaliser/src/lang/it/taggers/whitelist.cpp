#include "built_once.h"
#include "lang/it/embedded_tables.h"
#include "lang/it/taggers/taggers.h"
#include "tag/fields.h"
#include "text/word_table.h"

namespace tavro::normaliser::it {
namespace {

// Abbreviations and signs with the words they stand for; case matters.
const WordTable& whitelist_table()
{
    static const BuiltOnce<WordTable> table(+[] {
        TsvOptions options;
        options.drop_carriage_return = true;
        return load_tsv_table(tables::whitelist_tsv(), options);
    });
    return table.get();
}

} // namespace

// No word boundary is tested: the lattice decides which readings join.
void ItWhitelistTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    PrefixWalk walk = word_table_prefix_walk(whitelist_table(), chars, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        const WordTableEntry& entry = *match->entry;
        sink.emit(pos + match->consumed, entry.weight, [&] { return name_field(entry.spoken).value(); });
    }
}

} // namespace tavro::normaliser::it
