#pragma once
// Web and e-mail addresses, bare IPv4 addresses and host names that end in
// a well-known domain suffix, spoken with fixed phrases for protocols and
// suffixes, Arabic names for punctuation, digits one by one and Latin
// letters as written.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ar {

extern const ArModule electronic_module;

// [username | protocol,] domain, optional preserve_order.
std::optional<std::string> ar_electronic_verbalize(const FieldList& fields);
// A user name or a host as spoken.
std::string ar_electronic_spell(std::string_view text);

} // namespace tavro::normaliser::ar
