// Any run of characters up to the next whitespace, read as it stands: the
// reading every other one of the same span beats.

#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/hu/numbers.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::hu {

void word_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || is_span_white(chars[pos]))
        return;
    // The run's end is kept for every start inside it; a word holds no
    // space, so its quotes can always be written back.
    const std::size_t end = word_run_end(chars, pos);
    sink.emit(end, word_weight, 0, [&] { return *name_field(chars.subspan(pos, end - pos)); });
}

} // namespace tavro::normaliser::hu
