/*
 * Splits spans at dashes and counts their characters for the Thai class steps; the sides of a dash
 * are views into the caller's text.
 */
#include "lang/th/readings.h"

#include "lang/common/one_space.h"
#include "text/utf8.h"

namespace tavro::normaliser::th {

std::vector<DashAt> dashes_after_first(std::string_view text)
{
    std::vector<DashAt> out;
    // Starting at 1 keeps a leading minus from counting as a dash. Stepping by bytes works because
    // neither "-" nor the byte E2 occurs inside another UTF-8 character.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '-')
            out.push_back({i, 1});
        else if (text[i] == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
                 (text[i + 2] == '\x93' || text[i + 2] == '\x94'))
            out.push_back({i, 3});
    }
    return out;
}

std::size_t char_count(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t length = 0;
        decode_at(text, i, length);
        i += length;
    }
    return count;
}

std::string_view left_of(std::string_view text, DashAt dash)
{
    return drop_one_trailing_space(text.substr(0, dash.at));
}

std::string_view right_of(std::string_view text, DashAt dash)
{
    return drop_one_leading_space(text.substr(dash.at + dash.length));
}

} // namespace tavro::normaliser::th
