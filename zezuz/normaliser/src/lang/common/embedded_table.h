#pragma once
// An embedded table (lang/<code>/embedded_tables.h), read at its first use
// and shared: as its rows, as a word table, or by a reader of the
// language's own (a function of the table's text).

#include "built_once.h"
#include "text/word_table.h"

#include <string_view>
#include <vector>

namespace tavro::normaliser {

template <std::string_view (*Text)()>
const std::vector<TsvRow>& embedded_rows()
{
    static const BuiltOnce<std::vector<TsvRow>> rows([] { return read_tsv_rows(Text()); });
    return rows.get();
}

template <std::string_view (*Text)()>
const WordTable& embedded_word_table()
{
    static const BuiltOnce<WordTable> table([] { return load_tsv_table(Text()); });
    return table.get();
}

template <auto Read, std::string_view (*Text)()>
const auto& embedded_table()
{
    static const BuiltOnce<decltype(Read(Text()))> table([] { return Read(Text()); });
    return table.get();
}

} // namespace tavro::normaliser
