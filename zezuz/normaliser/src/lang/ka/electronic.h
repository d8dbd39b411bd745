#pragma once
// Georgian telephone numbers, read digit by digit in groups, and web and
// e-mail addresses, read out piece by piece.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ka {

// ASCII letters and digits, Georgian letters and the marks @./-_:?=&#%~+.
bool ka_is_address_char(char32_t c);
// Two or more non-empty labels apart by ".", of address characters but "@".
bool ka_is_domain_name(std::string_view text);
// "(032) 2 22 33 44": each group's digit words, groups apart by ", ".
std::optional<std::string> ka_phone_groups(std::string_view text);
// The telephone token texts of a number led by "0", "+" or "(".
std::vector<std::string> ka_telephone_candidates(std::string_view text);
// The electronic token texts of an e-mail address, an address with a
// protocol or "www.", or a domain name.
std::vector<std::string> ka_web_address_readings(std::string_view span);
// The fewest pieces: names and domain endings whole, other characters one
// at a time (marks and digits by their words).
std::string ka_read_out_address(std::string_view text);

} // namespace tavro::normaliser::ka
