#pragma once

#include "tavro_format/document_text.hpp"

#include <string>
#include <string_view>

// Scripts as plain Fountain: one element per line, each ending in a note
// " [[p:<id>]]" (or " [[p:<id> <kind>]]" where the kind must be stated).
namespace tavro::format::fountain {

std::string encode(const DocumentText& document);
// Never fails; files of other tools read by the Fountain conventions.
DocumentText decode(std::string_view text);
// The plain text that `decode(encode(document))` gives: the document's,
// with each parenthetical that the author bracketed without its outer
// brackets (a parenthetical is written in brackets once, and reading takes
// them off).
std::u16string readBackText(const DocumentText& document);

}  // namespace tavro::format::fountain
