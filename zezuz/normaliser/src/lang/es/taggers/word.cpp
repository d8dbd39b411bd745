#include "lang/common/mark_run.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/es/es_language.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "tag/fields.h"

namespace tavro::normaliser::es {
namespace {

// Every end inside the run of non-space characters at pos that a boundary
// or the end of the text follows. A text without a space is always
// quotable, so no end needs the whole span tested again. Past a run of
// marks longer than any reading holds, only the ends from which a reading
// could start: the run's ends inside it cost n² spans.
//
// Past max_word_span characters only the first end is offered, so that a
// long run with boundaries all through it ("1.1.1.1...") costs spans linear
// in its length while every start still reaches the next boundary.
constexpr std::size_t max_word_span = 256;

} // namespace

void es_scan_words(Chars chars, std::size_t pos, ReadingSink& sink)
{
    auto ahead = es_text_record<MarkRunAhead>();
    MarkRun marks(default_span_matcher().members(), {}, &ahead->record);
    bool readable = true;
    bool emitted = false;
    for (std::size_t a = pos; a < chars.size() && !is_span_white(chars[a]); ++a) {
        if (emitted && a - pos >= max_word_span)
            break;
        readable = marks.take(chars[a]);
        std::size_t next = a + 1;
        if (next != chars.size() && !es_is_boundary(chars[next]))
            continue;
        if (!readable && !marks.worth_ending(chars, next)) {
            a = next - 1;
            continue;
        }
        sink.emit(next, es_word_weight, 0, [&] { return name_field(chars.subspan(pos, next - pos)).value(); });
        emitted = true;
    }
}

} // namespace tavro::normaliser::es
