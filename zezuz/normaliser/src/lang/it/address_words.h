#pragma once
// The words of web and mail addresses: the characters an address holds and
// how each is spoken, the domain endings and the mail hosts.

#include "text/word_table.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::it {

// ASCII letters, digits and the 22 symbols that have a spoken name.
bool it_address_char(char32_t c);
// Appends the reading of one character: its symbol name, its digit word
// (unless digits stay digits), else the character itself.
void it_append_char_reading(char32_t c, bool digits_as_words, std::string& out);
// Each character read alone, apart by spaces; none for a value with a space.
std::optional<std::string> it_spell_chars(std::string_view value, bool digits_as_words);
// The cheapest split of a domain into host words, endings and characters.
std::string it_read_domain(std::string_view value);

} // namespace tavro::normaliser::it
