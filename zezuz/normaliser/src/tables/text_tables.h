#pragma once
// Small fixed sets and maps of texts, built once from lists compiled into the
// library. Keys and values are views of that constant data; look-ups compare
// bytes exactly (no case folding, no trimming).

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tavro::normaliser {

using TextPair = std::pair<std::string_view, std::string_view>;
using TextMap = std::unordered_map<std::string_view, std::string_view>;
using TextSet = std::unordered_set<std::string_view>;

// Room for exactly the rows, inserted in list order.
template <class Value, std::size_t N>
std::unordered_map<std::string_view, Value> map_from_rows(const std::pair<std::string_view, Value> (&rows)[N])
{
    std::unordered_map<std::string_view, Value> map;
    map.reserve(N);
    for (const auto& [key, value] : rows)
        map.emplace(key, value);
    return map;
}

template <std::size_t N>
TextSet set_from_rows(const std::string_view (&rows)[N])
{
    TextSet set;
    set.reserve(N);
    set.insert(std::begin(rows), std::end(rows));
    return set;
}

// The map or set of a list, as BuiltOnce's builder: built_map<list>.
template <const auto& rows>
auto built_map() { return map_from_rows(rows); }

template <const auto& rows>
TextSet built_set() { return set_from_rows(rows); }

template <class Value>
std::optional<Value> look_up(const std::unordered_map<std::string_view, Value>& map, std::string_view key)
{
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

} // namespace tavro::normaliser
