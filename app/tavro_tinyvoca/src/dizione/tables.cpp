/*
 * Reads plain text tables: rows splits the text into lines and trimmed columns, passing over blank
 * lines and those that begin with "#", and mapping turns the first two columns into keys and
 * values.
 */
#include "tavro_tinyvoca/dizione/tables.hpp"

#include "rule_patterns.hpp"
#include "tavro_tinyvoca/dizione/pyunicode.hpp"

namespace tavro::tinyvoca {

std::vector<TableRow> rows(std::u16string_view text) {
  std::vector<TableRow> out;
  auto lines = detail::rule(detail::P::lineBreaks).split(text);
  // A final line break ends the last line; it does not start another.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string_view line = pyStrip(lines[i]);
    if (line.empty() || line.front() == u'#') continue;
    // Counted from 1 with skipped lines included, so the number matches the line in the source
    // text.
    TableRow row{static_cast<int>(i + 1), {}};
    for (const auto& column : detail::rule(detail::P::columns).split(line)) row.columns.emplace_back(pyStrip(column));
    out.push_back(std::move(row));
  }
  return out;
}

std::map<std::u16string, std::u16string> mapping(std::u16string_view text) {
  std::map<std::u16string, std::u16string> out;
  // A repeated key keeps its last value, a row with one column maps to an empty string, and
  // further columns are ignored.
  for (const auto& row : rows(text)) out[row.columns[0]] = row.columns.size() > 1 ? row.columns[1] : u"";
  return out;
}

}  // namespace tavro::tinyvoca
