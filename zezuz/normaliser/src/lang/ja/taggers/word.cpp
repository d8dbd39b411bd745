// Any single character as a plain word, the reading of last resort.

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "tag/fields.h"

namespace tavro::normaliser::ja {

void ja_word_read(const JaSentenceTagger&, Chars chars, std::size_t p, ReadingSink& sink)
{
    if (is_span_white(chars[p]))
        return;
    sink.emit(p + 1, ja_w_word, 0, [&] { return name_field(chars.subspan(p, 1)).value_or(std::string()); });
}

} // namespace tavro::normaliser::ja
