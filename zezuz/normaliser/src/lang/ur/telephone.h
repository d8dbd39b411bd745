#pragma once
// Numbers read digit by digit: mobile numbers (with the trunk zero, a
// country code or an extension), landlines, card numbers, PIN and postal
// codes and other international numbers, with the context words before or
// after them ("موبائل 03001234567").

#include "lang/common/reading_sink.h"

#include <span>
#include <string_view>

namespace tavro::normaliser::ur {

// Reports each reading of the whole text, a span that ends at end; its
// token text holds the fields without the telephone wrapper.
void ur_telephone_tagger(std::string_view text, std::size_t end, ReadingSink& sink);
// Whether chars[0, end) ends with a context word of a number.
bool ur_ends_with_telephone_word(std::span<const char32_t> chars, std::size_t end);
// Whether a context word and a space stand at pos.
bool ur_telephone_word_starts_at(std::span<const char32_t> chars, std::size_t pos);

} // namespace tavro::normaliser::ur
