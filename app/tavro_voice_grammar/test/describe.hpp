#pragma once

#include <tavro_voice_grammar/describe.hpp>

#include <tavro_platform/text/utf16.hpp>

#include <string>

// UTF-8 in the case tables, UTF-16 in the grammar.
namespace tavro::voice::test {

inline std::string u8(std::u16string_view s) { return platform::toUtf8(s); }
inline std::u16string u16(std::string_view s) { return platform::toUtf16(s); }
using voice::describe;

}  // namespace tavro::voice::test
