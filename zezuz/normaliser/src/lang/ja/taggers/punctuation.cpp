// Runs of punctuation and markup tags kept as written, and the range marks
// 〜 and から, which cost nothing so that a path reading them pays no more
// than one without them.

#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/ja/taggers/sentence_tagger.h"
#include "tag/fields.h"

namespace tavro::normaliser::ja {
namespace {

constexpr char32_t wave_dash = U'〜';

bool ends_markup(char32_t c)
{
    return is_span_white(c) || c == U'<' || c == U'>';
}

std::string range_mark()
{
    return *name_field(std::string_view("から"));
}

} // namespace

std::size_t ja_punctuation_run_end(const JaSentenceTagger& tagger, Chars chars, std::size_t p)
{
    std::size_t end = p;
    while (end < chars.size() && tagger.is_punctuation(chars[end]))
        ++end;
    return end;
}

void ja_punctuation_marks_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink)
{
    const char32_t c = chars[p];
    if (c == wave_dash) {
        sink.emit(p + 1, 0, 0, range_mark);
        return;
    }
    if (c == U'<') {
        // A tag is one mark unless the run of punctuation from "<" already
        // reaches past its ">".
        bool inside_run = tagger.is_punctuation(c);
        std::size_t g = p + 1;
        for (; g < chars.size() && !ends_markup(chars[g]); ++g)
            inside_run = inside_run && tagger.is_punctuation(chars[g]);
        const bool run_covers_tag = inside_run && tagger.is_punctuation(U'>');
        if (g < chars.size() && chars[g] == U'>' && g > p + 1 && !run_covers_tag)
            sink.emit(g + 1, ja_w_punct, 0, [&chars, p, g] { return *name_field(chars.subspan(p, g + 1 - p)); });
    }
    if (ja_text_at(chars, p, U"から"))
        sink.emit(p + 2, 0, 0, range_mark);
}

// The marks first: writing a chosen から or tag then reads no run, and a
// run is read only up to the chosen end, so that writing every token of a
// sentence stays linear in its length.
void ja_punctuation_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink)
{
    ja_punctuation_marks_read(tagger, chars, p, sink);
    for (std::size_t end = p + 1; !sink.done() && end <= chars.size() && tagger.is_punctuation(chars[end - 1]); ++end)
        sink.emit(end, ja_w_punct, 0, [&chars, p, end] { return *name_field(chars.subspan(p, end - p)); });
}

} // namespace tavro::normaliser::ja
