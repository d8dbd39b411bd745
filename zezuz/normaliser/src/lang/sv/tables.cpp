#include "lang/sv/tables.h"

#include "built_once.h"
#include "lang/sv/embedded_tables.h"

namespace tavro::normaliser::sv {
namespace {

using TableText = std::string_view (*)();

template <TableText text>
const WordTable& word_table()
{
    static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(text()); });
    return table.get();
}

template <TableText text>
const SvRowsByFirstChar& rows_by_first_char()
{
    static const BuiltOnce<SvRowsByFirstChar> rows(+[] {
        SvRowsByFirstChar by_first;
        for (const WordTableEntry& entry : load_tsv_table(text()).entries) {
            CodePoints written = to_code_points(entry.written);
            if (!written.empty())
                by_first[written.front()].push_back({std::move(written), entry.spoken});
        }
        return by_first;
    });
    return rows.get();
}

} // namespace

const WordTable& sv_abbreviations()
{
    return word_table<tables::abbreviations_tsv>();
}

const WordTable& sv_magnitude_words()
{
    return word_table<tables::magnitude_words_tsv>();
}

const WordTable& sv_magnitude_abbreviations()
{
    return word_table<tables::magnitude_abbreviations_tsv>();
}

const WordTable& sv_operators()
{
    return word_table<tables::operators_tsv>();
}

const WordTable& sv_greek_lower()
{
    return word_table<tables::greek_lower_tsv>();
}

const WordTable& sv_greek_upper()
{
    return word_table<tables::greek_upper_tsv>();
}

const SvRowsByFirstChar& sv_roman_context_words()
{
    return rows_by_first_char<tables::roman_context_words_tsv>();
}

const SvRowsByFirstChar& sv_regnal_names()
{
    return rows_by_first_char<tables::regnal_names_tsv>();
}

} // namespace tavro::normaliser::sv
