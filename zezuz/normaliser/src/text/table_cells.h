#pragma once
// The cells of a word table read as what they hold: a number, or a list of
// written forms apart by "|".

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// The whole number a cell starts with; 0 when it starts with none.
inline unsigned cell_number(std::string_view cell)
{
    unsigned value = 0;
    std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return value;
}

// The forms of a cell apart by "|", empty ones left out.
inline std::vector<std::string> cell_forms(std::string_view cell)
{
    std::vector<std::string> forms;
    std::size_t from = 0;
    while (from <= cell.size()) {
        const std::size_t bar = std::min(cell.find('|', from), cell.size());
        if (bar > from)
            forms.emplace_back(cell.substr(from, bar - from));
        from = bar + 1;
    }
    return forms;
}

} // namespace tavro::normaliser
