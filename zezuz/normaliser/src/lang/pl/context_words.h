#pragma once
// Spelling short codes character by character, and the spoken form of what
// follows a number or a host in a reference (":12", "/3", ":8080/a").

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::pl {

// Letters as written, digits as their cardinals, "-" "." "/" ":" "@" "_" by
// name; none when any other character is met. The empty text gives "".
std::optional<std::string> pl_spell_chars(std::string_view text);
// Empty, or " dwukropek " and one to five digits one by one, then
// optionally a "/" part spelled; or a "/" part spelled. None otherwise.
std::optional<std::string> pl_reference_tail_words(std::string_view tail);

} // namespace tavro::normaliser::pl
