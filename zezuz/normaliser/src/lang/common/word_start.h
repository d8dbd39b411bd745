#pragma once
// Where a word starts and ends for taggers that read whole words first.

#include "lang/common/letters.h"
#include "lang/common/span_white.h"
#include "text_scratch.h"

#include <cstddef>
#include <optional>
#include <span>

namespace tavro::normaliser {

// The last run of characters of one kind found in the text being tagged:
// every start inside it ends where it ends. Emptied at the text's first
// position, as text scratch is; each kind of run keeps a record type of its
// own.
struct KeptRun {
    const char32_t* text = nullptr;
    std::size_t size = 0;
    std::size_t from = 0;
    std::size_t end = 0;
};

// The first place at or after pos that holds(place) refuses, or the
// text's end; what holds says of a place may not depend on pos. Kept, so
// that the starts after each character of one long run find it at once,
// where each walked to the run's end.
template <class Record, class Holds>
std::size_t kept_run_end(std::span<const char32_t> chars, std::size_t pos, Holds&& holds)
{
    auto known = text_scratch<Record>(pos);
    if (known->text == chars.data() && known->size == chars.size() && known->from <= pos && pos < known->end)
        return known->end;
    std::size_t end = pos;
    while (end < chars.size() && holds(end))
        ++end;
    static_cast<KeptRun&>(*known) = {chars.data(), chars.size(), pos, end};
    return end;
}

struct WordRunEnd : KeptRun {};

// The first span white space at or after pos, or the text's end.
inline std::size_t word_run_end(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<WordRunEnd>(chars, pos, [&](std::size_t at) { return !is_span_white(chars[at]); });
}

// The end of the word that starts at pos: the first span white space after
// it, or the text's end. None past the text or inside a word (right after a
// letter or digit of any script).
inline std::optional<std::size_t> word_end_from(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size() || (pos > 0 && is_alnum_any_script(chars[pos - 1])))
        return std::nullopt;
    return word_run_end(chars, pos);
}

} // namespace tavro::normaliser
