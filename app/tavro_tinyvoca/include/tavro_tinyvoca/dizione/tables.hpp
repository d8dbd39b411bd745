#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The voice's text tables: one row per line that is neither blank nor a
// comment ("#"), columns separated by tabs or by two or more spaces.
namespace tavro::tinyvoca {

struct TableRow {
  int line = 0;  // 1-based; blank and comment lines count
  std::vector<std::u16string> columns;
};

std::vector<TableRow> rows(std::u16string_view text);
// Column 1 to column 2 ("" for a row of one column); a later row wins.
std::map<std::u16string, std::u16string> mapping(std::u16string_view text);

}  // namespace tavro::tinyvoca
