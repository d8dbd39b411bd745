#pragma once
// How the Bengali readers write token text: "kind { key: "value" ... }".

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::bn {

// Appends one field with the space that follows it.
void bn_add_field(std::string& fields, std::string_view key, std::string_view value);
// The sign field of a signed number ("negative: "true" "), or nothing.
std::string bn_sign_fields(std::optional<std::string_view> sign);
// The token text of one item of a kind from its fields.
std::string bn_token(std::string_view kind, std::string_view fields);

} // namespace tavro::normaliser::bn
