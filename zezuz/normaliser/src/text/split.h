#pragma once
// A text cut at every occurrence of a separator.

#include <string_view>
#include <vector>

namespace tavro::normaliser {

// The parts between the separators, empty ones kept, in order: one part more
// than there are separators, so an empty text is one empty part. The
// separator is not empty.
inline std::vector<std::string_view> split_all(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + separator.size();
    }
}

inline std::vector<std::string_view> split_all(std::string_view text, char separator)
{
    return split_all(text, std::string_view(&separator, 1));
}

} // namespace tavro::normaliser
