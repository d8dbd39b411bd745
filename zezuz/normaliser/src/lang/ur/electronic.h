#pragma once
// Written forms read out piece by piece: web and e-mail addresses, paths,
// IPv4 addresses, domain and file names, chemical formulas ("H₂O").

#include "lang/common/reading_sink.h"

#include <string_view>

namespace tavro::normaliser::ur {

// Reports each reading of the whole text, a span that ends at end; its
// token text holds the fields without the electronic wrapper.
void ur_electronic_tagger(std::string_view text, std::size_t end, ReadingSink& sink);
// The same for a token at hand both as characters and as UTF-8.
void ur_electronic_tagger(std::u32string_view word, std::string_view text, std::size_t end, ReadingSink& sink);
// The symbols an electronic address may hold.
bool ur_is_electronic_symbol(char32_t c);

} // namespace tavro::normaliser::ur
