#pragma once
// Ordinals written as digits and "واں" or "ویں" ("5واں", "21ویں"); one to
// nine also have words of their own ("3ویں" is "تیسرے").

#include "lang/common/reading_sink.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <span>
#include <string_view>

namespace tavro::normaliser::ur {

// The endings of a written ordinal, tried in this order.
inline constexpr std::array<std::u32string_view, 2> ur_ordinal_suffixes = {U"واں", U"ویں"};

// Reports the ordinals that start at pos and end at or before end.
void ur_ordinal_tagger(std::span<const char32_t> chars, std::size_t end, std::size_t pos, ReadingSink& sink);

// Reads the whole of chars as an ordinal: visit(words, reading weight) for
// the table's word (-100,000) and for the digits with their ending.
void ur_ordinal_readings(std::span<const char32_t> chars,
                         const std::function<void(const std::string&, std::int64_t)>& visit);

} // namespace tavro::normaliser::ur
