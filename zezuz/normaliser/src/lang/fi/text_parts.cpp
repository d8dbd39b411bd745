/*
 * Searches text for dashes, marks and suffixes and returns views into the caller's characters,
 * which must outlive the results.
 */
#include "lang/fi/text_parts.h"

#include "lang/common/one_space.h"

namespace tavro::normaliser::fi {

bool fi_holds_dash(std::string_view text)
{
    for (std::string_view dash : fi_dashes)
        if (text.find(dash) != std::string_view::npos)
            return true;
    return false;
}

std::optional<FiSplit> fi_split_at(std::string_view text, std::string_view mark)
{
    const std::size_t at = text.find(mark);
    if (at == std::string_view::npos)
        return std::nullopt;
    // Only the first mark cuts: "a-b-c" at "-" gives "a" and "b-c".
    return FiSplit{text.substr(0, at), text.substr(at + mark.size())};
}

std::optional<std::string_view> fi_before_suffix(std::string_view text, std::string_view suffix)
{
    if (!text.ends_with(suffix))
        return std::nullopt;
    return drop_one_trailing_space(text.substr(0, text.size() - suffix.size()));
}

std::optional<std::string_view> fi_before_spaced_suffix(std::string_view text, std::string_view suffix)
{
    if (!text.ends_with(suffix))
        return std::nullopt;
    std::string_view rest = text.substr(0, text.size() - suffix.size());
    if (!rest.ends_with(' '))
        return std::nullopt;
    // Drops every space, unlike fi_before_suffix. If nothing else stood before the suffix, the
    // result is an empty view, not none.
    while (rest.ends_with(' '))
        rest.remove_suffix(1);
    return rest;
}

} // namespace tavro::normaliser::fi
