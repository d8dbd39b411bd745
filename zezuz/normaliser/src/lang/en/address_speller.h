#pragma once
// Segments a user name, domain or path into known address words, symbols,
// domain endings and single characters by the cheapest path, and writes the
// chosen segmentation as the text of an electronic item.

#include "lang/en/text_scan.h"

#include <array>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace tavro::normaliser::en {

// No address is read past this many characters of one run: the bound keeps
// a long run like "a.a.a.…" (every "." starts a word) from costing the
// square of its length.
inline constexpr std::size_t max_address_run = 256;

enum class AddressUnit : std::uint16_t { word = 0, character = 1, symbol = 2, suffix = 3, empty = 4 };

struct AddressCell {
    std::int64_t cost = 0;
    std::uint32_t back_position = 0;
    std::uint8_t back_slot = 0;
    AddressUnit unit_kind = AddressUnit::empty;
    std::uint32_t unit = 0; // the table row, or the character
};

// Two cells a position: slot 0 reached by a character, symbol or ending,
// slot 1 by an address word.
using AddressCells = std::vector<std::array<AddressCell, 2>>;

// The cells of the run from start to the first blank (at most max_address_run).
AddressCells en_address_segment(Chars chars, std::size_t start, bool domain_mode);
// The slot that holds a position's best path, or none when neither is reached.
std::optional<std::uint8_t> en_address_best_slot(const AddressCells& cells, std::size_t position);
std::string en_address_backtrack(const AddressCells& cells, std::size_t position, std::uint8_t slot);
// The text for chars[from..to); empty when no path reaches to.
std::string en_address_spell(Chars chars, std::size_t from, std::size_t to, bool domain_mode);
// Calls found (end, cost, text) for every end of a domain from pos; the text
// only in text mode at an end the wanted end and the boundary test allow.
void en_address_domain_ends(Chars chars, std::size_t pos,
                            const std::function<void(std::size_t, std::int64_t, const std::string&)>& found);

} // namespace tavro::normaliser::en
