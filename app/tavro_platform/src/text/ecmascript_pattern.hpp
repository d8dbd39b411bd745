#pragma once

#include <string>
#include <string_view>

namespace tavro::platform {

// Rewrites the escapes whose ECMAScript meaning PCRE2 does not share (\s,
// \S outside classes, \v) into what PCRE2 reads the same way.
std::u16string toPcrePattern(std::u16string_view ecmascript);

}  // namespace tavro::platform
