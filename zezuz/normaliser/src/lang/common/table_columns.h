#pragma once
// A language's word tables read as rows of columns, each table built once:
// every row made into a record (by default of its first columns), the first
// column of every row, or the first two as a pair. A row with
// fewer columns than its table needs is a fault of the embedded table.

#include "built_once.h"
#include "text/word_table.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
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

// The first n columns of a row, moved into a record in their order.
template <class Record, std::size_t n>
Record first_columns(TsvRow& row)
{
    return [&]<std::size_t... i>(std::index_sequence<i...>) {
        return Record{std::move(row[i])...};
    }(std::make_index_sequence<n>());
}

// Every row of a table made into a record, each row with at least the
// given number of columns. Every accessor keeps a reference to its table
// once built: the readers look tables up at every character, where the
// once-only guard would cost more than the look-up.
template <class Record, const char* language, TableText text, std::size_t columns,
          Record (*make)(TsvRow&) = first_columns<Record, columns>>
const std::vector<Record>& table_records()
{
    static const BuiltOnce<std::vector<Record>> table(+[] {
        std::vector<Record> out;
        for (TsvRow& row : table_rows<language>(text(), columns))
            out.push_back(make(row));
        return out;
    });
    static const auto& built = table.get();
    return built;
}

template <class Pair, const char* language, TableText text>
const std::vector<Pair>& table_pairs()
{
    return table_records<Pair, language, text, 2>();
}

template <const char* language, TableText text>
const std::vector<std::string>& table_words()
{
    return table_records<std::string, language, text, 1>();
}

} // namespace tavro::normaliser
