#pragma once
// A text cut at every occurrence of a separator, at any of several, or at
// its first.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

namespace split_parts {

template <class View>
std::vector<View> all(View text, View separator)
{
    std::vector<View> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == View::npos ? View::npos : at - from));
        if (at == View::npos)
            return parts;
        from = at + separator.size();
    }
}

} // namespace split_parts

// The parts between the separators, empty ones kept, in order: one part more
// than there are separators, so an empty text is one empty part. The
// separator is not empty.
inline std::vector<std::string_view> split_all(std::string_view text, std::string_view separator)
{
    return split_parts::all(text, separator);
}

inline std::vector<std::string_view> split_all(std::string_view text, char separator)
{
    return split_all(text, std::string_view(&separator, 1));
}

// The same for a text of code points.
inline std::vector<std::u32string_view> split_all(std::u32string_view text, char32_t separator)
{
    return split_parts::all(text, std::u32string_view(&separator, 1));
}

// The parts of split_all, for a reader that takes at most most_parts of
// them: the split stops at most_parts + 1 parts, the one more telling the
// reader there are too many.
inline std::vector<std::string_view> split_all(std::string_view text, char separator, std::size_t most_parts)
{
    std::vector<std::string_view> parts;
    for (std::size_t from = 0; parts.size() <= most_parts;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
    return parts;
}

// The parts between any two of the separator bytes, empty ones kept, in
// order (one part more than there are separators).
inline std::vector<std::string_view> split_at_any(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find_first_of(separators, from)) != std::string_view::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The text on either side of the first occurrence of a separator.
struct SplitSides {
    std::string_view before;
    std::string_view after;
};

// None when the separator does not occur.
inline std::optional<SplitSides> split_first(std::string_view text, std::string_view separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    return SplitSides{text.substr(0, at), text.substr(at + separator.size())};
}

} // namespace tavro::normaliser
