#pragma once
// Whether the full stop of a word read as other words ("usw." as "und so
// weiter", "TL." as "lira") is the sentence's stop as well, which the reading
// then keeps.

#include "lang/common/letters.h"
#include "lang/common/span_white.h"
#include "tables/shared_rows.h"
#include "text/utf8.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// A full stop ending at e ends its sentence: the text ends there, or a
// capitalised word follows ("Kahve 45 TL. Çay 10 TL."). Scripts without
// capitals count every word as capitalised.
inline bool full_stop_ends_sentence(std::span<const char32_t> chars, std::size_t e)
{
    std::size_t next = e;
    while (next < chars.size() && is_span_white(chars[next]))
        ++next;
    if (next == chars.size())
        return true;
    return next > e && is_letter_any_script(chars[next]) && !is_lowercase_letter(chars[next]);
}

// The abbreviation from start to e, ending in a full stop, ends its sentence:
// the text ends there, or it closes a list in the language of the code
// ("Äpfel, Birnen usw. Dann Brot.") and a capitalised word follows. After a
// title a capitalised word is the name it stands before ("Dr. Müller"), and
// the sentence goes on.
inline bool abbreviation_ends_sentence(std::span<const char32_t> chars, std::size_t start, std::size_t e,
                                       std::string_view code)
{
    if (e <= start || e > chars.size() || chars[e - 1] != '.' || !full_stop_ends_sentence(chars, e))
        return false;
    std::size_t next = e;
    while (next < chars.size() && is_span_white(chars[next]))
        ++next;
    return next == chars.size() || is_closing_abbreviation(to_utf8(chars.subspan(start, e - start)), code);
}

} // namespace tavro::normaliser
