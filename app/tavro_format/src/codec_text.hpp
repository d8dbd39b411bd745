#pragma once

#include <string>
#include <string_view>

// The text rules of the file formats, over the platform's text layer: files
// are read strictly, and the codecs trim by their own set of white space.
namespace tavro::format::codec_text {

// Strict: throws FormatException for malformed UTF-8, since a file that is
// not UTF-8 is reported rather than read with replacement characters.
std::u16string toUtf16(std::string_view text);

// a < b comparing UTF-16 code units; bytes decide between malformed texts
// that compare equal by units, so that listings keep one order.
bool lessByUtf16(std::string_view a, std::string_view b);

// The trimming white space of the document codecs: Unicode's white space
// and the byte order mark, as the stored files have always been read.
bool isWhiteSpace(char32_t c);
// The text without that white space at either end; a view into text.
std::u16string_view trim(std::u16string_view text);

}  // namespace tavro::format::codec_text
