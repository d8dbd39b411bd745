// Any run of characters up to the next whitespace, read as it stands: the
// reading every other one of the same span beats.

#include "lang/common/word_start.h"
#include "lang/hu/numbers.h"
#include "lang/hu/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::hu {

void word_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    // The run's end is kept for every start inside it, and asked at every
    // position so that the text's first empties what an earlier text kept.
    // None past the text or at whitespace. A word holds no space, so its
    // quotes can always be written back.
    const std::size_t end = word_run_end(chars, pos);
    if (end == pos)
        return;
    sink.emit(end, word_weight, 0, [&] { return *name_field(chars.subspan(pos, end - pos)); });
}

} // namespace tavro::normaliser::hu
