#include "lang/th/readings.h"

namespace tavro::normaliser::th {

std::vector<DashAt> dashes_after_first(std::string_view text)
{
    std::vector<DashAt> out;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '-')
            out.push_back({i, 1});
        else if (text[i] == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                 (text[i + 2] == '\x93' || text[i + 2] == '\x94'))
            out.push_back({i, 3});
    }
    return out;
}

std::string_view drop_leading_space(std::string_view text)
{
    return text.starts_with(' ') ? text.substr(1) : text;
}

std::string_view drop_trailing_space(std::string_view text)
{
    return text.ends_with(' ') ? text.substr(0, text.size() - 1) : text;
}

std::string_view left_of(std::string_view text, DashAt dash)
{
    return drop_trailing_space(text.substr(0, dash.at));
}

std::string_view right_of(std::string_view text, DashAt dash)
{
    return drop_leading_space(text.substr(dash.at + dash.length));
}

} // namespace tavro::normaliser::th
