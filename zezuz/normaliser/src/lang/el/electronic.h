#pragma once
// Greek readings of IPv4 addresses, web addresses with a scheme, e-mail
// addresses and bare domain names: digits and separators spoken in Greek,
// letters left as they are.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

Words el_recognize_electronic(std::string_view span);

} // namespace tavro::normaliser::el
