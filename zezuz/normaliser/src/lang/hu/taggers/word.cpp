// Any run of characters up to the next whitespace, read as it stands: the
// reading every other one of the same span beats.

#include "lang/common/span_white.h"
#include "lang/hu/numbers.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::hu {

void word_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || is_span_white(chars[pos]))
        return;
    std::size_t end = pos + 1;
    while (end < chars.size() && !is_span_white(chars[end]))
        ++end;
    // A word holding a quote and a space could not be written back.
    if (!quotable(chars.subspan(pos, end - pos)))
        return;
    sink.emit(end, word_weight, 0, [&] { return *name_field(chars.subspan(pos, end - pos)); });
}

} // namespace tavro::normaliser::hu
