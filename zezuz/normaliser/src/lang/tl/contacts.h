#pragma once
// Tagalog telephone numbers and electronic addresses: read at propose time,
// their token text written there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tl {

// A host with an optional port and path; with dot_required the host holds
// a dot.
bool tl_is_address(std::string_view text, bool dot_required);
// The electronic token text of an e-mail address, a web address or a
// domain with a known ending.
std::optional<std::string> tl_electronic_text(std::string_view span);

// The structured reading (seven digits, national or after a country code)
// and the free international one, in this order, where they apply.
std::vector<std::string> tl_telephone_texts(std::string_view span);

} // namespace tavro::normaliser::tl
