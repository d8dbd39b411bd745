#pragma once
// Chinese "两" for "二" before a measure word ("两个", "两本", "两公斤") and
// before 万 and 亿 ("两万").

#include "lang/common/counted_noun.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::zh {

std::optional<std::string> zh_counted_form(std::string_view number, const CountedNounPlace& place);

} // namespace tavro::normaliser::zh
