#pragma once
// The golden tables' file format: tab-separated rows, '#' comment lines.
// Characters that cannot be told apart on screen are written as escapes
// (\u00A0, \t, \\, \n) and refused raw, so a table says what it holds; the
// inputs are NFC, as the application sends them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::harness {

struct TableRow {
    std::string where; // "file:line"
    std::vector<std::string> fields;
};

struct TableFile {
    std::vector<TableRow> rows;
    std::vector<std::string> problems; // each names the file and line
};

// Calls each(line, where) for every line of the file at path, where being
// "path:number"; false, with the problem "path: the <what> cannot be read",
// when the file cannot be read.
bool for_each_line(const std::string& path, std::string_view what, std::vector<std::string>& problems,
                   const std::function<void(const std::string& line, const std::string& where)>& each);

// Reads rows of `columns` fields (or between min_columns and columns);
// the fields in `input_columns` must be NFC. A missing file is a problem.
TableFile read_table(const std::string& path, std::size_t min_columns, std::size_t columns,
                     std::vector<std::size_t> input_columns);

// Characters a table may hold only as escapes.
bool needs_escape(char32_t c);
// The escaped form used in messages and in tables written by the tools.
std::string escape_field(std::string_view text);
bool is_nfc(std::string_view text);

// Each line of a language's embedded tables (each a name and its text())
// that is not in normal form C, as "table: line": the application sends NFC,
// so a written form in another form could never be met.
template <typename Tables>
std::vector<std::string> lines_not_in_nfc(const Tables& tables)
{
    std::vector<std::string> found;
    for (const auto& table : tables) {
        std::string_view rest = table.text();
        while (!rest.empty()) {
            const std::size_t lf = rest.find('\n');
            const std::string_view line = rest.substr(0, lf);
            if (!is_nfc(line))
                found.push_back(std::string(table.name) + ": " + std::string(line));
            rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
        }
    }
    return found;
}

} // namespace tavro::normaliser::harness
