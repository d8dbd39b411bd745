#pragma once
// The symbols an electronic address or a chemical formula holds besides
// letters and digits, and the kinds of address each may stand in.

#include <array>
#include <cstdint>

namespace tavro::normaliser {

// The kinds of address, as bits of one byte.
namespace address_kind {
inline constexpr std::uint8_t email = 1;
inline constexpr std::uint8_t url = 2;
inline constexpr std::uint8_t unix_path = 4;
inline constexpr std::uint8_t windows_path = 8;
inline constexpr std::uint8_t formula = 16; // a chemical formula
} // namespace address_kind

// The kinds of address the symbol may stand in; none for a letter, a digit
// or any other character.
constexpr std::uint8_t address_symbol_kinds(char32_t c)
{
    using namespace address_kind;
    struct Symbol {
        char32_t symbol;
        std::uint8_t kinds;
    };
    constexpr std::array<Symbol, 16> symbols{{
        {U'.', email | url | unix_path | windows_path},
        {U'-', email | url | unix_path | windows_path | formula},
        {U'_', email | url | unix_path | windows_path},
        {U'/', url | unix_path},
        {U'$', unix_path},
        {U'\\', windows_path},
        {U'(', windows_path | formula},
        {U')', windows_path | formula},
        {U'+', url | formula},
        {U'\u2013', formula},
        {U'#', url},
        {U'?', url},
        {U'&', url},
        {U'=', url},
        {U'%', url},
        {U':', url | windows_path},
    }};
    for (const Symbol& row : symbols)
        if (row.symbol == c)
            return row.kinds;
    return 0;
}

} // namespace tavro::normaliser
