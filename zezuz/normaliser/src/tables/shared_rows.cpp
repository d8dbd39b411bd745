#include "tables/shared_rows.h"

#include "built_once.h"
#include "tables/embedded_shared_rows.h"
#include "text/split.h"
#include "text/word_table.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tavro::normaliser {
namespace {

// The written forms of a one-column table, and a set over them.
struct SharedRows {
    std::vector<std::string> list;
    std::unordered_set<std::string_view> set;
};

SharedRows read_rows(std::string_view text)
{
    SharedRows rows;
    for (TsvRow& row : read_tsv_rows(text))
        rows.list.push_back(std::move(row[0]));
    rows.set.insert(rows.list.begin(), rows.list.end());
    return rows;
}

const SharedRows& chemical_rows()
{
    static const BuiltOnce<SharedRows> rows(+[] { return read_rows(shared_rows::chemical_symbols_tsv()); });
    return rows.get();
}

const SharedRows& extension_rows()
{
    static const BuiltOnce<SharedRows> rows(+[] { return read_rows(shared_rows::file_extensions_tsv()); });
    return rows.get();
}

const SharedRows& domain_rows()
{
    static const BuiltOnce<SharedRows> rows(+[] { return read_rows(shared_rows::top_level_domains_tsv()); });
    return rows.get();
}

// Each closing abbreviation with the codes of the languages it closes a list
// in, none for every language.
using ClosingRows = std::unordered_map<std::string, std::vector<std::string>>;

const ClosingRows& closing_rows()
{
    static const BuiltOnce<ClosingRows> rows(+[] {
        ClosingRows out;
        for (TsvRow& row : read_tsv_rows(shared_rows::closing_abbreviations_tsv())) {
            std::vector<std::string>& codes = out[row[0]];
            // A row without a second column reads as written: every language.
            if (row.size() > 1 && row[1] != row[0])
                for (std::string_view code : split_all(row[1], ','))
                    codes.emplace_back(code);
        }
        return out;
    });
    return rows.get();
}

std::vector<UrlPrefix> read_url_prefixes()
{
    std::vector<UrlPrefix> prefixes;
    for (const WordTableEntry& row : load_tsv_table(shared_rows::url_prefixes_tsv()).entries)
        prefixes.push_back({row.written, row.spoken, row.weight});
    return prefixes;
}

} // namespace

const std::vector<std::string>& top_level_domains()
{
    return domain_rows().list;
}

bool is_top_level_domain(std::string_view text)
{
    return domain_rows().set.contains(text);
}

const std::vector<UrlPrefix>& url_prefixes()
{
    static const BuiltOnce<std::vector<UrlPrefix>> prefixes(read_url_prefixes);
    return prefixes.get();
}

const std::vector<std::string>& chemical_symbols()
{
    return chemical_rows().list;
}

bool is_chemical_symbol(std::string_view text)
{
    return chemical_rows().set.contains(text);
}

const std::vector<std::string>& file_extensions()
{
    return extension_rows().list;
}

bool is_file_extension(std::string_view text)
{
    return extension_rows().set.contains(text);
}

bool is_closing_abbreviation(std::string_view text, std::string_view code)
{
    const auto row = closing_rows().find(std::string(text));
    return row != closing_rows().end() &&
           (row->second.empty() || std::find(row->second.begin(), row->second.end(), code) != row->second.end());
}

} // namespace tavro::normaliser
