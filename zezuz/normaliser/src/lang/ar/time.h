#pragma once
// Clock times written with digits ("5:30", "17:45:10", "3:15 م",
// "9:00 GMT+3"), spoken with the hour as a feminine ordinal, the minutes as
// a counted phrase or as quarter and half, a part of the day and a zone.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

void ar_time_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                     std::vector<SpanCandidate>& out);
void ar_time_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule time_module{ar_time_propose, ar_time_render};

// hours, then optionally minutes, seconds, suffix and zone in that order,
// then only preserve_order flags: "الساعة" and the values.
std::optional<std::string> ar_verbalize_time(const FieldList& fields);

} // namespace tavro::normaliser::ar
