/*
 * Writes quoted token fields and cuts a text in two at a dash, returning views into the caller's
 * text.
 */
#include "lang/id/text_parts.h"

#include "tag/token_text.h"

namespace tavro::normaliser::id {

std::string id_field(std::string_view key, std::string_view value)
{
    std::string out;
    push_quoted_field(out, key, value);
    return out;
}

// Either side may end up empty: "5 -" gives "5" and "".
std::optional<IdSides> id_split_at_dash(std::string_view text, std::string_view dash)
{
    const std::size_t at = text.find(dash);
    if (at == std::string_view::npos)
        return std::nullopt;
    IdSides sides{text.substr(0, at), text.substr(at + dash.size())};
    if (sides.left.ends_with(' '))
        sides.left.remove_suffix(1);
    if (sides.right.starts_with(' '))
        sides.right.remove_prefix(1);
    return sides;
}

} // namespace tavro::normaliser::id
