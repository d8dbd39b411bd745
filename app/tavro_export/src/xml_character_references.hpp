#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavro::exporting::xml {

// The markup without its references to characters that XML forbids ("&#0;",
// "&#x1;", a surrogate, past U+10FFFF), or none when it holds none. The
// parser would write such a character into the text, where a NUL ends the
// run it stands in and the words after it are lost; left out, only that
// character is. Comments, CDATA sections and processing instructions keep
// their text as it is.
std::optional<std::string> withoutForbiddenCharacterReferences(std::string_view markup);

}  // namespace tavro::exporting::xml
