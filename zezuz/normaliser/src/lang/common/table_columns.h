#pragma once
// A language's word tables read as rows of columns, each table built once:
// the first column of every row, or the first two as a pair. A row with
// fewer columns than its table needs is a fault of the embedded table.

#include "built_once.h"
#include "text/word_table.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

using TableText = std::string_view (*)();

// The rows of a table, each with at least the given number of columns; the
// language names the table in the fault.
template <const char* language>
std::vector<TsvRow> table_rows(std::string_view text, std::size_t columns)
{
    std::vector<TsvRow> rows = read_tsv_rows(text);
    for (const TsvRow& row : rows)
        if (row.size() < columns)
            throw std::logic_error(std::string("a ") + language + " table row lacks a column");
    return rows;
}

// Every accessor keeps a reference to its table once built: the readers
// look tables up at every character, where the once-only guard would cost
// more than the look-up.
template <class Pair, const char* language, TableText text>
const std::vector<Pair>& table_pairs()
{
    static const BuiltOnce<std::vector<Pair>> table(+[] {
        std::vector<Pair> out;
        for (TsvRow& row : table_rows<language>(text(), 2))
            out.push_back({std::move(row[0]), std::move(row[1])});
        return out;
    });
    static const auto& built = table.get();
    return built;
}

template <const char* language, TableText text>
const std::vector<std::string>& table_words()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        std::vector<std::string> out;
        for (TsvRow& row : table_rows<language>(text(), 1))
            out.push_back(std::move(row[0]));
        return out;
    });
    static const auto& built = table.get();
    return built;
}

} // namespace tavro::normaliser
