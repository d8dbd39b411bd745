#pragma once
// Small byte-level helpers the Norwegian readers share for cutting a span's
// text: prefixes and endings, splits that drop one space beside a mark, and
// the signs and dashes every reader treats alike.

#include "lang/common/minus_sign.h"
#include "lang/common/one_space.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::nb {

// The parts on either side of a mark of `length` bytes at `at`, each less
// the one space next to the mark.
inline std::pair<std::string_view, std::string_view> split_around(std::string_view text, std::size_t at,
                                                                  std::size_t length)
{
    return {drop_one_trailing_space(text.substr(0, at)), drop_one_leading_space(text.substr(at + length))};
}

// The length of the range dash ("-", "–", "—") at byte i, or 0.
inline std::size_t dash_at(std::string_view text, std::size_t i)
{
    if (text[i] == '-')
        return 1;
    if (text.substr(i, 3) == "\u2013" || text.substr(i, 3) == "\u2014")
        return 3;
    return 0;
}

// The pieces between every two marks; an empty piece where marks meet.
// With most_pieces, the split stops at one piece more than that (the rest
// of the text in it), so that a reader taking a few pieces does not cut a
// long run of marks into hundreds.
inline std::vector<std::string_view> split_at(std::string_view text, char mark,
                                              std::size_t most_pieces = std::string_view::npos)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = pieces.size() < most_pieces ? text.find(mark, start) : std::string_view::npos;
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Calls visit(left, right) for every range dash of the text, left to right,
// with the parts on either side of it.
template <class Visit>
void for_each_dash_split(std::string_view text, Visit&& visit)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (const std::size_t dash = dash_at(text, i)) {
            const auto [left, right] = split_around(text, i, dash);
            visit(left, right);
        }
}

inline std::string joined(std::string_view a, std::string_view between, std::string_view b)
{
    std::string out;
    out.reserve(a.size() + between.size() + b.size());
    out += a;
    out += between;
    out += b;
    return out;
}

} // namespace tavro::normaliser::nb
