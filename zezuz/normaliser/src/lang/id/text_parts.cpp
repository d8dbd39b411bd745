#include "lang/id/text_parts.h"

#include "tag/token_text.h"

namespace tavro::normaliser::id {

std::string id_field(std::string_view key, std::string_view value)
{
    std::string out;
    push_quoted_field(out, key, value);
    return out;
}

std::vector<std::string_view> id_split_all(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos)
            return parts;
        at = next + separator.size();
    }
}

std::string id_lower_ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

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
