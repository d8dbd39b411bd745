#pragma once
// The items of a date reading, kept on a stack per thread while the date
// grammar is explored depth-first.

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ja {

struct JaDateItem {
    enum class Form : unsigned char { digits, text, range };
    Form form;
    std::size_t first = 0, last = 0; // digits: the digits' span
    std::string_view text;           // text, and the first text of a range
    std::string_view text2;
    std::string_view joiner;
    std::string_view key;
    std::string_view suffix;
};

struct JaDateStack {
    std::vector<JaDateItem> items;
    void clear() { items.clear(); }
};

} // namespace tavro::normaliser::ja
