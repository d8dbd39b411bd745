#pragma once
// Telephone numbers in three written shapes (international "+966 50 123
// 4567", national "050 123 4567", area code in brackets "(02) 1234-5678"),
// spoken digit by digit.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ar {

extern const ArModule telephone_module;

// The digit words of the ASCII digits of text, joined by single spaces.
std::string ar_digit_words(std::string_view text);

// Optional country_code, number_part, then at most a preserve_order flag.
std::optional<std::string> ar_verbalize_telephone(const FieldList& fields);

} // namespace tavro::normaliser::ar
