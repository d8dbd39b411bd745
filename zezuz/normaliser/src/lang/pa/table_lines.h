#pragma once
// The lines of an embedded table text, as every Punjabi table reads them:
// split at line feeds, carriage returns at a line's end dropped, a line
// split at its first tab into its written and spoken forms (the spoken
// form ends at a further tab); a line without a tab is its own written and
// spoken form.

#include <string_view>
#include <type_traits>

namespace tavro::normaliser::pa {

struct PaTableLine {
    std::string_view written;
    std::string_view spoken;
    bool has_tab;
};

// Calls row for every line in order; a row that returns false ends the walk.
template <class Row>
void pa_for_each_line(std::string_view text, Row&& row)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        PaTableLine split{line, line, false};
        if (tab != std::string_view::npos) {
            const std::string_view spoken = line.substr(tab + 1);
            split = {line.substr(0, tab), spoken.substr(0, spoken.find('\t')), true};
        }
        if constexpr (std::is_same_v<decltype(row(split)), bool>) {
            if (!row(split))
                return;
        } else {
            row(split);
        }
    }
}

} // namespace tavro::normaliser::pa
