#include "tag/fields.h"

#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser {
namespace {

constexpr std::string_view nbsp = "\xC2\xA0";

} // namespace

bool quotable(std::string_view value)
{
    return value.find("\" ") == std::string_view::npos;
}

bool quotable(std::span<const char32_t> value)
{
    for (std::size_t i = 0; i + 1 < value.size(); ++i)
        if (value[i] == '"' && value[i + 1] == ' ')
            return false;
    return true;
}

std::optional<std::string> name_field(std::string_view words)
{
    if (!quotable(words))
        return std::nullopt;
    const auto spaces = static_cast<std::size_t>(std::count(words.begin(), words.end(), ' '));
    std::string out;
    out.reserve(words.size() + spaces + 8);
    out += "name: \"";
    for (const char c : words) {
        if (c == ' ')
            out += nbsp;
        else
            out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::optional<std::string> name_field(std::span<const char32_t> words)
{
    if (!quotable(words))
        return std::nullopt;
    std::string out;
    out.reserve(words.size() + 8);
    out += "name: \"";
    // A word without spaces, most of them, is written in one piece.
    if (std::find(words.begin(), words.end(), U' ') == words.end())
        out += to_utf8(words);
    else
        for (const char32_t c : words)
            append_utf8(out, c == ' ' ? char32_t{0xA0} : c);
    out.push_back('"');
    return out;
}

std::optional<std::string> quoted_field(std::string_view key, std::string_view value)
{
    if (!quotable(value))
        return std::nullopt;
    std::string out;
    out.reserve(key.size() + value.size() + 4);
    push_quoted_field(out, key, value);
    return out;
}

std::string join_tokens(std::span<const std::string> items)
{
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += " } tokens { ";
        out += items[i];
    }
    return out;
}

void split_on_nbsp(std::string& out, std::string_view text)
{
    out.reserve(out.size() + text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = text.find(nbsp, at);
        if (next == std::string_view::npos) {
            out.append(text.substr(at));
            return;
        }
        out.append(text.substr(at, next - at));
        out.push_back(' ');
        at = next + nbsp.size();
    }
}

std::string nbsp_to_space(std::string_view text)
{
    std::string out;
    split_on_nbsp(out, text);
    return out;
}

bool str_is_single_char(std::string_view text, char32_t c)
{
    const CodePoints points = to_code_points(text);
    return points.size() == 1 && points[0] == c;
}

bool field_has_value(const TokenField& field)
{
    switch (field.kind) {
    case TokenField::Kind::text:
        return !field.value.empty();
    case TokenField::Kind::empty:
        return false;
    case TokenField::Kind::nested:
        return std::all_of(field.children.begin(), field.children.end(), field_has_value);
    case TokenField::Kind::preserve_order:
        return true;
    }
    return true;
}

} // namespace tavro::normaliser
