#include "tables/shared_rows.h"

#include "built_once.h"
#include "tables/embedded_shared_rows.h"
#include "text/word_table.h"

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

const SharedRows& closing_rows()
{
    static const BuiltOnce<SharedRows> rows(+[] { return read_rows(shared_rows::closing_abbreviations_tsv()); });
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

bool is_closing_abbreviation(std::string_view text)
{
    return closing_rows().set.contains(text);
}

} // namespace tavro::normaliser
