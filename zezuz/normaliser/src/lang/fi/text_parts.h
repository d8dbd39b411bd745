#pragma once
// Cutting a written span into the parts the Finnish readers test: at a
// dash, at every separator, before a suffix and its one space.

#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::fi {

// The three dashes in the order they are tried: "-", U+2013, U+2014.
inline constexpr std::string_view fi_dashes[] = {"-", "\xE2\x80\x93", "\xE2\x80\x94"};

bool fi_holds_dash(std::string_view text);

// The text before and after the first occurrence of a mark.
struct FiSplit {
    std::string_view left;
    std::string_view right;
};
std::optional<FiSplit> fi_split_at(std::string_view text, std::string_view mark);

// The text before the suffix, less one space before it; none when the text
// does not end with the suffix.
std::optional<std::string_view> fi_before_suffix(std::string_view text, std::string_view suffix);

// The text before the suffix and the spaces before it, of which there must
// be at least one ("10.30 ip."); none otherwise.
std::optional<std::string_view> fi_before_spaced_suffix(std::string_view text, std::string_view suffix);

} // namespace tavro::normaliser::fi
