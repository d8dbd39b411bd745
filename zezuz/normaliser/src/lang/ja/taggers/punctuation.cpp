// Runs of punctuation and markup tags kept as written, and the range marks
// 〜 and から, which cost nothing so that a path reading them pays no more
// than one without them.

#include "lang/common/reading_sink.h"
#include "lang/ja/taggers/mod.h"
#include "tag/fields.h"

namespace tavro::normaliser::ja {
namespace {

constexpr char32_t wave_dash = U'〜';

bool ends_markup(char32_t c)
{
    return ja_is_blank(c) || c == U'<' || c == U'>';
}

std::string range_mark()
{
    return *name_field(std::string_view("から"));
}

} // namespace

void ja_punctuation_read(const JaSentenceTagger& tagger, Chars chars, std::size_t p, ReadingSink& sink)
{
    const char32_t c = chars[p];
    const auto as_written = [&](std::size_t end) {
        return [&chars, p, end] { return name_field(chars.subspan(p, end - p)).value_or(std::string()); };
    };
    std::size_t run_end = p;
    if (tagger.is_punctuation(c) || c == U'<' || c == wave_dash || c == U'か') {
        while (run_end < chars.size() && tagger.is_punctuation(chars[run_end])) {
            ++run_end;
            sink.emit(run_end, ja_w_punct, 0, as_written(run_end));
        }
    }
    if (c == wave_dash) {
        sink.emit(p + 1, 0, 0, range_mark);
        return;
    }
    if (c == U'<') {
        std::size_t g = p + 1;
        while (g < chars.size() && !ends_markup(chars[g]))
            ++g;
        if (g < chars.size() && chars[g] == U'>' && g > p + 1 && g + 1 > run_end)
            sink.emit(g + 1, ja_w_punct, 0, as_written(g + 1));
    }
    if (ja_text_at(chars, p, U"から"))
        sink.emit(p + 2, 0, 0, range_mark);
}

} // namespace tavro::normaliser::ja
