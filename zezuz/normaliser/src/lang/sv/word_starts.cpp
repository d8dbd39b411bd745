/*
 * Decides where words may start while positions are asked in rising order from 0. For each
 * position words_from comes first and offered second, because offered compares reading ends with
 * the run that words_from has just set.
 */
#include "lang/sv/word_starts.h"

#include "lang/common/span_white.h"

namespace tavro::normaliser::sv {

bool SvWordStarts::words_from(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos == 0) {
        clear();
        text = chars.data();
        size = chars.size();
        in_order = true;
    } else if (!in_order || text != chars.data() || size != chars.size() || pos <= last) {
        // Once the order is broken, each position offers words until 0 is asked again.
        in_order = false;
        return true;
    }
    last = pos;
    if (is_span_white(chars[pos])) {
        run_start = run_end = pos; // a reading from here that ends past it holds it
        return true;
    }
    if (pos < run_start || pos >= run_end) {
        run_start = pos;
        while (run_start > 0 && !is_span_white(chars[run_start - 1]))
            --run_start;
        run_end = pos;
        while (run_end < chars.size() && !is_span_white(chars[run_end]))
            ++run_end;
    }
    if (pos == run_start)
        return true;
    // With a run from 5 and a reading ending at 7, position 7 offers no word but 8 does.
    const auto crossing = crossing_ends.lower_bound(static_cast<std::uint32_t>(run_start));
    return crossing != crossing_ends.end() && *crossing < pos;
}

void SvWordStarts::offered(std::size_t pos, std::span<const SpanCandidate> readings)
{
    if (!in_order || pos != last)
        return;
    for (const SpanCandidate& reading : readings)
        if (reading.end > run_end)
            crossing_ends.insert(reading.end);
}

} // namespace tavro::normaliser::sv
