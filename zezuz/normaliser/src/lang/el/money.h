#pragma once
// Greek amounts of money: a currency sign or code before or after the
// amount, cents of euros and dollars, scale letters, signs, ranges and
// prices per unit. The count agrees with a feminine currency name.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

Words el_money_words(std::string_view text);
Words el_recognize_money(std::string_view span);
Words el_recognize_money_alt(std::string_view span);

} // namespace tavro::normaliser::el
