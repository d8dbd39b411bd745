#include "lang/ar/tables.h"

#include "built_once.h"
#include "lang/ar/embedded_tables.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::ar {

const WordTable& ar_abbreviation_table()
{
    static const BuiltOnce<WordTable> table([] { return load_tsv_table(tables::abbreviations_tsv()); });
    return table.get();
}

const WordTable& ar_ordinal_table()
{
    static const BuiltOnce<WordTable> table([] { return load_tsv_table(tables::ordinals_tsv()); });
    return table.get();
}

std::optional<std::string> ar_ordinal_words(unsigned n)
{
    if (n == 0 || n > 999)
        return std::nullopt;
    // Row n - 1 holds n: the table lists 1 to 999 in order.
    return ar_ordinal_table().entries[n - 1].spoken;
}

const RomanContextIndex& ar_roman_context_words()
{
    static const BuiltOnce<RomanContextIndex> index([] {
        RomanContextIndex built;
        for (const TsvRow& row : read_tsv_rows(tables::roman_context_words_tsv())) {
            RomanContextWord entry;
            const CodePoints word = to_code_points(row.at(0));
            if (word.empty())
                continue;
            entry.word.assign(word.begin(), word.end());
            const std::string& word_class = row.at(1);
            std::from_chars(word_class.data(), word_class.data() + word_class.size(), entry.word_class);
            built[entry.word.front()].push_back(std::move(entry));
        }
        return built;
    });
    return index.get();
}

} // namespace tavro::normaliser::ar
