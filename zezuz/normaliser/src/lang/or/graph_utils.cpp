/*
 * Character tests and text cuts that the Odia readers build on. The character tests work on
 * decoded code points, while the cuts work on UTF-8 bytes and return views into the caller's text,
 * which must outlive them.
 */
#include "lang/or/graph_utils.h"

#include "lang/common/one_space.h"
#include "text/utf8.h"

namespace tavro::normaliser::odia {

bool or_is_digit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= 0x0B66 && c <= 0x0B6F);
}

int or_digit_of(char32_t c)
{
    // ASCII digits lie below the Odia block, so one comparison tells the scripts apart; 0x0B6A,
    // for instance, gives 4.
    return c <= U'9' ? static_cast<int>(c - U'0') : static_cast<int>(c - 0x0B66);
}

bool or_is_punctuation(char32_t c)
{
    if (c < 0x80)
        return c > U' ' && c < 0x7F && c != U'\\' && !(c >= U'0' && c <= U'9') && !(c >= U'A' && c <= U'Z') &&
               !(c >= U'a' && c <= U'z');
    switch (c) {
    case 0x00AB:
    case 0x00BB:
    case 0x0964:
    case 0x0965:
    case 0x2013:
    case 0x2014:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2026:
        return true;
    default:
        return false;
    }
}

bool or_is_boundary_char(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == 0x00A0 || or_is_punctuation(c);
}

std::vector<OrSplit> or_dash_splits(std::string_view text, std::size_t from, bool trim)
{
    std::vector<OrSplit> splits;
    for (std::size_t i = from; i < text.size(); ++i) {
        std::size_t width = 0;
        // A hyphen is one byte and the two longer dashes are three bytes each in UTF-8. Near the
        // end of the text compare shortens its range, so a cut-off tail simply fails to match.
        if (text[i] == '-')
            width = 1;
        else if (text.compare(i, 3, "\u2013") == 0 || text.compare(i, 3, "\u2014") == 0)
            width = 3;
        if (width == 0)
            continue;
        // Each dash gives its own cut of the whole text: "5-10-15" yields "5" with "10-15", then
        // "5-10" with "15".
        const std::string_view left = text.substr(0, i);
        const std::string_view right = text.substr(i + width);
        if (trim)
            splits.emplace_back(drop_one_trailing_space(left), drop_one_leading_space(right));
        else
            splits.emplace_back(left, right);
        i += width - 1;
    }
    return splits;
}

std::optional<OrSplit> or_to_split(std::string_view text)
{
    const std::size_t at = text.find(" to ");
    if (at == std::string_view::npos)
        return std::nullopt;
    return OrSplit{drop_one_trailing_space(text.substr(0, at)), drop_one_leading_space(text.substr(at + 4))};
}

std::string or_join(std::string_view left, std::string_view middle, std::string_view right)
{
    // Adds no separator of its own, so callers include any spaces they need in the pieces.
    std::string out;
    out.reserve(left.size() + middle.size() + right.size());
    out += left;
    out += middle;
    out += right;
    return out;
}

} // namespace tavro::normaliser::odia
