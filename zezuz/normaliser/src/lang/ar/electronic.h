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

// The punctuation is not read: an address has its own edges.
void ar_electronic_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                           std::vector<SpanCandidate>& out);
void ar_electronic_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule electronic_module{ar_electronic_propose, ar_electronic_render};

// [username | protocol,] domain, optional preserve_order.
std::optional<std::string> ar_electronic_verbalize(const FieldList& fields);
// A user name or a host as spoken.
std::string ar_electronic_spell(std::string_view text);

} // namespace tavro::normaliser::ar
